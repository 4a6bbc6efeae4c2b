#pragma once
// LevelHelpBuilder: the level help of a career race, on the race display's canvas — the controls help of the
// first level, the help of an ordinary race, a checkpoint mission and a flag mission, the in-race control
// settings, and the five race-type texts of the start popup. Each panel's button is bound by name to the level
// manager's operation that closes it; everything is built switched off.
namespace Trelvik {
class Levelmanager;
class RaceManager;
class RaceUI;
}  // namespace Trelvik

namespace content {

class LevelHelpBuilder {
public:
    // The controls help tells the on-screen controls when the race is driven by touch, else the keys and pad.
    static void Build(Trelvik::RaceUI& display, Trelvik::Levelmanager& level, bool touch);
    // The in-race button that opens the control settings, under the pause button; the race manager opens them on
    // the first level only, so only the first level's scene gets the button.
    static void BuildControlSettingsButton(Trelvik::RaceUI& display, Trelvik::RaceManager& race);
};

}  // namespace content
