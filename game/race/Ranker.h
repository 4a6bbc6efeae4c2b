#pragma once
// Ranker: one row of the race's position table, and the comparison the table is sorted with.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

struct Ranker {
    engine::Ref<engine::SceneObject> racer;
    // Completion with the racer's previous position folded in as a tie-break.
    float raceCompletion = 0.0f;
    // Sum of speed-trap speeds, the only key of a speed-trap race.
    float speedRecord = 0.0f;

    // Orders by speed-trap total (bySpeedRecord) or by completion: negative when x ranks below y, zero when
    // level, positive when above.
    static int Compare(const Ranker& x, const Ranker& y, bool bySpeedRecord) {
        const float a = bySpeedRecord ? x.speedRecord : x.raceCompletion;
        const float b = bySpeedRecord ? y.speedRecord : y.raceCompletion;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
};

}  // namespace Trelvik
