#pragma once
// RaceDisplayBuilder: the race scene's canvas and its race display (RaceUI) with every panel, laid out for the
// 1280 × 720 reference screen and kept whole on other screen shapes (ScreenFit):
//   - in-race: position and lap top-left, the standings list under them, lap and race times top-right, the
//     speedometer with its needle, gear and nitro bar bottom-right, countdown, race messages, finished text and
//     the wrong-way warning in the middle, drift counters and mission counters top-centre, a pause button;
//   - starting grid, pause, fail, level complete (results table, drift results, mission results, reward,
//     currency and buttons), replay bar, help popup and the full-screen fade on top of everything.
// Buttons are bound to the display's registered methods by name, as a scene would bind them.
#include <string>

namespace engine {
class Scene;
}

namespace Trelvik {
class RaceUI;
}

namespace content {

class RaceDisplayBuilder {
public:
    // The canvas object's name; panels are its children ("RaceCanvas/PausePanel/Card/Resume").
    static constexpr const char* kCanvasName = "RaceCanvas";
    // Rows of the standings list and of the starting grid (the grid has ten slots), and of the results table.
    static constexpr int kStandingsRows = 10;
    static constexpr int kGridRows = 10;
    static constexpr int kResultRows = 6;
    static constexpr const char* kMenuScene = "BrontalRace_Menu";

    // Builds the canvas into scene (while it is being built) and returns its display.
    static Trelvik::RaceUI& Build(engine::Scene& scene);
};

}  // namespace content
