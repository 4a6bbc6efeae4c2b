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
    if (label && label->text() != countdown_) {
        countdown_ = label->text();
        events_.push_back({Event::Kind::Countdown, countdown_, now - raceStart_});
    }
}

std::string_view RaceWatcher::RaceStateName(RaceManager::RaceState state) {
    const auto index = static_cast<size_t>(state);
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
