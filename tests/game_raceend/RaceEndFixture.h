#pragma once
// A race scene built in code for the end of a race: the player and three rivals spawned on a grid, a rank
// manager, a replay recorder and a race display with the labels the race end writes. There is no route, so
// each racer's completion is set by hand and the rank manager orders them from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RaceMessages.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/control/OpponentControl.h"
#include "game/control/PlayerControl.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/ReplayManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"
#include "game/state/PlayerData.h"
#include "game/vehicle/Car_Controller.h"

namespace raceend {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using Trelvik::RaceManager;
using Trelvik::Statistics;
using RaceType = RaceManager::RaceType;
using RaceState = RaceManager::RaceState;

class RaceEndFixture : public ::testing::Test {
protected:
    RaceEndFixture() : audio(engine::AudioSubsystem::InstallNull(engine)) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        PlayerData::currency = 0;
        Trelvik::MenuManager::CurrentLevel = 1;
        Trelvik::MenuManager::CurrentLevelReward = 400;
        playerTemplate = &Vehicle("PlayerCar", true);
        for (const char* name : {"RivalA", "RivalB", "RivalC"}) opponentTemplates.push_back(&Vehicle(name, false));
    }

    SceneObject& Vehicle(const std::string& name, bool player) {
        SceneObject& car = engine.templates().CreateObject(name);
        car.SetTag(player ? "Player" : "Opponent");
        car.AddComponent<Trelvik::Car_Controller>();
        car.AddComponent<Statistics>();
        car.AddComponent<Trelvik::ProgressTracker>();
        if (player)
            car.AddComponent<Trelvik::PlayerControl>();
        else
            car.AddComponent<Trelvik::OpponentControl>();
        SceneObject& body = engine.templates().CreateObject("Body", &car.transform());
        engine.templates().CreateObject("Wheel", &body.transform());
        return car;
    }

    engine::Text& Label(const std::string& name, Transform* parent) {
        return engine::CreateObject(name, parent).AddComponent<engine::Text>();
    }

    // The race display with the parts the race end uses: the race panel (standings and the finished text), the
    // message line, the knock-out hint (hidden), the level-complete effect (hidden) and the fail texts.
    void BuildDisplay() {
        SceneObject& holder = engine::CreateObject("RaceUI");
        ui = &holder.AddComponent<Trelvik::RaceUI>();
        Transform& root = holder.transform();
        SceneObject& panel = engine::CreateObject("RacePanel", &root);
        ui->racePanel = panel;
        standings = &engine::CreateObject("Standings", &panel.transform());
        SceneObject& finishedBox = engine::CreateObject("FinishedBox", &panel.transform());
        ui->racingUI.finishedText = Label("FinishedText", &finishedBox.transform());
        ui->racingUI.raceInfo = Label("RaceInfo", &root);
        hintHolder = &engine::CreateObject("HintHolder", &root);
        ui->HintFailImage = engine::CreateObject("Hint", &hintHolder->transform()).AddComponent<engine::Image>();
        hintHolder->SetActive(false);
        SceneObject& effect = engine::CreateObject("LevelComplete", &root);
        effect.SetActive(false);
        ui->lcParticle = effect;
        ui->failTitle = Label("FailTitle", &root);
        ui->failReason = Label("FailReason", &root);
        ui->screenFade = engine::CreateObject("Fade", &root).AddComponent<engine::Image>();
        ui->screenFade->color.a = 0.0f;
    }

    // Music tracks 0 .. 3, each an audio source with a clip.
    void BuildMusic() {
        SceneObject& holder = engine::CreateObject("AudioManager");
        music = &holder.AddComponent<AudioManager>();
        for (int i = 0; i < 4; ++i) {
            SceneObject& track = engine::CreateObject("Music" + std::to_string(i), &holder.transform());
            track.AddComponent<engine::AudioSource>().clip = engine::ClipLibrary::Get("crash1");
            music->musicArray.emplace_back(track);
        }
    }

