// A real race scene of every race type, eight computer drivers, allocates nothing on the heap once the racing has
// settled, except in the frames where a racer's lap ends, it finishes or it drops out (the standings, the result
// and the best times are written then). Name labels switching on and off, collision sounds and the HUD's panels
// all happen in the frames counted here. A pool reaching a new high mark (the first "+ 60 mph" message starts a
// routine of a size not seen before) allocates once, in one frame: a few such frames are allowed, where anything
// done every frame or at every contact would show in hundreds. The career's collecting missions (checkpoints, and
// the flag carried from pick-up to drop) are raced the same way, the mission moving on taken as an event too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessRace.h"
#include "content/LevelTable.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/career/FlagCollectingContainer.h"
#include "game/career/Levelmanager.h"
#include "game/career/TrackManager.h"
#include "game/control/Autopilot.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace {

using RaceType = Trelvik::RaceManager::RaceType;

constexpr float kFrameTime = 0.02f;
constexpr double kSettle = 3.0;    // seconds after "GO!" before counting: the first skids, the first contacts
constexpr double kCounted = 40.0;  // seconds of racing counted
constexpr int kFirstTimeFrames = 3;

// What marks a frame as an event: each racer's lap and whether it is out, and a mission's count, its live object
// and whether the flag is taken (a checkpoint, pick-up or drop point switched on joins the physics world, and
// the first time starts its minimap marker).
std::vector<int> Marks(const std::vector<Trelvik::Statistics*>& racers, std::vector<int>& out) {
    out.clear();
    for (const Trelvik::Statistics* r : racers) {
        out.push_back(r->lap);
        out.push_back(r->finishedRace || r->knockedOut);
    }
    if (const Trelvik::TrackManager* layout = Trelvik::TrackManager::_instance.get()) {
        out.push_back(layout->checkPointCollected);
        out.push_back(layout->currentCheckPoint);
        out.push_back(layout->flagsCollected);
        out.push_back(layout->currentFlagPoint);
        if (const Trelvik::FlagCollectingContainer* flags = Trelvik::FlagCollectingContainer::_instance.get()) {
            const engine::SceneObject* drop = flags->Drop(layout->currentFlagPoint);
            out.push_back(drop && drop->activeSelf());
        }
    }
    return out;
}

// Settles kSettle seconds after "GO!", then runs kCounted seconds frame by frame and expects no more than a few
// frames without an event to allocate.
void ExpectQuietRacingFrames(engine::Engine& engine, size_t expectedRacers) {
    Trelvik::Autopilot().TakeWheel();
    ASSERT_TRUE(engine.RunUntil(
        [] { return Trelvik::RaceManager::instance && Trelvik::RaceManager::instance->raceStarted; }, 1000));
    const double go = engine::Time::time();
    engine.RunGameSeconds(kSettle);

    const std::vector<Trelvik::Statistics*> racers = engine::FindObjectsOfType<Trelvik::Statistics>();
    ASSERT_EQ(racers.size(), expectedRacers);
    std::vector<int> before, after;
    before.reserve(2 * racers.size() + 5);
    after.reserve(2 * racers.size() + 5);
    Marks(racers, before);
    int counted = 0, allocating = 0;
    uint64_t allocations = 0;
    while (engine::Time::time() - go < kSettle + kCounted) {
        testalloc::Scope scope;
        engine.RunFrames(1);
        const uint64_t made = scope.allocations();
        const bool event = Marks(racers, after) != before;
        before.swap(after);
        if (event) continue;
        ++counted;
        if (made) {
            ++allocating;
            allocations += made;
            if (allocating <= 5)
                std::printf("  %.2f s after GO: %llu allocations\n", engine::Time::time() - go,
                            static_cast<unsigned long long>(made));
        }
    }
    EXPECT_GT(counted, static_cast<int>(kCounted / kFrameTime) / 2);
    EXPECT_LE(allocating, kFirstTimeFrames)
        << allocations << " allocations in " << allocating << " of " << counted << " frames";
}

class RaceAllocation : public ::testing::TestWithParam<RaceType> {};

