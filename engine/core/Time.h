#pragma once
// Time: the engine's clocks, read anywhere. Game time (time, deltaTime) is scaled by timeScale; unscaled and real
// time go on while the game is paused. Inside a fixed step deltaTime reads fixedDeltaTime.
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static double time();
    static double fixedTime();
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float maximumDeltaTime();
    static uint64_t frameCount();
    static bool inFixedTimeStep();

private:
    friend class Engine;
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = 0.02f;
        double time = 0;
        double fixedTime = 0;
        double unscaledTime = 0;
        double realtime = 0;
        float timeScale = 1;
        float maximumDeltaTime = 0.3333333f;
        uint64_t frameCount = 0;
        bool inFixedStep = false;
        double accumulator = 0;
    };
    static State& state();
};

}  // namespace engine
