// What the player asks of the race from the driving controls: pause and respawn, on both desktop devices.
#include "ControlFixture.h"
#include "engine/core/Vec.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace controltest {
namespace {

using engine::GamepadButton;
using engine::Key;
using engine::Vector3;
using Trelvik::RaceManager;
using Device = InputManager::InputDevice;

// Respawning puts the car back on the route behind the last node it passed, once the race statistics follow
// the route.
template <class Stats>
bool SetLastPassedNode(Stats& stats, engine::Transform& node) {
    if constexpr (requires { stats.lastPassedNode = &node; }) {
        stats.lastPassedNode = &node;
        return true;
    } else {
        return false;
    }
}

class RaceRequests : public ControlFixture {
protected:
    // A race under way, with no cars of its own: the player's car is the fixture's.
    RaceManager& StartRace() {
        engine::Scene& scene = engine.scene();
        scene.BeginBuild();
        RaceManager& race = engine::CreateObject("RaceManager").AddComponent<RaceManager>();
        race.loadRacePreferences = false;
        node = &engine::CreateObject("Node").transform();
        node->SetPosition(Vector3(100, 0, 0));
        scene.EndBuild();
        Build();
        stats = &car->AddComponent<Trelvik::Statistics>();
        engine.RunFrames(1);
        race.raceStarted = true;
        race._raceState = RaceManager::RaceState::Racing;
        return race;
    }

    // Moves the car away, steps a frame, and tells whether it was put back at the node.
    bool RespawnedThisFrame() {
        car->transform().SetPosition(Vector3(0, 0, 0));
        engine.RunFrames(1);
        return engine::Vec::Distance(car->transform().position(), node->position()) < 20.0f;
    }

    engine::Transform* node = nullptr;
    Trelvik::Statistics* stats = nullptr;
};

TEST_F(RaceRequests, HeldPadButtonRespawnsEveryFrameTheKeyOncePerPress) {
    StartRace();
    if (!SetLastPassedNode(*stats, *node)) GTEST_SKIP() << "race statistics do not follow the route yet";

    input->autoDetectInputDevice = false;
    input->inputDevice = Device::XboxController;
    script.ConnectGamepad();
    script.HoldGamepadButton(GamepadButton::Y);
    for (int frame = 0; frame < 3; ++frame) EXPECT_TRUE(RespawnedThisFrame()) << "frame " << frame;
    script.ReleaseGamepadButton(GamepadButton::Y);
    EXPECT_FALSE(RespawnedThisFrame());

    input->inputDevice = Device::Keyboard;
    script.HoldKey(Key::Return);
    EXPECT_TRUE(RespawnedThisFrame());
    EXPECT_FALSE(RespawnedThisFrame());
    EXPECT_FALSE(RespawnedThisFrame());
    script.ReleaseKey(Key::Return);
    script.TapKey(Key::Return);
    EXPECT_TRUE(RespawnedThisFrame());
}

TEST_F(RaceRequests, RespawnNeedsARaceAndARouteNode) {
    StartRace();
    // No node passed yet: the car stays where it is.
    script.TapKey(Key::Return);
    EXPECT_FALSE(RespawnedThisFrame());

    if (!SetLastPassedNode(*stats, *node)) GTEST_SKIP() << "race statistics do not follow the route yet";
    engine::Destroy(RaceManager::instance->gameObject());
    engine.RunFrames(1);
    script.TapKey(Key::Return);
    EXPECT_FALSE(RespawnedThisFrame());
}

TEST_F(RaceRequests, PauseKeyAndPadStartTogglePause) {
    RaceManager& race = StartRace();
    script.TapKey(Key::Escape);
    engine.RunFrames(1);
    EXPECT_EQ(race._raceState, RaceManager::RaceState::Paused);
    script.TapKey(Key::Escape);
    engine.RunFrames(1);
    EXPECT_EQ(race._raceState, RaceManager::RaceState::Racing);

    // Pause is a press: holding Start pauses once.
    input->autoDetectInputDevice = false;
    input->inputDevice = Device::XboxController;
    script.ConnectGamepad();
    script.HoldGamepadButton(GamepadButton::Start);
    engine.RunFrames(3);
    EXPECT_EQ(race._raceState, RaceManager::RaceState::Paused);
}

TEST_F(ControlFixture, PauseWithoutARaceIsIgnored) {
    Build();
    script.TapKey(Key::Escape);
    script.TapKey(Key::Return);
    engine.RunFrames(2);
    EXPECT_TRUE(control->enabled());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace controltest
