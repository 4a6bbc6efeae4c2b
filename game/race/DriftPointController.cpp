/*
 * Runs each drift from its first slide to being banked or lost. Update gathers points and time
 * while CountsAsDrifting holds, then lets driftSuccessCounter run before handing the drift to
 * SuccessfulDrift; OnCollisionEnter can send it to FailedDrift first. Both ways out go through
 * ResetDrift, so points, time and multiplier start afresh together. countedLastDrift is false
 * while a drift still waits for its outcome.
 */
#include "game/race/DriftPointController.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Color.h"
#include "engine/ui/TextFormat.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

using engine::Vec;

void DriftPointController::Start() {
    controller = GetComponent<Car_Controller>();
    stats = GetComponent<Statistics>();
    rigid = GetComponent<engine::RigidBody>();
    countedLastDrift = true;
    driftMultiplier = 1;
    lastMultiply = multiplyRate;
}

bool DriftPointController::CountsAsDrifting() const {
    if (!drifting) return false;
    const engine::RigidBody* body = rigid.get();
    // The body's speed is in metres a second, so the default limit of 10 mph is about 4.47 m/s;
    // exactly at the limit does not count.
    if (!body || Vec::Magnitude(body->velocity()) * kMilesPerHour <= minDriftSpeed) return false;
    const Statistics* racer = stats.get();
    return !(racer && racer->goingWrongway);
}

void DriftPointController::Update() {
    const RaceManager* race = RaceManager::instance.get();
    if (!race || race->_raceState != RaceManager::RaceState::Racing) return;
    const Statistics* racer = stats.get();
    // The finish ends the scoring: the drift in progress is banked once and nothing counts after it, so the medal
    // the race was decided on stays the medal the results show.
    if (racer && racer->finishedRace) {
        BankFinalDrift();
        return;
    }
    const float t = engine::Time::deltaTime();
    if (CountsAsDrifting()) {
        const Car_Controller* car = controller.get();
        // Leaves before either counter moves, so the drift is frozen: it earns nothing, but its
        // grace time does not run down either.
        if (car && car->onPenaltySurface) return;
        countedLastDrift = false;
        currentDriftPoints += kPointsPerSecond * t;
        currentDriftTime += t;
        driftSuccessCounter = 0.0f;
        // lastMultiply moves on with each step, so at the default rate x2 comes just after 5 s, x3
        // after 10 s and x10 after 45 s of sliding.
        if (driftMultiplier < maxMultiply && currentDriftTime > lastMultiply) {
            ++driftMultiplier;
            lastMultiply += multiplyRate;
        }
    } else if (driftSuccessCounter < driftSuccessTime) {
        driftSuccessCounter += t;
    } else if (!countedLastDrift) {
        countedLastDrift = true;
        SuccessfulDrift();
    }
}

void DriftPointController::BankFinalDrift() {
    // Update calls this every frame after the finish; the flag and the reset points keep the drift
    // from being banked twice.
    if (countedFinalDrift || currentDriftPoints <= 0.0f) return;
    countedFinalDrift = true;
    countedLastDrift = true;
    SuccessfulDrift();
}

void DriftPointController::SuccessfulDrift() {
    // A failed drift leaves countedLastDrift false, so Update still calls this once when the grace
    // time ends; with no points left, the scores and status line stay untouched.
    if (currentDriftPoints <= 0.0f) return;
    longestDrift = std::max(longestDrift, currentDriftTime);
    const float score = currentDriftPoints * static_cast<float>(driftMultiplier);
    bestDrift = std::max(bestDrift, score);
    ShowStatus("+ " + engine::TextFormat::N0(score), 0.0f, 0.0f, 1.0f);
    // The fraction is dropped before multiplying: 1234.7 points at x3 add 3702 to the total, while
    // bestDrift compares 3704.1. The reset must come last, as the lines above read what it clears.
    totalDriftPoints += std::trunc(currentDriftPoints) * static_cast<float>(driftMultiplier);
    ResetDrift();
}

void DriftPointController::FailedDrift() {
    ShowStatus("Drift Failed!", 1.0f, 0.0f, 0.0f);
    ResetDrift();
}

void DriftPointController::ResetDrift() {
    driftMultiplier = 1;
    currentDriftPoints = 0.0f;
    currentDriftTime = 0.0f;
    lastMultiply = multiplyRate;
}

void DriftPointController::ShowStatus(std::string text, float r, float g, float b) {
    if (RaceUI* ui = RaceUI::instance.get()) StartRoutine(ui->ShowDriftRaceInfo(std::move(text), {r, g, b, 1.0f}));
}

void DriftPointController::OnCollisionEnter(const engine::Collision& collision) {
    const float now = static_cast<float>(engine::Time::time());
    if (now <= lastcrash) return;
    // Each hit that gets past the check starts the cooldown, whatever its strength and whether or
    // not a drift is running.
    lastcrash = now + kCrashCooldown;
    if (currentDriftTime > 0.0f && Vec::Magnitude(collision.relativeVelocity) >= kCrashSpeed) FailedDrift();
}

void DriftPointController::RemapRefs(engine::RefRemap& remap) {
    remap(stats);
    remap(controller);
    remap(rigid);
}

}  // namespace Trelvik
