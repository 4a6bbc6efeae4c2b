#pragma once
// A race on a round track built in code: a ring of route nodes (radius 100, 32 nodes, about 19.6 m apart), a
// finish line across node 0, a grid just behind it, and racers that a scripted driver moves along the ring at a
// set speed on kinematic bodies, so the physics delivers the finish line and checkpoints as the racers cross
// them. The player is driven like the others, or held where it stands.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "RaceMessages.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/control/OpponentControl.h"
#include "game/control/PlayerControl.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/Checkpoint.h"
#include "game/race/CheckpointContainer.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/race/WaypointCircuit.h"
#include "game/vehicle/Car_Controller.h"

namespace raceroute {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Trelvik::RaceManager;
using Trelvik::Statistics;
using RaceType = RaceManager::RaceType;
using RaceState = RaceManager::RaceState;

constexpr float kRadius = 100.0f;
constexpr int kNodes = 32;
constexpr float kPi = 3.14159265358979f;
constexpr float kRing = 2.0f * kPi * kRadius;

// A point of the ring d metres along it from node 0 (anticlockwise seen from above, node 0 at (R, 0, 0)).
// With a lateral offset the point lies that far outside the ring, abeam of the ring point.
inline Vector3 RingPosition(float d, float lateral = 0.0f) {
    const float a = d / kRadius;
    return Vector3((kRadius + lateral) * std::cos(a), 0.0f, (kRadius + lateral) * std::sin(a));
}
inline Vector3 RingHeading(float d) {
    const float a = d / kRadius;
    return Vector3(-std::sin(a), 0.0f, std::cos(a));
}

// Moves its racer along the ring while the race runs: speed metres a second, from distance.
class RingDriver : public engine::Behaviour {
    BR_COMPONENT(RingDriver)
public:
    float distance = 0.0f;
    float speed = 0.0f;
    bool backwards = false;    // facing against the route while moving along it
    bool hold = false;         // leaves the racer's pose alone
    float lateral = 0.0f;      // metres outside the ring, abeam of its ring distance
    bool beforeStart = false;  // drives before the race has started too (a time trial's run-up)

    // Takes up the ring distance of the grid slot it was spawned on.
    void Start() override {
        const Vector3 p = transform().position();
        distance = std::atan2(p.z, p.x) * kRadius;
        Place();
    }
    void FixedUpdate() override {
        const RaceManager* race = RaceManager::instance.get();
        if (hold || !race || !(race->raceStarted || beforeStart)) return;
        distance += speed * engine::Time::fixedDeltaTime();
        Place();
        // The speed the car shows, in miles per hour, as a speed trap reads it.
        if (auto* car = GetComponent<Trelvik::Car_Controller>()) car->currentSpeed = std::round(speed * 2.237f);
    }
    void Place() {
        engine::RigidBody* body = GetComponent<engine::RigidBody>();
        const Vector3 heading = RingHeading(distance) * (backwards ? -1.0f : 1.0f);
        const engine::Quaternion facing = engine::Quat::LookRotation(heading);
        if (body) {
            body->MovePosition(RingPosition(distance, lateral));
            body->MoveRotation(facing);
        } else {
            transform().SetPositionAndRotation(RingPosition(distance, lateral), facing);
        }
    }
};

class RouteRaceFixture : public ::testing::Test {
protected:
    RouteRaceFixture() {
        engine::PhysicsSubsystem::Install(engine);
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::Time::SetTimeScale(1.0f);
        Trelvik::MenuManager::CurrentLevel = 2;
        Trelvik::MenuManager::CurrentLevelReward = 400;
        playerTemplate = &Vehicle("PlayerCar", true);
        for (const char* name : {"RivalA", "RivalB", "RivalC"}) opponentTemplates.push_back(&Vehicle(name, false));
    }
    ~RouteRaceFixture() override { engine::Time::SetTimeScale(1.0f); }

    SceneObject& Vehicle(const std::string& name, bool player) {
        SceneObject& car = engine.templates().CreateObject(name);
        car.SetTag(player ? "Player" : "Opponent");
        auto& body = car.AddComponent<engine::RigidBody>();
        body.SetIsKinematic(true);
        body.SetUseGravity(false);
        car.AddComponent<engine::BoxCollider>().SetSize(Vector3(2.0f, 1.0f, 4.0f));
        car.AddComponent<Trelvik::Car_Controller>();
        car.AddComponent<Statistics>();
        car.AddComponent<Trelvik::ProgressTracker>();
        if (player)
            car.AddComponent<Trelvik::PlayerControl>();
        else  // the rivals' driving is scripted too
            car.AddComponent<Trelvik::OpponentControl>().SetEnabled(false);
        car.AddComponent<RingDriver>();
        engine.templates().CreateObject("Body", &car.transform());
        return car;
    }

    // A trigger across the ring at distance d.
    SceneObject& Gate(const std::string& name, float d, Transform* parent = nullptr) {
        SceneObject& gate = engine::CreateObject(name, parent);
        gate.transform().SetPositionAndRotation(RingPosition(d), engine::Quat::LookRotation(RingHeading(d)));
        auto& box = gate.AddComponent<engine::BoxCollider>();
        box.SetSize(Vector3(180.0f, 10.0f, 1.0f));
        box.SetIsTrigger(true);
        return gate;
    }

