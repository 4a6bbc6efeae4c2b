#pragma once
// A race display built in code with only the labels a test needs, and racers placed in the ranking by hand. The
// engine is not stepped unless a test runs frames, so the rank manager keeps the order the test gave it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"
#include "game/state/PlayerData.h"

namespace display {

using engine::SceneObject;
using engine::Text;
using Trelvik::RaceManager;
using Trelvik::RacerInfoUI;
using Trelvik::RaceUI;
using Trelvik::Statistics;
using RaceState = RaceManager::RaceState;
using RaceType = RaceManager::RaceType;

class DisplayFixture : public ::testing::Test {
protected:
    DisplayFixture() {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::KeyValueStore::SetString(GameData::gameType, GameData::raceType);
        PlayerData::currency = 0;
        Trelvik::MenuManager::CurrentLevel = 1;
        Trelvik::MenuManager::CurrentLevelReward = 400;
        Trelvik::MenuManager::ComingForUpgrade = false;
        holder = &engine::CreateObject("RaceCanvas");
        ui = &holder->AddComponent<RaceUI>();
    }
    ~DisplayFixture() override { engine::Time::SetTimeScale(1.0f); }

    Text& Label(const std::string& name, engine::Transform* parent = nullptr) {
        return engine::CreateObject(name, parent ? parent : &holder->transform()).AddComponent<Text>();
    }
    SceneObject& Panel(const std::string& name) { return engine::CreateObject(name, &holder->transform()); }

    // A row of five labels, each under its own holder object so a row can carry a background.
    RacerInfoUI Row(const std::string& name) {
        SceneObject& row = engine::CreateObject(name, &holder->transform());
        row.AddComponent<engine::Image>();
        RacerInfoUI info;
        info.position = Label("Position", &row.transform());
        info.name = Label("Name", &row.transform());
        info.vehicleName = Label("Vehicle", &row.transform());
        info.bestLapTime = Label("Best", &row.transform());
        info.totalTime = Label("Total", &row.transform());
        return info;
    }
    std::vector<RacerInfoUI> Rows(int n, const std::string& prefix) {
        std::vector<RacerInfoUI> rows;
        for (int i = 0; i < n; ++i) rows.push_back(Row(prefix + std::to_string(i + 1)));
        return rows;
    }

    RaceManager& Race(RaceType type = RaceType::Circuit) {
        race = &engine::CreateObject("RaceManager").AddComponent<RaceManager>();
        race->_raceType = type;
        return *race;
    }

    // Racers named "Racer 1" .. "Racer n" ranked in that order; the one at playerPlace is the player, "You".
    void Ranked(int n, int playerPlace = -1) {
        ranks = &engine::CreateObject("RankManager").AddComponent<Trelvik::RankManager>();
        ranks->racerRanks.assign(static_cast<size_t>(n), {});
        for (int i = 0; i < n; ++i) {
            SceneObject& car = engine::CreateObject("Car" + std::to_string(i + 1));
            Statistics& stats = car.AddComponent<Statistics>();
            const bool isPlayer = i == playerPlace;
            if (isPlayer) car.SetTag("Player");
            stats.racerDetails.racerName = isPlayer ? "You" : "Racer " + std::to_string(i + 1);
            stats.racerDetails.vehicleName = "Vehicle " + std::to_string(i + 1);
            stats.rank = i + 1;
            ranks->racerRanks[static_cast<size_t>(i)].racer = car;
            racers.push_back(&stats);
            if (isPlayer) ui->player = stats;
        }
        ranks->totalRacers = ranks->currentRacers = n;
    }

    static std::string Shown(const engine::Ref<Text>& label) { return label ? label->text() : std::string("<none>"); }

    engine::Engine engine;
    SceneObject* holder = nullptr;
    RaceUI* ui = nullptr;
    RaceManager* race = nullptr;
    Trelvik::RankManager* ranks = nullptr;
    std::vector<Statistics*> racers;
};

}  // namespace display
