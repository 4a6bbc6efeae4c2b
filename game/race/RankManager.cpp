#include "game/race/RankManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/race/DriftPointController.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace Trelvik {

namespace {

// Room for every racer a scene could hold; cut to the field at the first count.
constexpr size_t kInitialEntries = 100;
constexpr float kFirstRankWrite = 0.1f;
constexpr float kRankWriteInterval = 0.5f;
// Each position behind costs this much completion, so of two racers level on completion the one placed better
// before stays ahead.
constexpr float kRankTieBreak = -10000.0f;

// Banked drift points of a racer; none without a drift scorer.
float DriftPoints(const engine::SceneObject& racer) {
    const DriftPointController* scorer = racer.GetComponent<DriftPointController>();
    return scorer ? scorer->totalDriftPoints : 0.0f;
}

}  // namespace

RankManager::RankManager() {
    racerRanks.resize(kInitialEntries);
    RegisterInvokable("SetCarRank", &RankManager::SetCarRank);
}

void RankManager::Awake() {
    instance = this;
}

void RankManager::Start() {
    InvokeRepeating("SetCarRank", kFirstRankWrite, kRankWriteInterval);
}

void RankManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RankManager::RemapRefs(engine::RefRemap& remap) {
    for (Ranker& entry : racerRanks) remap(entry.racer);
    remap(racerStats);
    remap(knockedOut_);
}

void RankManager::Update() {
    Reorder();
}

void RankManager::Reorder() {
    const RaceManager* race = RaceManager::instance.get();
    FillTable();
    SortTable(race && race->_raceType == RaceManager::RaceType::SpeedTrap);
    FillKnockedOutRows();
}

int RankManager::LivePosition(const Statistics& racer) {
    Reorder();
    const size_t live = std::min(static_cast<size_t>(std::max(currentRacers, 0)), racerRanks.size());
    for (size_t i = 0; i < live; ++i)
        if (racerRanks[i].racer.get() == &racer.gameObject()) return static_cast<int>(i) + 1;
    return 0;
}

Statistics* RankManager::LastPlace() {
    Reorder();
    const int last = currentRacers - 1;
    if (last < 0 || last >= static_cast<int>(racerRanks.size())) return nullptr;
    const engine::SceneObject* racer = racerRanks[static_cast<size_t>(last)].racer.get();
    return racer ? racer->GetComponent<Statistics>() : nullptr;
}

void RankManager::FillKnockedOutRows() {
    // Behind everyone still racing, each knocked-out racer in the place it dropped out from: the last one out is
    // the best of them. Never sorted in with the others, whatever completion they had when they went.
    size_t row = static_cast<size_t>(std::max(currentRacers, 0));
    for (auto it = knockedOut_.rbegin(); it != knockedOut_.rend() && row < racerRanks.size(); ++it) {
        const ProgressTracker* tracker = it->get();
        if (!tracker) continue;
        Ranker& entry = racerRanks[row++];
        const Statistics* stats = tracker->_statistics.get();
        entry.racer = tracker->gameObject();
        entry.raceCompletion = tracker->raceCompletion;
        entry.speedRecord = stats ? stats->speedRecord : 0.0f;
    }
}

void RankManager::FillTable() {
    const size_t live = std::min(static_cast<size_t>(std::max(currentRacers, 0)), racerRanks.size());
    for (size_t i = 0; i < live && i < racerStats.size(); ++i) {
        const ProgressTracker* tracker = racerStats[i].get();
        if (!tracker) continue;
        Ranker& entry = racerRanks[i];
        const Statistics* stats = tracker->_statistics.get();
        entry.racer = tracker->gameObject();
        entry.raceCompletion = tracker->raceCompletion + static_cast<float>(stats ? stats->rank : 0) / kRankTieBreak;
        entry.speedRecord = stats ? stats->speedRecord : 0.0f;
    }
}

void RankManager::SortTable(bool bySpeedRecord) {
    // Only the racers still in the race are ordered: rows left behind by knocked-out racers must never push a
    // racer out of the positions that are read. An insertion sort, best first: the field is small, nothing is
    // allocated, and level racers keep the order they were counted in, so the table is the same on every run.
    const size_t live = std::min(static_cast<size_t>(std::max(currentRacers, 0)), racerRanks.size());
    for (size_t i = 1; i < live; ++i) {
        Ranker moving = racerRanks[i];
        size_t j = i;
        while (j > 0 && Ranker::Compare(racerRanks[j - 1], moving, bySpeedRecord) < 0) {
            racerRanks[j] = racerRanks[j - 1];
            --j;
        }
        racerRanks[j] = moving;
    }
}

void RankManager::SetCarRank() {
    const RaceManager* race = RaceManager::instance.get();
    const bool drift = race && race->_raceType == RaceManager::RaceType::Drift;
    const size_t live = std::min(static_cast<size_t>(std::max(currentRacers, 0)), racerRanks.size());
    for (size_t i = 0; i < live; ++i) {
        engine::SceneObject* racer = racerRanks[i].racer.get();
        Statistics* stats = racer ? racer->GetComponent<Statistics>() : nullptr;
        if (!stats) continue;
        // In a drift race the position is the medal.
        stats->rank = drift ? DriftMedal(DriftPoints(*racer), race->goldDriftPoints, race->silverDriftPoints,
                                         race->bronzeDriftPoints)
                            : static_cast<int>(i) + 1;
    }
}

int RankManager::DriftMedal(float points, float gold, float silver, float bronze) {
    if (points >= gold) return 1;
    if (points >= silver) return 2;
    if (points >= bronze) return 3;
    return 4;
}

void RankManager::RefreshRacerCount() {
    const std::vector<Statistics*> racers = engine::FindObjectsOfType<Statistics>();
    totalRacers = static_cast<int>(racers.size());
    engine::Log::Info("totalRacers " + std::to_string(totalRacers));

    const RaceManager* race = RaceManager::instance.get();
    const bool drift = race && race->_raceType == RaceManager::RaceType::Drift;
    std::erase_if(racerStats, [](const engine::Ref<ProgressTracker>& t) { return !t; });
    bool droppedOut = false;
    for (Statistics* racer : racers) {
        ProgressTracker* tracker = racer->GetComponent<ProgressTracker>();
        if (!tracker) continue;
        const auto listed = std::find(racerStats.begin(), racerStats.end(), engine::Ref<ProgressTracker>(tracker));
        if (racer->knockedOut) {
            if (listed != racerStats.end()) {
                // Its final position is the last of those still in the race as it drops out: the first out is
                // last of the whole field, the next one ahead of it, and so on. In a drift race the position is
                // the medal and stays.
                if (!drift) racer->rank = static_cast<int>(racerStats.size());
                racerStats.erase(listed);
                knockedOut_.emplace_back(tracker);
                droppedOut = true;
            }
        } else if (listed == racerStats.end()) {
            racerStats.emplace_back(tracker);
        }
    }
    currentRacers = static_cast<int>(racerStats.size());
    // One row per racer; a racer that is still listed but no longer found (its car put away) keeps its row too.
    racerRanks.resize(std::max(static_cast<size_t>(totalRacers), racerStats.size() + knockedOut_.size()));
    // The racers left close up behind the leader at once, so no two racers ever share a place after a drop-out.
    if (droppedOut) {
        Reorder();
        SetCarRank();
    }
}

}  // namespace Trelvik
