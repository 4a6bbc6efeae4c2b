#pragma once
// Timer: the mission clock. A checkpoint or flag mission runs against a time limit, shown as minutes and seconds
// ("2:05") that tick down once a second and turn red for the last ten seconds; at 0:00 the mission gets a last
// look at its target and is otherwise lost.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Trelvik {

class Timer : public engine::Behaviour {
    BR_COMPONENT(Timer)
public:
    Timer();

    // The clock's text, on the same object.
    engine::Ref<engine::Text> timerTxt;
    float Minutes = 0.0f;
    float Seconds = 0.0f;
    // The time ran out: the mission is lost, and a target reached now no longer wins it.
    bool timeIsUp = false;

    static inline engine::Ref<Timer> _Instance;

    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(timerTxt); }

    // Takes the mission's time limit and ticks once a second from now on.
    void StartTime();
    // Takes the time limit again, without starting a second tick.
    void StartTimeAgain();
    // One tick of the clock.
    void CountDown();
    void MinusSeconds();
    void MinusMinute();
    void StopTimer();
    void CallLevelFailed();

private:
    void TakeTimeLimit();
    void ShowTime();
    void TimeUp();
};

}  // namespace Trelvik
