#pragma once
// A shipped track's race scene, loaded headless as `brontal-race --headless --race TRACK` would load it: a Circuit
// race of 3 laps against 7 opponents, the player's car handed to the computer driver on the grid, so eight
// computer drivers race.
#include <memory>
#include <string>
#include <vector>

#include "content/RaceScene.h"
#include "content/TrackDesign.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/control/OpponentControl.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/race/WaypointCircuit.h"

namespace racebench {

// Every track the game ships.
inline const std::vector<std::string>& Tracks() {
    static const std::vector<std::string> tracks = content::TrackDesign::ShippedTracks();
    return tracks;
}

// Installs the headless platform; between installing input/audio and physics, and after physics, the caller may
// add its own subsystems (the race benchmark brackets the physics step with timers).
struct RaceEngine {
    std::unique_ptr<engine::Engine> engine;

    template <class BeforePhysics, class AfterPhysics>
    RaceEngine(uint32_t seed, BeforePhysics&& before, AfterPhysics&& after) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::EngineConfig config;
        config.headless = true;
        config.seed = seed;
        config.headlessFrameTime = 0.02;  // one physics step per frame
        config.showsNothing = true;       // as a headless race run: nothing drawn or heard
        engine = std::make_unique<engine::Engine>(config);
        engine::InputSubsystem::InstallDefault(*engine);
        engine::AudioSubsystem::InstallDefault(*engine);
        before(*engine);
        engine::PhysicsSubsystem::Install(*engine);
        after(*engine);
        engine::RenderSubsystem::Install(*engine);
        engine::UiSubsystem::Install(*engine);
    }
    explicit RaceEngine(uint32_t seed)
        : RaceEngine(
              seed, [](engine::Engine&) {}, [](engine::Engine&) {}) {}

    // Loads the track and steps until the racers stand on the grid with the computer driving every car.
    bool Load(const std::string& track, uint32_t seed,
              Trelvik::RaceManager::RaceType type = Trelvik::RaceManager::RaceType::Circuit) {
        content::RaceScene::Overrides o;
        o.raceType = type;
        o.laps = 3;
        o.opponents = 7;
        o.difficulty = Trelvik::OpponentControl::AiDifficulty::Meduim;
        o.seed = seed;
        content::RaceScene::RegisterShippedTracks(engine->scenes(), o);
        auto loading = engine->scenes().LoadSceneAsync(track);
        for (int i = 0; i < 1000 && !loading->isDone; ++i) engine->Step();
        if (!loading->isDone || engine->quitRequested()) return false;
        for (int i = 0; i < 1000 && !Trelvik::Statistics::mee; ++i) engine->Step();
        Trelvik::Statistics* player = Trelvik::Statistics::mee.get();
        if (!player) return false;
        player->AIMode();
        const engine::Transform* body = player->transform().Find("Body");
        const engine::Collider* box = body ? body->gameObject().GetComponent<engine::Collider>() : nullptr;
        if (auto* driver = player->GetComponent<Trelvik::OpponentControl>(); driver && box)
            driver->sensorHeight = box->center().y;
        return true;
    }

    static std::vector<Trelvik::Statistics*> Racers() { return engine::FindObjectsOfType<Trelvik::Statistics>(); }

    static bool AllFinished() {
        for (const Trelvik::Statistics* r : Racers())
            if (!r->finishedRace && !r->knockedOut) return false;
        return true;
    }

    static bool Started() {
        const Trelvik::RaceManager* race = Trelvik::RaceManager::instance.get();
        return race && race->raceStarted;
    }
};

}  // namespace racebench
