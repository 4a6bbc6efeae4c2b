/*
 * Sets up the smallest scene in which the real race manager can run. The constructor resets static
 * game settings and fills the engine's template store with a player car and three rivals.
 * BuildRace then creates the display, the grid and the manager in the live scene and hands those
 * templates over. A test changes the templates before it calls BuildRace, and the manager's own
 * fields in the configure callback. The lookup helpers read the live scene, so they are of use
 * once the race has put its cars there.
 */
#pragma once
// A small race scene built in code: a grid, a route, a player car and a few opponent car templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/control/OpponentControl.h"
#include "game/control/PlayerControl.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"

namespace racetest {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Trelvik::RaceManager;

class RaceFixture : public ::testing::Test {
protected:
    // These settings are static and outlive a single test, so they are set again for each fixture
    // object. The body runs after the members are built, which is why Vehicle can already use the
    // engine.
    RaceFixture() {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        Trelvik::MenuManager::CurrentLevel = 1;
        Trelvik::MenuManager::vehicleIndex = 0;
        playerTemplate = &Vehicle("PlayerCar", true);
        for (const char* name : {"RivalA", "RivalB", "RivalC"}) opponentTemplates.push_back(&Vehicle(name, false));
    }

    // A car template in the template store: the racer's parts on the root, a body below it.
    SceneObject& Vehicle(const std::string& name, bool player) {
        SceneObject& car = engine.templates().CreateObject(name);
        car.SetTag(player ? "Player" : "Opponent");
        car.AddComponent<Trelvik::Car_Controller>();
        car.AddComponent<Trelvik::Statistics>();
        if (player)
            car.AddComponent<Trelvik::PlayerControl>();
        else
            car.AddComponent<Trelvik::OpponentControl>();
        // Tests reach the body as GetChild(0) of the car and the wheel as GetChild(0) of the body,
        // so further children must come after these.
        SceneObject& body = engine.templates().CreateObject("Body", &car.transform());
        engine.templates().CreateObject("Wheel", &body.transform());
        return car;
    }

    // count grid slots, 5 m apart along x.
    Transform& Grid(int count) {
        SceneObject& grid = engine::CreateObject("Grid");
        for (int i = 0; i < count; ++i) {
            SceneObject& slot = engine::CreateObject("Slot" + std::to_string(i + 1), &grid.transform());
            slot.transform().SetPosition(Vector3(5.0f * static_cast<float>(i), 0, 0));
        }
        return grid.transform();
    }

    // A race manager with the scene's usual references; configure runs before it wakes.
    RaceManager& BuildRace(const std::function<void(RaceManager&)>& configure = {}, int gridSlots = 10) {
        engine::Scene& scene = engine.scene();
        // The references are assigned after AddComponent, so the waking has to wait for EndBuild.
        scene.BeginBuild();
        SceneObject& ui = engine::CreateObject("RaceUI");
        ui.AddComponent<Trelvik::RaceUI>().racingUI.countdown =
            engine::CreateObject("Countdown", &ui.transform()).AddComponent<engine::Text>();
        Transform& grid = Grid(gridSlots);
        SceneObject& holder = engine::CreateObject("RaceManager");
        RaceManager& race = holder.AddComponent<RaceManager>();
        race.spawnpointContainer = grid;
        race.playerCar = playerTemplate;
        for (SceneObject* t : opponentTemplates) race.opponentCars.emplace_back(t);
        // Called last, so a test can override anything set above; an empty function is skipped.
        if (configure) configure(race);
        scene.EndBuild();
        return race;
    }

    // A racer is whatever carries a Statistics, which leaves a ghost car out.
    std::vector<SceneObject*> Racers() const {
        std::vector<SceneObject*> out;
        for (Trelvik::Statistics* s : engine::FindObjectsOfType<Trelvik::Statistics>()) out.push_back(&s->gameObject());
        return out;
    }
    std::vector<SceneObject*> Opponents() const {
        std::vector<SceneObject*> out;
        for (SceneObject* r : Racers())
            if (!r->CompareTag("Player")) out.push_back(r);
        return out;
    }
    SceneObject* Player() const { return engine::FindWithTag("Player"); }

    // The grid slot (1-based) a racer stands on, 0 when none.
    static int SlotOf(const SceneObject& racer) {
        // Undoes Grid's spacing: x = 10 gives 10 / 5 + 1 = slot 3. Rounding absorbs small shifts
        // along x.
        return static_cast<int>(std::lround(racer.transform().position().x / 5.0f)) + 1;
    }

    // Declared first, so it is built before the members below and destroyed after them; the
    // template pointers refer to objects in its store.
    engine::Engine engine;
    engine::LogCapture log;
    SceneObject* playerTemplate = nullptr;
    std::vector<SceneObject*> opponentTemplates;
};

}  // namespace racetest
