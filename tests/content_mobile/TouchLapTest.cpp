// A whole lap driven with nothing but fingers on the on-screen buttons: a thumb on the steer buttons and one on
// the pedals, each pressed and lifted as a player would, looking at the road ahead. With BR_RECORD_TAPS=FILE the
// presses and lifts are written down as a script for `--script` (times in game seconds since the race came up),
// which replays the same lap.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "HeadlessRace.h"
#include "OneLapRace.h"
#include "content/MobileControlsBuilder.h"
#include "content/RaceScene.h"
#include "content/RaceWatcher.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/vehicle/Car_Controller.h"

namespace {

using engine::Mathf;
using engine::Vec;
using Trelvik::RaceManager;

constexpr float kFrameTime = 0.02f;
constexpr int kFramesPerLook = 5;  // the thumbs change their grip ten times a second
constexpr double kLapLimit = 240.0;
const std::string kPanel = std::string("RaceCanvas/") + content::MobileControlsBuilder::kName + "/TouchPanel/";

// The buttons the thumbs use, each with a finger of its own.
const char* const kButtons[] = {"SteerLeft", "SteerRight", "Accelerate", "Brake"};

class TouchLap : public ::testing::Test {
protected:
    TouchLap() : race(kFrameTime), engine(race.engine) { content::RaceScene::touchControlsAsked = true; }
    ~TouchLap() override { content::RaceScene::touchControlsAsked = false; }

    // Puts the finger of `button` down or lifts it, and writes it down when it changes.
    void Hold(int button, bool down, double now) {
        if (held_[button] == down) return;
        held_[button] = down;
        const std::string path = kPanel + kButtons[button];
        engine::EventSystem* events = engine::EventSystem::current();
        ASSERT_NE(events, nullptr);
        if (down)
            events->QueuePointerDown(button, *engine::UiDriver::CenterOf(path));
        else
            events->QueuePointerUp(button);
        // Half a frame early, so the replay plays it in the same frame whatever the clock's rounding.
        char at[32];
        std::snprintf(at, sizeof at, "%.3f", now - kFrameTime * 0.25);
        steps_.push_back(std::string("{\"at\": ") + at + ", \"" + (down ? "press" : "release") + "\": \"" + path +
                         "\"}");
    }

    testsupport::HeadlessRace race;
    engine::Engine& engine;
    bool held_[4] = {false, false, false, false};
    std::vector<std::string> steps_;
};

TEST_F(TouchLap, ThumbsOnTheButtonsDriveALap) {
    content::RaceWatcher watcher;
    testsupport::LoadOneLapRace(engine, "sunpeak_speedway", watcher);
    if (HasFatalFailure()) return;

    engine::SceneObject* player = engine::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Trelvik::Car_Controller* car = player->GetComponent<Trelvik::Car_Controller>();
    const Trelvik::ProgressTracker* tracker = player->GetComponent<Trelvik::ProgressTracker>();
    ASSERT_TRUE(car && tracker);

    const content::RaceWatcher::Racer* me = nullptr;
    for (int frame = 0; frame * kFrameTime < kLapLimit; ++frame) {
        const double now = engine::Time::time() - watcher.raceStartTime();
        if (frame % kFramesPerLook == 0 && RaceManager::instance->raceStarted && tracker->target) {
            const engine::Transform& body = player->transform();
            const float angle =
                Vec::SignedAngle(body.forward(), tracker->target->position() - body.position(), Vec::Up());
            const float wanted = Mathf::Clamp(angle / 20.0f, -1.0f, 1.0f);
            Hold(1, wanted > car->steerInput + 0.08f, now);
            Hold(0, wanted < car->steerInput - 0.08f, now);
            const float limit = std::fabs(angle) > 10.0f ? 38.0f : 60.0f;
            Hold(2, car->currentSpeed < limit, now);
            Hold(3, car->currentSpeed > limit + 8.0f, now);
            if (HasFatalFailure()) return;
        }
        engine.Step();
        watcher.Observe();
        if (!me)
            for (const content::RaceWatcher::Racer& r : watcher.racers())
                if (r.player) me = &r;
        if (me && !me->lapTimes.empty()) break;
    }
    ASSERT_NE(me, nullptr);
    ASSERT_EQ(me->lapTimes.size(), 1u) << "no lap within " << kLapLimit << " s";
    EXPECT_EQ(me->respawns, 0);
    std::printf("  a lap of sunpeak_speedway on the touch buttons: %.2f s, %zu presses and lifts\n", me->lapTimes[0],
                steps_.size());

    if (const char* file = std::getenv("BR_RECORD_TAPS")) {
        std::ofstream out(file);
        out << "[\n";
        for (size_t i = 0; i < steps_.size(); ++i) out << "  " << steps_[i] << (i + 1 < steps_.size() ? ",\n" : "\n");
        out << "]\n";
    }
}

}  // namespace
