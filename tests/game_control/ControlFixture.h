#pragma once
// A bare scene for the player's controls: scripted devices, an input manager and one car whose driver is the
// player. Each test sets the devices, steps frames and reads the five inputs the car was given.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/store/KeyValueStore.h"
#include "game/control/InputManager.h"
#include "game/control/PlayerControl.h"
#include "game/vehicle/Car_Controller.h"

namespace controltest {

using Trelvik::Car_Controller;
using Trelvik::InputManager;
using Trelvik::PlayerControl;

class ControlFixture : public ::testing::Test {
protected:
    ControlFixture() : script(engine::InputSubsystem::InstallScripted(engine)) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::Time::SetTimeScale(1.0f);
    }
    ~ControlFixture() override { engine::Time::SetTimeScale(1.0f); }

    // The input manager first, so its device choice is made before the car reads the devices in a frame.
    void Build(PlayerControl::InputTypes type = PlayerControl::InputTypes::Desktop, bool withInputManager = true) {
        engine::Scene& scene = engine.scene();
        scene.BeginBuild();
        if (withInputManager) input = &engine::CreateObject("InputManager").AddComponent<InputManager>();
        car = &engine::CreateObject("PlayerCar");
        car->SetTag("Player");
        controller = &car->AddComponent<Car_Controller>();
        control = &car->AddComponent<PlayerControl>();
        control->inputType = type;
        scene.EndBuild();
    }

    engine::Engine engine;
    engine::ScriptedInputBackend& script;
    engine::LogCapture log;
    InputManager* input = nullptr;
    engine::SceneObject* car = nullptr;
    Car_Controller* controller = nullptr;
    PlayerControl* control = nullptr;
};

}  // namespace controltest
