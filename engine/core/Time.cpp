/*
 * Serves every clock value from one static State, created on first use. Game time and delta switch
 * to their fixed counterparts while inFixedStep is set, so the same movement code works in both
 * kinds of update.
 */
#include "engine/core/Time.h"

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

float Time::deltaTime() {
    return state().inFixedStep ? state().fixedDeltaTime : state().deltaTime;
}
float Time::unscaledDeltaTime() {
    return state().unscaledDeltaTime;
}
float Time::fixedDeltaTime() {
    return state().fixedDeltaTime;
}
double Time::time() {
    return state().inFixedStep ? state().fixedTime : state().time;
}
double Time::fixedTime() {
    return state().fixedTime;
}
double Time::unscaledTime() {
    return state().unscaledTime;
}
double Time::realtimeSinceStartup() {
    return state().realtime;
}
float Time::timeScale() {
    return state().timeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales and NaN (the only value unequal to itself) become 0, which pauses game time;
    // there is no upper limit.
    state().timeScale = scale < 0 || scale != scale ? 0.0f : scale;
}
float Time::maximumDeltaTime() {
    return state().maximumDeltaTime;
}
uint64_t Time::frameCount() {
    return state().frameCount;
}
bool Time::inFixedTimeStep() {
    return state().inFixedStep;
}

}  // namespace engine
