// A whole lap of every shipped track on the arrow keys alone, driven the way a player drives with a keyboard:
// hold a direction in a corner, let go on the straight, lift off the throttle for the tight ones. The driver
// looks at the road ten times a second and only holds or releases keys; it never reads the steering value.
// All the way round, the chase camera is never inside or behind a wall or the ground.
// With BR_RECORD_KEYS=DIR each lap is written down as DIR/<track>.json, a script for `--script` (times in game
// seconds since the race came up); key_laps/ holds the recorded laps that KeyLapReplay plays through the game's
// command line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "HeadlessRace.h"
#include "OneLapRace.h"
#include "content/RaceScene.h"
#include "content/RaceWatcher.h"
#include "content/TrackDesign.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/input/Key.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/PlayerCamera.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/WaypointCircuit.h"

namespace {

using engine::Key;
using engine::Mathf;
using engine::Vec;
using engine::Vector3;
using Trelvik::RaceManager;

constexpr float kFrameTime = 0.02f;
constexpr int kFramesPerLook = 5;  // the player glances at the road ten times a second
constexpr double kLapLimit = 300.0;

// Steering: a key goes down when the road ahead is this many degrees off the nose, and up again inside the
// smaller angle.
constexpr float kHoldAngle = 4.0f;
constexpr float kLetGoAngle = 1.5f;
// Seconds ahead the player judges where the road will be.
constexpr float kAnticipation = 0.4f;

float Heading(const Vector3& direction) {
    return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}

class KeyLap : public ::testing::TestWithParam<std::string> {
protected:
    KeyLap() : race(kFrameTime), engine(race.engine), keys(race.script) {}

    // Puts a key down or lets it go, and writes it down when that changes.
    void Hold(Key key, bool down, double now) {
        bool& held = held_[static_cast<int>(key)];
        if (held == down) return;
        held = down;
        if (down)
            keys.HoldKey(key);
        else
            keys.ReleaseKey(key);
        // A quarter frame early, so the replay plays it in the same frame whatever the clock's rounding.
        char step[96];
        std::snprintf(step, sizeof step, "{\"at\": %.3f, \"%s\": \"%s\"}", now - kFrameTime * 0.25,
                      down ? "holdKey" : "releaseKey", std::string(engine::KeyName(key)).c_str());
        steps_.emplace_back(step);
    }

    // How far the route turns over the stretch ahead of `at`, in degrees.
    static float TurnAhead(Trelvik::WaypointCircuit& route, float at, float stretch) {
        const float start = Heading(route.GetRoutePoint(at).direction);
        float most = 0.0f;
        for (float d = 10.0f; d <= stretch; d += 10.0f)
            most = std::max(most, std::fabs(Mathf::DeltaAngle(start, Heading(route.GetRoutePoint(at + d).direction))));
        return most;
    }

    // One glance at the road: which arrows to hold.
    void Look(const engine::Transform& body, Trelvik::ProgressTracker& tracker, double now) {
        Trelvik::WaypointCircuit& route = *tracker.circuit;
        const float metresPerSecond = Vec::Magnitude(body.GetComponent<engine::RigidBody>()->velocity());
        const float at = tracker.progressDistance;
        const Vector3 aim = route.GetRoutePoint(at + 10.0f + metresPerSecond * 0.8f).position;
        const float angle = Vec::SignedAngle(body.forward(), aim - body.position(), Vec::Up());
        // Where the road will be a moment from now, from how fast it swings across the windscreen.
        const float swing = (angle - lastAngle_) / (kFramesPerLook * kFrameTime);
        lastAngle_ = angle;
        const float soon = angle + swing * kAnticipation;
        if (std::fabs(soon) > kHoldAngle) {
            Hold(soon > 0.0f ? Key::LeftArrow : Key::RightArrow, false, now);
            Hold(soon > 0.0f ? Key::RightArrow : Key::LeftArrow, true, now);
        } else if (std::fabs(soon) < kLetGoAngle) {
            Hold(Key::LeftArrow, false, now);
            Hold(Key::RightArrow, false, now);
        }
        // Throttle: flat out unless a sharp turn is coming, then lift, and brake when far too fast for it.
        const float turn = TurnAhead(route, at, 20.0f + metresPerSecond * 2.0f);
        const float limit = turn > 70.0f ? 16.0f : turn > 40.0f ? 22.0f : turn > 20.0f ? 30.0f : 1000.0f;
        Hold(Key::UpArrow, metresPerSecond < limit, now);
        Hold(Key::DownArrow, metresPerSecond > limit + 4.0f, now);
    }

