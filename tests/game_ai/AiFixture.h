#pragma once
// A bare scene for the computer driver: racers made of a kinematic body with a box collider round its origin,
// race statistics and (for the driven one) a driver, placed and moved by hand. Tests step frames and read what
// the driver decided and what it gave the car.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "game/control/OpponentControl.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"
#include "game/vehicle/Car_Controller.h"

namespace aitest {

using engine::SceneObject;
using engine::Vector3;
using Trelvik::Car_Controller;
using Trelvik::OpponentControl;
using Trelvik::Statistics;

class AiFixture : public ::testing::Test {
protected:
    AiFixture() {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::KeyValueStore::SetString(GameData::gameType, GameData::raceType);
        engine::Time::SetTimeScale(1.0f);
        engine::PhysicsSubsystem::Install(engine);
    }

    // A racer at position facing +z. Its box reaches from 0.5 m below the origin to 1 m above, so every probe
    // starts inside the racer's own collider.
    SceneObject& Racer(const std::string& name, const Vector3& position) {
        SceneObject& root = engine::CreateObject(name);
        root.SetTag("Opponent");
        root.transform().SetPosition(position);
        auto& body = root.AddComponent<engine::RigidBody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        auto& car = root.AddComponent<Car_Controller>();
        car.controllable = false;  // the driver's inputs are read, the car stays where the test puts it
        root.AddComponent<Statistics>();
        SceneObject& chassis = engine::CreateObject("Body", &root.transform());
        auto& box = chassis.AddComponent<engine::BoxCollider>();
        box.SetSize(Vector3(1.8f, 1.5f, 4.2f));
        box.SetCenter(Vector3(0.0f, 0.25f, 0.0f));
        return root;
    }

    // A static box (a wall, a parked truck) centred at position.
    SceneObject& Wall(const Vector3& position, const Vector3& size = Vector3(6.0f, 3.0f, 1.0f)) {
        SceneObject& wall = engine::CreateObject("Wall");
        wall.transform().SetPosition(position);
        wall.AddComponent<engine::BoxCollider>().SetSize(size);
        return wall;
    }

    // The driven racer at the origin; extra runs inside the build, before anything wakes.
    template <class Extra>
    OpponentControl& Build(Extra&& extra) {
        engine.scene().BeginBuild();
        me = &Racer("Me", Vector3(0.0f));
        driver = &me->AddComponent<OpponentControl>();
        car = me->GetComponent<Car_Controller>();
        stats = me->GetComponent<Statistics>();
        extra();
        engine.scene().EndBuild();
        return *driver;
    }
    OpponentControl& Build() {
        return Build([] {});
    }

    // Steps frames until seconds of game time have passed.
    void Run(double seconds) {
        const double until = engine::Time::time() + seconds - 1e-6;
        while (engine::Time::time() < until) engine.Step();
    }

    static void Place(SceneObject& racer, const Vector3& position) {
        racer.transform().SetPosition(position);
        if (auto* body = racer.GetComponent<engine::RigidBody>()) body->SetPosition(position);
    }

    engine::Engine engine;
    engine::LogCapture log;
    SceneObject* me = nullptr;
    OpponentControl* driver = nullptr;
    Car_Controller* car = nullptr;
    Statistics* stats = nullptr;
};

}  // namespace aitest
