#pragma once
// Statistics: one racer's race record: lap, position, clocks, best lap, checkpoint count, speed-trap total and
// whether its race is over. The race manager finds racers by looking for this component.
#include <string>

#include "engine/core/Component.h"
#include "game/race/RacerDetails.h"

namespace Trelvik {

class Statistics : public engine::Behaviour {
    BR_COMPONENT(Statistics)
public:
    RacerDetails racerDetails;

    int lap = 0;  // 1-based once the racer's first frame has run
    int rank = 0;  // race position, 1 = leading
    int checkpoint = 0;
    float speedRecord = 0.0f;

    // Clocks in seconds, and the same as race time texts.
    float lapTimeCounter = 0.0f;
    float totalTimeCounter = 0.0f;
    float prevLapCounter = 0.0f;
    float bestLapCounter = 0.0f;
    std::string currentLapTime;
    std::string totalRaceTime;
    std::string prevLapTime;
    std::string bestLapTime;

    bool finishedRace = false;
    bool knockedOut = false;
    bool infiniteLaps = false;

    // The player's statistics.
    static inline engine::Ref<Statistics> mee;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Trelvik
