#pragma once
// A bare scene for the race cameras: scripted devices, an input manager, a player car standing at the origin
// facing +z, and whichever cameras a test adds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/store/KeyValueStore.h"
#include "game/control/InputManager.h"
#include "game/presentation/ChildCameraPosition.h"
#include "game/presentation/PlayerCamera.h"

namespace cameratest {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Trelvik::PlayerCamera;
using Mode = PlayerCamera::CameraMode;

class CameraFixture : public ::testing::Test {
protected:
    CameraFixture() : script(engine::InputSubsystem::InstallScripted(engine)) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::Time::SetTimeScale(1.0f);
    }
    ~CameraFixture() override { engine::Time::SetTimeScale(1.0f); }

    // The player's car with camera mounts named by mountNames, each a child of a "Body" below the root.
    SceneObject& PlayerCar(const std::vector<std::string>& mountNames = {}) {
        SceneObject& car = engine::CreateObject("PlayerCar");
        car.SetTag("Player");
        body = &car.AddComponent<engine::RigidBody>();
        SceneObject& chassis = engine::CreateObject("Body", &car.transform());
        float z = 0.5f;
        for (const std::string& name : mountNames) {
            SceneObject& mount = engine::CreateObject(name, &chassis.transform());
            mount.transform().SetLocalPosition(Vector3(0, 1, z));
            mount.AddComponent<Trelvik::ChildCameraPosition>();
            z += 0.5f;
        }
        return car;
    }

    PlayerCamera& ChaseCamera() {
        SceneObject& object = engine::CreateObject("PlayerCamera");
        object.AddComponent<engine::Camera>();
        return object.AddComponent<PlayerCamera>();
    }

    // The usual scene: input manager, car, player camera.
    PlayerCamera& BuildChase(const std::vector<std::string>& mountNames = {}) {
        engine.scene().BeginBuild();
        input = &engine::CreateObject("InputManager").AddComponent<Trelvik::InputManager>();
        car = &PlayerCar(mountNames);
        PlayerCamera& camera = ChaseCamera();
        engine.scene().EndBuild();
        return camera;
    }

    // Camera yaw in 0 .. 360.
    static float Yaw(const PlayerCamera& camera) { return camera.transform().eulerAngles().y; }
    static float YawOff(float yaw, float expected) { return std::fabs(engine::Mathf::DeltaAngle(yaw, expected)); }

    engine::Engine engine;
    engine::ScriptedInputBackend& script;
    engine::LogCapture log;
    Trelvik::InputManager* input = nullptr;
    SceneObject* car = nullptr;
    engine::RigidBody* body = nullptr;
};

}  // namespace cameratest
