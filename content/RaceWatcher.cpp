/*
 * Polls the running race and turns every difference since the last look into events and racer
 * records. Observe notes state and countdown changes, refreshes the racer list until the race is
 * under way, then passes each racer to ObserveRacer, which compares it with its stored record. A
 * change is stamped with the time of the look that notices it, counted from the first look that
 * found a race manager, so gaps between calls delay the stamps. RacerHash stands apart: it reads
 * the scene directly and uses none of the watcher's state.
 */
#include "content/RaceWatcher.h"

#include <array>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/presentation/RaceUI.h"
#include "game/race/Statistics.h"

namespace content {

using Trelvik::RaceManager;

namespace {

// Indexed by the numeric value of RaceState, so the order here must follow the enum.
constexpr std::array<std::string_view, 6> kStateNames = {"StartingGrid", "Racing",     "Paused",
                                                         "Complete",     "KnockedOut", "Replay"};

constexpr uint64_t kFnvOffset = 1469598103934665603ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

void Mix(uint64_t& hash, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= kFnvPrime;
    }
}

void MixFloats(uint64_t& hash, const float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &values[i], sizeof bits);
        Mix(hash, &bits, sizeof bits);
    }
}

}  // namespace

void RaceWatcher::Observe() {
    const RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    const double now = engine::Time::time();
    // Taking over the state here keeps the comparison below quiet on this call, so the opening
    // state is recorded once, at time 0.
    if (!sawRace_) {
        sawRace_ = true;
        raceStart_ = now;
        state_ = race->_raceState;
        events_.push_back({Event::Kind::State, std::string(RaceStateName(state_)), 0.0});
    }
    if (race->_raceState != state_) {
        state_ = race->_raceState;
        events_.push_back({Event::Kind::State, std::string(RaceStateName(state_)), now - raceStart_});
    }
    const Trelvik::RaceUI* display = Trelvik::RaceUI::instance.get();
    const engine::Text* label = display ? display->racingUI.countdown.get() : nullptr;
    // countdown_ starts empty, so a label that is blank at first gives no event, while clearing a
    // shown text does.
    if (label && label->text() != countdown_) {
        countdown_ = label->text();
        events_.push_back({Event::Kind::Countdown, countdown_, now - raceStart_});
        if (goTime_ < 0 && countdown_ == "GO!") goTime_ = now - raceStart_;
    }
    // The racers are on the grid from the race manager's first frame; once the race runs the list stays.
    if (!racersFound_) {
        FindRacers();
        racersFound_ = race->raceStarted && !racers_.empty();
    }
    for (Racer& racer : racers_) ObserveRacer(racer, *race, now - raceStart_);
}

void RaceWatcher::FindRacers() {
    const std::vector<Trelvik::Statistics*> found = engine::FindObjectsOfType<Trelvik::Statistics>();
    // The same count keeps the records as they are. Any other count rebuilds the list and drops
    // laps, finishes and respawns gathered so far, which is why Observe stops calling this once
    // the race has started with racers.
    if (found.size() == racers_.size()) return;
    racers_.clear();
    racers_.reserve(found.size());
    for (Trelvik::Statistics* stats : found) {
        Racer& r = racers_.emplace_back();
        r.stats = stats;
        r.player = stats->CompareTag("Player");
        r.lap = stats->lap;
        r.lastPosition = stats->transform().position();
        r.lapTimes.reserve(16);
    }
}

void RaceWatcher::ObserveRacer(Racer& r, const RaceManager& race, double now) {
    const Trelvik::Statistics* stats = r.stats.get();
    if (!stats) return;
    // Names are given when the racers are set up, after spawning.
    if (r.name != stats->racerDetails.racerName) r.name = stats->racerDetails.racerName;
    if (r.vehicle != stats->racerDetails.vehicleName) r.vehicle = stats->racerDetails.vehicleName;
    if (stats->lap > r.lap) {
        // Going from lap 0 to 1 only opens the first lap and stores no time; going from 1 to 2
        // stores the lap just ended.
        if (r.lap >= 1) r.lapTimes.push_back(stats->prevLapCounter);
        r.lap = stats->lap;
    }
    if (!r.finished && stats->finishedRace) {
        r.finished = true;
        r.finishTime = now;
    }
    if (!r.knockedOut && stats->knockedOut) {
        r.knockedOut = true;
        r.knockoutTime = now;
        r.knockoutReason = r.player && !race.reason.empty() ? race.reason : std::string(KnockoutReason(race._raceType));
    }
    r.totalTime = stats->totalTimeCounter;  // the race clock stops by itself at the finish
    r.rank = stats->rank;
    const engine::Vector3 position = stats->transform().position();
    const engine::Vector3 moved = position - r.lastPosition;
    // Squared lengths avoid a root: a move of (6, 0, 6) gives 72, above 64, and counts; (5, 0, 5)
    // gives 50 and does not. The limit assumes a look every frame: at 50 m/s, looks 0.2 s apart
    // would already be 10 m apart.
    if (race.raceStarted && moved.x * moved.x + moved.y * moved.y + moved.z * moved.z > kRespawnJump * kRespawnJump)
        ++r.respawns;
    // Kept up to date before the start too, so being placed on the grid is not counted as a
    // respawn later.
    r.lastPosition = position;
}

std::string_view RaceWatcher::KnockoutReason(RaceManager::RaceType type) {
    switch (type) {
        case RaceManager::RaceType::LapKnockout:
            return "knocked out";
        case RaceManager::RaceType::Elimination:
            return "eliminated";
        default:
            return "timed out";
    }
}

std::string_view RaceWatcher::RaceStateName(RaceManager::RaceState state) {
    const auto index = static_cast<size_t>(state);
    // A negative state becomes a huge index in the cast, so this one test catches both ends.
    return index < kStateNames.size() ? kStateNames[index] : std::string_view("?");
}

uint64_t RaceWatcher::RacerHash() {
    uint64_t hash = kFnvOffset;
    for (const Trelvik::Statistics* racer : engine::FindObjectsOfType<Trelvik::Statistics>()) {
        const engine::Transform& pose = racer->transform();
        const std::string& name = racer->gameObject().name();
        Mix(hash, name.data(), name.size());
        const engine::Vector3 p = pose.position();
        const engine::Quaternion q = pose.rotation();
        const float values[] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        MixFloats(hash, values, std::size(values));
    }
    return hash;
}

}  // namespace content