    // Whether the line from just above the car to the chase camera is clear of the road, ground and barriers:
    // the camera is neither inside them nor looking at the car through them.
    static bool ChaseCameraSeesTheCar(const engine::Transform& body) {
        const engine::Camera* camera = Trelvik::CameraManager::instance->playerCamera.get();
        const Trelvik::PlayerCamera* chase = camera ? camera->GetComponent<Trelvik::PlayerCamera>() : nullptr;
        if (!camera || !camera->enabled() || !chase || chase->cameraMode != Trelvik::PlayerCamera::CameraMode::Chase)
            return true;
        const Vector3 pivot = body.position() + Vec::Up() * std::max(chase->lookAtHeight, 1.0f);
        const Vector3 at = camera->transform().position();
        static const uint32_t track = engine::LayerMask::GetMask({"Ground"});
        return !engine::Physics::Raycast(pivot, at - pivot, Vec::Distance(at, pivot), track);
    }

    testsupport::HeadlessRace race;
    engine::Engine& engine;
    engine::ScriptedInputBackend& keys;
    bool held_[engine::kKeyCount] = {};
    std::vector<std::string> steps_;
    float lastAngle_ = 0.0f;
};

TEST_P(KeyLap, ArrowKeysHeldInCornersDriveACleanLap) {
    const std::string track = GetParam();
    content::RaceWatcher watcher;
    testsupport::LoadOneLapRace(engine, track, watcher);
    if (HasFatalFailure()) return;

    engine::SceneObject* player = engine::FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    Trelvik::ProgressTracker* tracker = player->GetComponent<Trelvik::ProgressTracker>();
    ASSERT_TRUE(tracker && tracker->circuit);

    const content::RaceWatcher::Racer* me = nullptr;
    int hiddenFrames = 0;
    for (int frame = 0; frame * kFrameTime < kLapLimit; ++frame) {
        const double now = engine::Time::time() - watcher.raceStartTime();
        if (frame % kFramesPerLook == 0 && RaceManager::instance->raceStarted) Look(player->transform(), *tracker, now);
        engine.Step();
        watcher.Observe();
        if (RaceManager::instance->raceStarted && !ChaseCameraSeesTheCar(player->transform())) ++hiddenFrames;
        if (!me)
            for (const content::RaceWatcher::Racer& r : watcher.racers())
                if (r.player) me = &r;
        if (me && (!me->lapTimes.empty() || me->respawns > 0)) break;
    }
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->respawns, 0) << "put back on the road at " << tracker->progressDistance << " m of "
                               << tracker->circuit->Length << " m";
    ASSERT_EQ(me->lapTimes.size(), 1u) << "no lap within " << kLapLimit << " s";
    EXPECT_EQ(hiddenFrames, 0) << "frames the chase camera was inside or behind the track's walls or ground";
    std::printf("  a lap of %s on the arrow keys: %.2f s, %zu key changes\n", track.c_str(), me->lapTimes[0],
                steps_.size());

    if (const char* dir = std::getenv("BR_RECORD_KEYS")) {
        std::ofstream out(std::string(dir) + "/" + track + ".json");
        out << "[\n";
        for (size_t i = 0; i < steps_.size(); ++i) out << "  " << steps_[i] << (i + 1 < steps_.size() ? ",\n" : "\n");
        out << "]\n";
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedTracks, KeyLap, ::testing::ValuesIn(content::TrackDesign::ShippedTracks()),
                         [](const auto& info) { return info.param; });

}  // namespace