    // The race with the player and the given rivals (0 .. 3); configure runs before the race manager wakes.
    // Checkpoints are (distance, type, seconds added).
    struct CheckpointAt {
        float distance;
        Trelvik::Checkpoint::CheckpointType type;
        float timeToAdd;
    };
    RaceManager& BuildRace(RaceType type, int rivals, const std::function<void(RaceManager&)>& configure = {},
                           const std::vector<CheckpointAt>& gates = {}) {
        engine::Scene& scene = engine.scene();
        scene.BeginBuild();
        SceneObject& uiHolder = engine::CreateObject("RaceUI");
        ui = &uiHolder.AddComponent<Trelvik::RaceUI>();
        ui->racingUI.raceInfo = engine::CreateObject("RaceInfo", &uiHolder.transform()).AddComponent<engine::Text>();
        ui->racingUI.countdown = engine::CreateObject("Countdown", &uiHolder.transform()).AddComponent<engine::Text>();
        ui->racingUI.finishedText =
            engine::CreateObject("Finished", &uiHolder.transform()).AddComponent<engine::Text>();
        ui->failTitle = engine::CreateObject("FailTitle", &uiHolder.transform()).AddComponent<engine::Text>();
        ui->failReason = engine::CreateObject("FailReason", &uiHolder.transform()).AddComponent<engine::Text>();
        engine::CreateObject("RankManager").AddComponent<Trelvik::RankManager>();

        SceneObject& route = engine::CreateObject("Route");
        for (int k = 0; k < kNodes; ++k) {
            char name[8];
            std::snprintf(name, sizeof name, "N%02d", k);
            engine::CreateObject(name, &route.transform())
                .transform()
                .SetPosition(RingPosition(kRing * static_cast<float>(k) / kNodes));
        }
        route.AddComponent<Trelvik::WaypointCircuit>().AddWaypointsFromChildren();
        finishLine = &Gate("FinishLine", 0.0f);
        finishLine->SetTag("FinishLine");

        SceneObject& checkpoints = engine::CreateObject("Checkpoints");
        checkpoints.AddComponent<Trelvik::CheckpointContainer>();
        for (size_t k = 0; k < gates.size(); ++k) {
            auto& cp = Gate("Checkpoint" + std::to_string(k + 1), gates[k].distance, &checkpoints.transform())
                           .AddComponent<Trelvik::Checkpoint>();
            cp.checkpointType = gates[k].type;
            cp.timeToAdd = gates[k].timeToAdd;
        }

        // Slots 1 .. 4 behind the line, 8 m apart, the first 30 m back: far enough for the look-ahead point to
        // reach node 0 as the cars move off.
        SceneObject& grid = engine::CreateObject("Grid");
        for (int i = 0; i < 4; ++i) {
            const float d = -30.0f - 8.0f * static_cast<float>(i);
            engine::CreateObject("Slot" + std::to_string(i + 1), &grid.transform())
                .transform()
                .SetPositionAndRotation(RingPosition(d), engine::Quat::LookRotation(RingHeading(d)));
        }

        SceneObject& holder = engine::CreateObject("RaceManager");
        race = &holder.AddComponent<RaceManager>();
        race->_raceType = type;
        race->_aiSpawnType = RaceManager::AISpawnType::Order;
        race->_playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
        race->pathContainer = route.transform();
        race->spawnpointContainer = grid.transform();
        race->checkpointContainer = checkpoints.transform();
        race->playerCar = playerTemplate;
        for (int i = 0; i < rivals; ++i) race->opponentCars.emplace_back(opponentTemplates[static_cast<size_t>(i)]);
        race->totalRacers = rivals + 1;
        race->playerStartRank = rivals + 1;
        race->countdownDelay = 0.0f;
        race->countdownFrom = 0;
        race->enableReplay = false;
        race->enableGhostVehicle = false;
        if (configure) configure(*race);
        scene.EndBuild();
        return *race;
    }

    // Runs to "GO!", each racer driven at the given speed (the player at playerSpeed) from its grid slot.
    void StartRace(float playerSpeed, float rivalSpeed = 0.0f) {
        engine.RunFrames(1);
        for (Statistics* s : engine::FindObjectsOfType<Statistics>())
            s->GetComponent<RingDriver>()->speed = s->CompareTag("Player") ? playerSpeed : rivalSpeed;
        ASSERT_TRUE(engine.RunUntil([&] { return race->raceStarted; }, 600));
        goTime = engine::Time::time();
    }

    Statistics& Player() const { return *Statistics::mee.get(); }
    RingDriver& Driver(const Statistics& s) const { return *s.GetComponent<RingDriver>(); }

    // Steps frames, noting every race message as it comes up.
    void Run(double seconds) {
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-9) {
            engine.Step();
            messages.Note(ui->racingUI.raceInfo->text());
        }
    }
    // Shown, or waiting for the message line.
    bool Saw(const std::string& message) const { return messages.Saw(message, ui->raceInfos); }
    // Showings on the message line.
    int Count(const std::string& message) const { return messages.Count(message); }

    engine::Engine engine;
    engine::LogCapture log;
    SceneObject* playerTemplate = nullptr;
    std::vector<SceneObject*> opponentTemplates;
    RaceManager* race = nullptr;
    Trelvik::RaceUI* ui = nullptr;
    SceneObject* finishLine = nullptr;
    RaceMessages messages;
    double goTime = 0.0;
};

}  // namespace raceroute