TEST_P(RaceAllocation, RacingFramesAllocateNothingBetweenLapsAndFinishes) {
    testsupport::HeadlessRace race{kFrameTime};
    engine::Engine& engine = race.engine;
    content::RaceScene::Overrides overrides;
    overrides.raceType = GetParam();
    overrides.laps = 3;
    overrides.opponents = 7;
    overrides.seed = 7;
    ASSERT_TRUE(testsupport::LoadShippedRace(engine, "sunpeak_speedway", overrides));
    ASSERT_NE(Trelvik::Statistics::mee.get(), nullptr);
    ExpectQuietRacingFrames(engine, GetParam() == RaceType::TimeTrial || GetParam() == RaceType::Drift ? 1u : 8u);
}

std::string RaceTypeName(const ::testing::TestParamInfo<RaceType>& info) {
    return std::string(Trelvik::RaceManager::RaceTypeName(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryRaceType, RaceAllocation,
                         ::testing::Values(RaceType::Circuit, RaceType::LapKnockout, RaceType::TimeTrial,
                                           RaceType::SpeedTrap, RaceType::Checkpoints, RaceType::Elimination,
                                           RaceType::Drift),
                         RaceTypeName);

// Presses the first live button of each help panel and of the starting grid, as a player reading them would.
void PressThroughPanels() {
    auto press = [](const engine::Ref<engine::SceneObject>& panel) {
        if (!panel || !panel->activeInHierarchy()) return false;
        for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>())
            if (button->IsInteractable()) {
                button->onClick.Invoke();
                return true;
            }
        return false;
    };
    if (const Trelvik::Levelmanager* level = Trelvik::Levelmanager::mee.get())
        for (const engine::Ref<engine::SceneObject>* panel :
             {&level->MobileControlsHelp, &level->raceHelp, &level->checkPointHelp, &level->flagHelp,
              &level->ControlSettings})
            if (press(*panel)) return;
    const Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
    const Trelvik::RaceManager* manager = Trelvik::RaceManager::instance.get();
    if (!ui || !manager || press(ui->HelpPopups)) return;
    if (manager->_raceState == Trelvik::RaceManager::RaceState::StartingGrid) press(ui->startingGridPanel);
}

// A career level (its own race of four), loaded as its level button loads it.
class MissionAllocation : public ::testing::TestWithParam<int> {};

TEST_P(MissionAllocation, MissionFramesAllocateNothingBetweenCountsLapsAndFinishes) {
    testsupport::HeadlessRace race{kFrameTime};
    engine::Engine& engine = race.engine;
    const content::CareerLevel& level = content::LevelTable::Shipped()[static_cast<size_t>(GetParam() - 1)];
    content::RaceScene::RegisterCareer(engine.scenes(), 7u);
    engine::KeyValueStore::SetString(GameData::raceTypeKey, Trelvik::RaceManager::RaceTypeName(level.menu.raceType));
    engine::KeyValueStore::SetInt(GameData::lapsKey, level.menu.laps);
    engine::KeyValueStore::SetInt(GameData::opponentsKey, level.menu.aiCount);
    level.menu.WriteGameType();
    Trelvik::MenuManager::CurrentLevel = GetParam();
    Trelvik::MenuManager::CurrentLevelReward = level.menu.price;
    ASSERT_TRUE(engine.scenes().LoadSceneNow(level.menu.sceneName));
    engine.RunFrames(1);
    ASSERT_NE(Trelvik::TrackManager::_instance.get(), nullptr);
    const std::string gameType = engine::KeyValueStore::GetString(GameData::gameType);
    ASSERT_TRUE(gameType == GameData::checkPointType || gameType == GameData::flagType) << gameType;
    Trelvik::Autopilot pilot;
    ASSERT_TRUE(engine.RunUntil(
        [&pilot] {
            pilot.TakeWheel();
            PressThroughPanels();
            return Trelvik::RaceManager::instance && Trelvik::RaceManager::instance->raceStarted;
        },
        5000));
    ExpectQuietRacingFrames(engine, static_cast<size_t>(level.menu.aiCount) + 1);
}

// Level 6 collects checkpoints, level 10 carries the flag.
INSTANTIATE_TEST_SUITE_P(CollectingMissions, MissionAllocation, ::testing::Values(6, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 6 ? std::string("Checkpoints") : std::string("Flag");
                         });

}  // namespace
