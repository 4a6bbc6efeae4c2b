#pragma once
// RacingUI: the in-race labels of the race display.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/RacerInfoUI.h"

namespace Trelvik {

struct RacingUI {
    // "Pos 2/6" and "Lap 1/3" (or the checkpoint count of a checkpoint race).
    engine::Ref<engine::Text> rank;
    engine::Ref<engine::Text> lap;
    // The lap clocks: this lap, the last one, the track's best, the whole race.
    engine::Ref<engine::Text> currentLapTime;
    engine::Ref<engine::Text> previousLapTime;
    engine::Ref<engine::Text> bestLapTime;
    engine::Ref<engine::Text> totalTime;
    // The countdown: the numbers, "GO!" (in goColor), then empty.
    engine::Ref<engine::Text> countdown;
    // A dark card behind the countdown, on while it shows something: nothing behind it (an opponent's name
    // label) runs through the numbers.
    engine::Ref<engine::SceneObject> countdownPlate;
    engine::Color goColor{0.2f, 0.82f, 0.48f, 1.0f};
    // Short race messages ("Final Lap!", knock-outs); they fade out and queue up.
    engine::Ref<engine::Text> raceInfo;
    // The word the race ends on ("RACE COMPLETED", "You lost the race", "TIME OUT").
    engine::Ref<engine::Text> finishedText;
    // The standings beside the road, one row per place.
    std::vector<RacerInfoUI> inRaceStandings;
    // Backgrounds of the starting-grid rows: entry 0 for the player's row, entry 1 for the others.
    std::vector<engine::Color> RefColor;
    engine::Color playerColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color normalColor = engine::Color::White();
    engine::Color knockedOutColor{0.72f, 0.72f, 0.72f, 1.0f};  // a racer knocked out of the race, in the standings
    // "Wrong Way!" and its sign.
    engine::Ref<engine::Text> wrongwayText;
    engine::Ref<engine::Image> wrongwayImage;

    void Remap(engine::RefRemap& remap) {
        remap(rank);
        remap(lap);
        remap(currentLapTime);
        remap(previousLapTime);
        remap(bestLapTime);
        remap(totalTime);
        remap(countdown);
        remap(countdownPlate);
        remap(raceInfo);
        remap(finishedText);
        for (RacerInfoUI& row : inRaceStandings) row.Remap(remap);
        remap(wrongwayText);
        remap(wrongwayImage);
    }
};

}  // namespace Trelvik
