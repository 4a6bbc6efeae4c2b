#pragma once
// RankManager: the race's position table. Every frame it orders the racers still in the race by completion (by
// speed-trap total in a speed-trap race); twice a second it writes each racer's position (in a drift race, its
// medal).
#include <vector>

#include "engine/core/Component.h"
#include "game/race/Ranker.h"

namespace Trelvik {

class ProgressTracker;
class Statistics;

class RankManager : public engine::Behaviour {
    BR_COMPONENT(RankManager)
public:
    RankManager();

    // The position table, first to last in entries 0 .. currentRacers - 1; below them the racers knocked out,
    // the last one out first. Each knocked-out racer keeps the position it dropped out from as its final one.
    std::vector<Ranker> racerRanks;
    // Racers still in the race, in the order they were first counted.
    std::vector<engine::Ref<ProgressTracker>> racerStats;
    // Racers found at the last count, and those still in the race.
    int totalRacers = 0;
    int currentRacers = 0;

    static inline engine::Ref<RankManager> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Recounts the racers in the scene; called after spawning and after each knockout.
    void RefreshRacerCount();
    // Writes each racer's position from the table.
    void SetCarRank();
    // Orders the table from the racers as they are at this moment; runs every frame, and whenever a race rule
    // needs the order between two frames.
    void Reorder();
    // A racer's place among those still in the race as it is at this moment, 1 = leading: what the race rules
    // decide by (the written rank can be half a second old). 0 for a racer that is not in the race.
    int LivePosition(const Statistics& racer);
    // The racer in last place among those still in the race, at this moment; null when there is none.
    Statistics* LastPlace();
    // Racers that have dropped out so far.
    int KnockedOutCount() const { return static_cast<int>(knockedOut_.size()); }

    // The medal a drift race awards for points: 1 gold, 2 silver, 3 bronze, 4 none.
    static int DriftMedal(float points, float gold, float silver, float bronze);

private:
    void FillTable();
    void FillKnockedOutRows();
    void SortTable(bool bySpeedRecord);

    // Racers that left the race, in the order they went.
    std::vector<engine::Ref<ProgressTracker>> knockedOut_;
};

}  // namespace Trelvik
