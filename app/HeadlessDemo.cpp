/*
 * Builds a scene of four circling objects and one announcer, steps the engine a set number of
 * frames, then prints what each object counted. The objects keep their own tallies while the
 * frames run, and RunHeadlessDemo reads them back through pointers, so the engine that holds the
 * scene must still be alive at the printing.
 */
#include "app/HeadlessDemo.h"

#include <cstdio>

#include "app/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace app {
namespace {
// Drives in a circle and reports every lap.
class Orbiter : public engine::Behaviour {
    BR_COMPONENT(Orbiter)
public:
    float radius = 10;
    float speedDegrees = 90;
    int laps = 0;
    float angle = 0;
    void FixedUpdate() override {
        angle += speedDegrees * engine::Time::deltaTime();
        // One subtraction keeps the angle below 360 as long as a step turns less than a full
        // circle: 359 plus 2 gives 361, which becomes 1 and counts a lap.
        if (angle >= 360) {
            angle -= 360;
            ++laps;
        }
        float rad = angle * 3.14159265f / 180.0f;
        // Angle 0 lies on +z and 90 on +x, because sine feeds x.
        transform().SetPosition(engine::Vector3(std::sin(rad) * radius, 0, std::cos(rad) * radius));
    }
};

class Announcer : public engine::Behaviour {
    BR_COMPONENT(Announcer)
public:
    // The name must match the string given to InvokeRepeating in Start.
    Announcer() { RegisterInvokable("Beep", &Announcer::Beep); }
    int beeps = 0;
    void Start() override {
        InvokeRepeating("Beep", 1.0f, 1.0f);
        StartRoutine(Countdown());
    }
    void Beep() { ++beeps; }
    engine::Routine Countdown() {
        for (int i = 3; i > 0; --i) {
            std::printf("%d\n", i);
            // Suspends only this routine, so 3, 2 and 1 come a second apart and GO! follows a
            // second after the 1.
            co_await engine::WaitSeconds(1.0);
        }
        std::printf("GO!\n");
    }
};
}  // namespace

int RunHeadlessDemo(int frames, uint32_t seed) {
    engine::EngineConfig config;
    config.headless = true;
    config.seed = seed;
    engine::Engine engine(config);
    InstallPlatform(engine);
    engine::Scene& scene = engine.scene();
    scene.BeginBuild();
    std::vector<Orbiter*> cars;
    for (int i = 0; i < 4; ++i) {
        auto& car = scene.CreateObject("Car" + std::to_string(i));
        auto& o = car.AddComponent<Orbiter>();
        o.radius = engine::Random::Range(8.0f, 20.0f);
        o.speedDegrees = engine::Random::Range(60.0f, 120.0f);
        cars.push_back(&o);
    }
    auto& announcer = scene.CreateObject("Announcer").AddComponent<Announcer>();
    scene.EndBuild();

    // A negative count means the default of 600 frames; 0 is kept as asked.
    engine.RunFrames(frames < 0 ? 600 : frames);
    std::printf("Ran %llu frames, %.2f s of game time, %d beeps\n",
                static_cast<unsigned long long>(engine::Time::frameCount()), engine::Time::time(), announcer.beeps);
    for (auto* c : cars)
        std::printf("%s: %d laps, at (%.2f, %.2f)\n", c->name().c_str(), c->laps, c->transform().position().x,
                    c->transform().position().z);
    return 0;
}

}  // namespace app