    // A four-racer race (rivals A, B, C in slots 1-3, the player in slot 4) whose countdown reaches "GO!" about
    // a second after the scene starts; configure runs before the race manager wakes.
    RaceManager& BuildRace(RaceType type, const std::function<void(RaceManager&)>& configure = {}) {
        engine::Scene& scene = engine.scene();
        scene.BeginBuild();
        BuildDisplay();
        BuildMusic();
        engine::CreateObject("RankManager").AddComponent<Trelvik::RankManager>();
        SceneObject& grid = engine::CreateObject("Grid");
        for (int i = 0; i < 4; ++i)
            engine::CreateObject("Slot" + std::to_string(i + 1), &grid.transform())
                .transform()
                .SetPosition(Vector3(5.0f * static_cast<float>(i), 0, 0));
        SceneObject& holder = engine::CreateObject("RaceManager");
        race = &holder.AddComponent<RaceManager>();
        replay = &holder.AddComponent<Trelvik::ReplayManager>();
        race->_raceType = type;
        race->_aiSpawnType = RaceManager::AISpawnType::Order;
        race->spawnpointContainer = grid.transform();
        race->playerCar = playerTemplate;
        for (SceneObject* t : opponentTemplates) race->opponentCars.emplace_back(t);
        race->countdownDelay = 0.0f;
        race->countdownFrom = 0;
        if (configure) configure(*race);
        scene.EndBuild();
        return *race;
    }

    // Builds the race and runs it to "GO!"; goTime is the game time of the frame that released the cars.
    RaceManager& StartRace(RaceType type, const std::function<void(RaceManager&)>& configure = {}) {
        BuildRace(type, configure);
        EXPECT_TRUE(engine.RunUntil([&] { return race->raceStarted; }, 600));
        goTime = engine::Time::time();
        return *race;
    }

    Statistics& Racer(const std::string& name) const {
        for (Statistics* s : engine::FindObjectsOfType<Statistics>())
            if (s->gameObject().name() == name) return *s;
        ADD_FAILURE() << "no racer " << name;
        return *engine::FindObjectsOfType<Statistics>().front();
    }
    Statistics& Player() const { return Racer("PlayerCar"); }

    // Sets each racer's completion and runs until the rank manager has written the positions from it.
    void Standings(const std::vector<std::pair<std::string, float>>& completions) {
        for (const auto& [name, completion] : completions)
            Racer(name).GetComponent<Trelvik::ProgressTracker>()->raceCompletion = completion;
        engine.RunGameSeconds(0.6);
    }

    // Steps frames, noting every race message as it comes up.
    void Run(double seconds) {
        const double end = engine::Time::time() + seconds;
        while (engine::Time::time() < end - 1e-9) {
            engine.Step();
            Note();
        }
    }
    void Note() { messages.Note(RaceMessage()); }
    // Shown, or waiting for the message line.
    bool Saw(const std::string& message) const { return messages.Saw(message, ui->raceInfos); }
    int Count(const std::string& message) const { return messages.Count(message, ui->raceInfos); }

    std::string Shown(const engine::Text* label) const { return label ? label->text() : std::string("<none>"); }
    std::string RaceMessage() const { return Shown(ui->racingUI.raceInfo.get()); }
    std::string FinishedText() const { return Shown(ui->racingUI.finishedText.get()); }

    engine::Engine engine;
    engine::NullAudioBackend& audio;
    engine::LogCapture log;
    SceneObject* playerTemplate = nullptr;
    std::vector<SceneObject*> opponentTemplates;
    RaceManager* race = nullptr;
    Trelvik::ReplayManager* replay = nullptr;
    Trelvik::RaceUI* ui = nullptr;
    AudioManager* music = nullptr;
    SceneObject* standings = nullptr;
    SceneObject* hintHolder = nullptr;
    double goTime = 0.0;
    RaceMessages messages;
};

}  // namespace raceend
