/*
 * Watches a running race frame by frame and turns changes in its state into timed events, which
 * are later merged into a JSON report. Observe is called each frame after the watcher's own pass;
 * it computes one race-relative time and hands it to the racer, display and ghost steps in that
 * order. Each step compares the live objects with what it remembered from the previous read and
 * records only the difference. AddTo changes nothing in the journal: it fills in the racer and
 * knock-out entries the watcher's report already holds and adds the messages, fail screen, ghosts
 * and checkpoint settings.
 */
#include "content/RaceJournal.h"

#include <cmath>

#include "content/RaceWatcher.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/presentation/RaceUI.h"
#include "game/race/Checkpoint.h"
#include "game/race/DriftPointController.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/Statistics.h"

namespace content {

using Json = nlohmann::ordered_json;
using Trelvik::RaceManager;
using Trelvik::Statistics;

namespace {

// A missing label reads the same as an empty one. The fallback string is static because a
// reference to it is returned.
const std::string& TextOf(const engine::Ref<engine::Text>& label) {
    static const std::string none;
    const engine::Text* text = label.get();
    return text ? text->text() : none;
}

// Every checkpoint of one type below the race's checkpoint container, in route order, switched off ones too.
std::vector<const Trelvik::Checkpoint*> CheckpointsOfType(const RaceManager& race,
                                                          Trelvik::Checkpoint::CheckpointType type) {
    std::vector<const Trelvik::Checkpoint*> out;
    // Without a container the list is empty, which AddTo reports as an empty array and a count of
    // 0.
    const engine::Transform* container = race.checkpointContainer.get();
    if (!container) return out;
    for (const Trelvik::Checkpoint* cp : container->gameObject().GetComponentsInChildren<Trelvik::Checkpoint>(true))
        if (cp->checkpointType == type) out.push_back(cp);
    return out;
}

// The caller names the value field, so one struct serves both time checkpoints and speed traps.
// Starting from Json::array() makes an empty list come out as [] and not null.
Json Passages(const std::vector<RaceJournal::Passage>& passages, const char* valueKey) {
    Json out = Json::array();
    for (const RaceJournal::Passage& p : passages) {
        Json item;
        item["time"] = p.time;
        item["lap"] = p.lap;
        item["index"] = p.index;
        item[valueKey] = p.value;
        item["clock"] = p.clock;
        out.push_back(item);
    }
    return out;
}

Json Messages(const std::vector<RaceJournal::Message>& messages) {
    Json out = Json::array();
    for (const RaceJournal::Message& m : messages) {
        Json item;
        item["time"] = m.time;
        item["text"] = m.text;
        out.push_back(item);
    }
    return out;
}

}  // namespace

void RaceJournal::Observe(const RaceWatcher& watcher) {
    if (!watcher.sawRace() || !RaceManager::instance) return;
    const double now = engine::Time::time() - watcher.raceStartTime();
    // The watcher settles on its racers once the race runs; until then follow its list.
    const std::vector<RaceWatcher::Racer>& seen = watcher.racers();
    // Racers are compared by their Statistics object and position, so a reordered list counts as a
    // different one.
    bool same = seen.size() == racers_.size();
    for (size_t i = 0; same && i < seen.size(); ++i) same = seen[i].stats.get() == racers_[i].stats.get();
    if (!same) {
        // Rebuilding drops the laps and passages gathered so far per racer; knock-outs, messages
        // and ghosts are kept.
        racers_.clear();
        racers_.reserve(seen.size());
        for (const RaceWatcher::Racer& w : seen) {
            Racer& r = racers_.emplace_back();
            r.stats = w.stats;
            r.lapEnds.reserve(16);
        }
    }
    // Racers must come before the ghost: ObserveGhost finds the lap that raised it by looking for
    // a lap end stamped with this same time.
    for (Racer& racer : racers_) ObserveRacer(racer, now);
    ObserveDisplay(now);
    ObserveGhost(now);
}

void RaceJournal::ObserveRacer(Racer& r, double now) {
    const Statistics* stats = r.stats.get();
    if (!stats) return;
    // Lap 0 means not read yet: the racer's current lap is taken over without recording a lap end.
    if (r.lap == 0) r.lap = stats->lap;
    const bool newLap = stats->lap > r.lap;
    // If the lap count jumps between two reads, each lap skipped gets its own entry with the same
    // time: going from 2 to 4 adds two.
    if (newLap) {
        // The clock's reading at the line: the lap's time, or in a count-down race the time left.
        for (int lap = r.lap; lap < stats->lap; ++lap) r.lapEnds.push_back(now);
        const float lapTime = stats->prevLapCounter;
        // The race's best lap as the racer keeps it: the first lap, then only a faster one.
        if (r.bestLap == 0 || lapTime < r.bestLapTime) {
            // The counter has already moved on, so the lap just completed is one less: on reaching
            // lap 3, lap 2 is stored. An equal time keeps the earlier lap.
            r.bestLap = stats->lap - 1;
            r.bestLapTime = lapTime;
        }
        r.lap = stats->lap;
    }

    // Checkpoint flags start again at each lap; a flag newly set is a checkpoint passed, and it counts unless
    // the racer's race was already over.
    if (r.passed.size() != stats->passedcheckpoints.size()) r.passed.assign(stats->passedcheckpoints.size(), false);
    // Without this, a checkpoint passed last lap would still look passed and its next passage
    // would be missed.
    if (newLap) r.passed.assign(r.passed.size(), false);
    const RaceManager* race = RaceManager::instance.get();
    const bool speedTrap = race && race->_raceType == RaceManager::RaceType::SpeedTrap;
    for (size_t i = 0; i < r.passed.size(); ++i) {
        if (r.passed[i] || !stats->passedcheckpoints[i]) continue;
        // Marked before the checks below, so a flag that leads to no record is not looked at again
        // this lap.
        r.passed[i] = true;
        // This is the state from the previous read, so a checkpoint passed in the very frame the
        // racer finishes still counts.
        if (r.out) continue;
        const engine::Transform* volume = i < stats->checkpoints.size() ? stats->checkpoints[i].get() : nullptr;
        const Trelvik::Checkpoint* cp = volume ? volume->gameObject().GetComponent<Trelvik::Checkpoint>() : nullptr;
        if (!cp) continue;
        Passage p;
        p.time = now;
        p.lap = stats->lap;
        p.index = static_cast<int>(i);
        p.clock = stats->lapTimeCounter;
        // Time checkpoints are recorded in every race type; any other checkpoint is recorded only
        // in a speed trap race.
        if (cp->checkpointType == Trelvik::Checkpoint::CheckpointType::TimeCheckpoint) {
            p.value = cp->timeToAdd;
            r.checkpoints.push_back(p);
        } else if (speedTrap) {
            // The trap adds the speed it reads to the racer's total.
            p.value = stats->speedRecord - r.speedRecord;
            r.speedTraps.push_back(p);
        }
    }

    // The remembered flag is never cleared here, so a racer is logged as knocked out once.
    if (!r.knockedOut && stats->knockedOut) {
        r.knockedOut = true;
        ObserveKnockout(r, now);
    }
    r.out = stats->finishedRace || stats->knockedOut;
    // Updated after the checkpoint loop, which needs the old total: 300 before and 480 now gives a
    // trap speed of 180.
    r.speedRecord = stats->speedRecord;
}

void RaceJournal::ObserveKnockout(const Racer& r, double now) {
    // ObserveRacer has already returned if the statistics are gone, so the reference is valid
    // here.
    const Statistics& stats = *r.stats.get();
    const RaceManager* race = RaceManager::instance.get();
    Knockout& k = knockouts_.emplace_back();
    k.name = stats.racerDetails.racerName;
    k.time = now;
    // A racer named as the cause means a lap end did it. That racer's counter is already on the
    // next lap, so lap 4 is stored as 3. With no such racer, the race type decides which clock is
    // named.
    if (const Statistics* by = stats.knockedOutBy.get()) {
        k.trigger = "lap end";
        k.by = by->racerDetails.racerName;
        k.byLap = by->lap - 1;
    } else {
        k.trigger = race && race->_raceType == RaceManager::RaceType::Elimination ? "elimination clock" : "race clock";
    }
    // Rows keep the rank table's order; those without a racer or statistics are skipped.
    if (const Trelvik::RankManager* ranks = Trelvik::RankManager::instance.get())
        for (const Trelvik::Ranker& row : ranks->racerRanks) {
            const engine::SceneObject* racer = row.racer.get();
            const Statistics* s = racer ? racer->GetComponent<Statistics>() : nullptr;
            if (!s) continue;
            k.standings.push_back({s->racerDetails.racerName, s->rank, s->knockedOut});
        }
}

void RaceJournal::ObserveDisplay(double now) {
    const Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
    if (!ui) return;
    // Each message as it comes up on the message line; a message line cleared and filled again with the same
    // text is a second showing.
    if (const std::string& shown = TextOf(ui->racingUI.raceInfo); shown != message_) {
        // The empty text is remembered but not logged, which is how a cleared and refilled line is
        // noticed.
        message_ = shown;
        if (!shown.empty()) messages_.push_back({now, shown});
    }
    if (const std::string& shown = TextOf(ui->racingUI.finishedText); shown != finishedText_) {
        finishedText_ = shown;
        if (!shown.empty()) finishedTexts_.push_back({now, shown});
    }
    // The fail screen as the player reads it while its panel is up.
    const engine::SceneObject* failPanel = ui->failRacePanel.get();
    // While the panel is hidden, the last title and reason seen are kept for the report.
    if (!failPanel || !failPanel->activeInHierarchy()) return;
    const std::string& title = TextOf(ui->failTitle);
    const std::string& reason = TextOf(ui->failReason);
    if (!failSeen_ || title != failTitle_ || reason != failReason_) {
        // The time stays that of the first showing, even if the text changes later.
        if (!failSeen_) failTime_ = now;
        failSeen_ = true;
        failTitle_ = title;
        failReason_ = reason;
    }
}

void RaceJournal::ObserveGhost(double now) {
    const RaceManager* race = RaceManager::instance.get();
    const engine::SceneObject* ghost = race ? race->activeGhostCar.get() : nullptr;
    // The id of the last ghost logged is kept, so the same ghost on later frames adds nothing.
    if (!ghost || ghost->id() == ghostId_) return;
    ghostId_ = ghost->id();
    Ghost& g = ghosts_.emplace_back();
    g.time = now;
    // A ghost comes up at the end of a lap of a racer carrying a lap recorder: it drives that racer's best lap.
    for (const Racer& r : racers_) {
        const Statistics* stats = r.stats.get();
        // Exact comparison works because both times are the same value from one Observe call.
        if (!stats || r.lapEnds.empty() || r.lapEnds.back() != now) continue;
        g.racer = stats->racerDetails.racerName;
        g.lap = r.bestLap;
        g.lapTime = r.bestLapTime;
        // A matching player ends the search; otherwise a later match overwrites an earlier one.
        // With no match the name stays empty and the lap 0.
        if (stats->CompareTag("Player")) break;
    }
}

void RaceJournal::AddTo(Json& report) const {
    Json& racers = report["racers"];
    // Entries are paired by position, up to the shorter of the two lists.
    for (size_t i = 0; i < racers_.size() && i < racers.size(); ++i) {
        const Racer& r = racers_[i];
        Json& j = racers[i];
        j["lapEnds"] = r.lapEnds;
        j["checkpoints"] = Passages(r.checkpoints, "timeAdded");
        j["speedTraps"] = Passages(r.speedTraps, "speed");
        const Statistics* stats = r.stats.get();
        j["speedRecord"] = stats ? Json(stats->speedRecord) : Json();
        const Trelvik::DriftPointController* drift =
            stats ? stats->GetComponent<Trelvik::DriftPointController>() : nullptr;
        // Null marks a racer without a drift controller, as distinct from one who scored 0.
        j["totalDriftPoints"] = drift ? Json(drift->totalDriftPoints) : Json();
        j["bestDrift"] = drift ? Json(drift->bestDrift) : Json();
        j["longestDrift"] = drift ? Json(drift->longestDrift) : Json();
    }

    Json& knockouts = report["knockouts"];
    for (Json& entry : knockouts)
        for (const Knockout& k : knockouts_) {
            // Times match within a millionth of a second: 12.5 and 12.5000004 are the same
            // knock-out. The defaults stand in for absent fields.
            if (entry.value("name", std::string()) != k.name || std::fabs(entry.value("time", -1.0) - k.time) > 1e-6)
                continue;
            entry["trigger"] = k.trigger;
            // Both fields are null when a clock caused the knock-out.
            entry["by"] = k.by.empty() ? Json() : Json(k.by);
            entry["byLap"] = k.by.empty() ? Json() : Json(k.byLap);
            Json standings = Json::array();
            for (const Standing& s : k.standings) {
                Json item;
                item["rank"] = s.rank;
                item["name"] = s.name;
                item["out"] = s.out;
                standings.push_back(item);
            }
            entry["standings"] = standings;
            break;
        }

    report["messages"] = Messages(messages_);
    report["finishedTexts"] = Messages(finishedTexts_);
    // Stays null if the fail screen was never seen, so the key is present either way.
    Json fail;
    if (failSeen_) {
        fail["time"] = failTime_;
        fail["title"] = failTitle_;
        fail["reason"] = failReason_;
    }
    report["failScreen"] = fail;

    Json ghosts = Json::array();
    for (const Ghost& g : ghosts_) {
        Json item;
        item["time"] = g.time;
        item["racer"] = g.racer;
        item["replaysLap"] = g.lap;
        item["lapTime"] = g.lapTime;
        ghosts.push_back(item);
    }
    report["ghosts"] = ghosts;

    if (const RaceManager* race = RaceManager::instance.get()) {
        Json clock;
        clock["startTime"] = race->initialCheckpointTime;
        Json times = Json::array();
        for (const Trelvik::Checkpoint* cp :
             CheckpointsOfType(*race, Trelvik::Checkpoint::CheckpointType::TimeCheckpoint))
            times.push_back(cp->timeToAdd);
        clock["checkpointTimes"] = times;
        report["settings"]["checkpointClock"] = clock;
        // Counted by checkpoint type alone, so this can be above zero in a race whose racers have
        // no trap passages recorded.
        report["settings"]["speedTraps"] =
            CheckpointsOfType(*race, Trelvik::Checkpoint::CheckpointType::Speedtrap).size();
    }
}

}  // namespace content
