#pragma once
// DriftPointController: scores the player's drifts in a drift race.
//
// Every frame of the race the car's own verdict that its tail is sliding (written by Car_Controller) turns into
// points: 500 a second while the car slides faster than 10 mph and not the wrong way. The longer one drift lasts
// the higher its multiplier climbs (one step every 5 s, up to x10). A drift is banked once the car has gone 3 s
// without sliding (a slide within those 3 s carries the same drift on), or when the racer finishes; a hit of
// 5 m/s or more before then loses it. Sliding on a penalty surface neither scores nor counts towards banking.
// The race display, the results and the ranking read the totals.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class RigidBody;
}

namespace Trelvik {

class Car_Controller;
class Statistics;

class DriftPointController : public engine::Behaviour {
    BR_COMPONENT(DriftPointController)
public:
    static constexpr float kPointsPerSecond = 500.0f;
    static constexpr float kMilesPerHour = 2.237f;  // per metre a second
    static constexpr float kCrashSpeed = 5.0f;      // relative speed of a hit that loses the drift, m/s
    static constexpr float kCrashCooldown = 1.0f;   // seconds after a hit in which further hits are ignored

    engine::Ref<Statistics> stats;
    engine::Ref<Car_Controller> controller;
    engine::Ref<engine::RigidBody> rigid;

    // Written every frame by the car: its rear wheels are sliding sideways.
    bool drifting = false;

    float minDriftSpeed = 10.0f;    // miles per hour, whatever unit the car shows
    float driftSuccessTime = 3.0f;  // seconds without sliding that bank a drift
    float multiplyRate = 5.0f;      // seconds of sliding per multiplier step
    int maxMultiply = 10;

    // The scores the race display and the results read.
    int driftMultiplier = 1;           // of the drift in progress
    float lastMultiply = 5.0f;         // drift time at which the next multiplier step is due
    float totalDriftPoints = 0.0f;     // banked points of the race
    float currentDriftPoints = 0.0f;   // unmultiplied points of the drift in progress
    float currentDriftTime = 0.0f;     // seconds of the drift in progress
    float bestDrift = 0.0f;            // highest banked drift score
    float longestDrift = 0.0f;         // longest banked drift, seconds
    float driftSuccessCounter = 0.0f;  // seconds since sliding last counted
    float lastcrash = 0.0f;            // game time before which further hits are ignored
    bool countedLastDrift = true;      // the drift in progress has been banked (or there is none)
    bool countedFinalDrift = false;    // the drift in progress at the finish has been banked

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Banks the drift in progress: "+ points" in blue on the drift status line.
    void SuccessfulDrift();
    // Loses the drift in progress: "Drift Failed!" in red.
    void FailedDrift();
    // The racer has finished: the drift in progress is banked, once.
    void BankFinalDrift();

private:
    // Whether the car slides in a way that scores this frame.
    bool CountsAsDrifting() const;
    void ResetDrift();
    void ShowStatus(std::string text, float r, float g, float b);
};

}  // namespace Trelvik
