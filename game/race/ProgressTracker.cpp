#include "game/race/ProgressTracker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/race/WaypointCircuit.h"

namespace Trelvik {

namespace {

constexpr const char* kTargetName = "pt";
constexpr const char* kTargetSuffix = " Progress Tracker";
// Progress falls back once the progress point is this far ahead of the racer along the route.
constexpr float kMaxLead = 5.0f;
constexpr float kCreepFraction = 0.5f;
// The most a racer that has not finished can have done, percent.
constexpr float kUnfinishedMost = 99.99f;

}  // namespace

void ProgressTracker::Awake() {
    // Every racer gets a look-ahead point of its own, also a copy of a racer that already had one.
    target = engine::CreateObject(kTargetName).transform();
    circuit = engine::FindObjectOfType<WaypointCircuit>();
    _statistics = GetComponent<Statistics>();
    if (!_statistics) _statistics = GetComponentInParent<Statistics>();
    if (Statistics* stats = _statistics.get()) stats->target = target;
}

void ProgressTracker::Start() {
    // Speed is measured from here on: the first frame must not see the whole way from the origin.
    lastPosition = transform().position();
    if (engine::Transform* point = target.get())
        if (const Statistics* stats = _statistics.get())
            point->gameObject().SetName(stats->racerDetails.racerName + kTargetSuffix);
}

void ProgressTracker::Update() {
    const RaceManager* race = RaceManager::instance.get();
    WaypointCircuit* route = circuit.get();
    if (!race || !route) return;
    const engine::Vector3 position = transform().position();
    MeasureSpeed(position, engine::Time::deltaTime());
    PlaceTarget(*route);
    CreepAfterRacer(*route, position);
    lastPosition = position;
    UpdateRaceCompletion(*route);
}

void ProgressTracker::OnDestroy() {
    if (engine::Transform* point = target.get()) engine::Destroy(point->gameObject());
}

void ProgressTracker::RemapRefs(engine::RefRemap& remap) {
    remap(circuit);
    remap(target);
    remap(_statistics);
}

void ProgressTracker::MeasureSpeed(const engine::Vector3& position, float deltaTime) {
    if (deltaTime <= 0.0f) return;
    const float measured = engine::Vec::Distance(lastPosition, position) / deltaTime;
    speed = engine::Mathf::Lerp(speed, measured, std::fmin(deltaTime, 1.0f));
}

void ProgressTracker::PlaceTarget(WaypointCircuit& route) {
    engine::Transform* point = target.get();
    if (!point) return;
    // Only the place is wanted here, not the heading there.
    const engine::Vector3 ahead =
        route.GetRoutePosition(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed);
    const engine::Vector3 heading =
        route.GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed).direction;
    // A route without a heading there leaves the point facing as it did.
    if (engine::Vec::SqrMagnitude(heading) > 0.0f)
        point->SetPositionAndRotation(ahead, engine::Quat::LookRotation(heading));
    else
        point->SetPosition(ahead);
}

void ProgressTracker::CreepAfterRacer(WaypointCircuit& route, const engine::Vector3& position) {
    progressPoint = route.GetRoutePoint(progressDistance);
    const engine::Vector3 offset = progressPoint.position - position;
    const float along = engine::Vec::Dot(offset, progressPoint.direction);
    // Half the way along the route to the racer's place, each frame. Only the distance along the route counts: a
    // car well wide of the route line (a corner cut, a trip over the grass) would otherwise make its progress leap
    // by half its distance from the line, back and forth, and the look-ahead point leap past nodes, whose lap
    // would then never count.
    const float step = kCreepFraction * std::fabs(along);
    // The racer is ahead of its progress point: progress moves up after it.
    if (along < 0.0f) progressDistance += step;
    // The progress point has run well ahead of the racer (reversing, or a respawn further back): it falls back.
    if (along > kMaxLead) progressDistance -= step;
}

void ProgressTracker::UpdateRaceCompletion(const WaypointCircuit& route) {
    const Statistics* stats = _statistics.get();
    // A knocked-out racer keeps the completion it had when it dropped out, though stopping it marks its race as
    // over too.
    if (stats && stats->knockedOut) return;
    if (stats && stats->finishedRace) {
        raceCompletion = 100.0f;
        return;
    }
    const RaceManager* race = RaceManager::instance.get();
    const float raceLength = route.Length * static_cast<float>(race ? race->totalLaps : 0);
    if (raceLength <= 0.0f) return;
    // Progress counts no further than the end of the lap the racer is on: a racer that missed a node drives round
    // again without its lap counting, and must not overtake, on paper, the racers still on the laps it has not done
    // (a car lost for a lap would otherwise lead the race and finish first, last across the line). Only the
    // finish makes 100.
    const int lapsDone = std::max(stats ? stats->lap : 1, 1);
    const float counted = std::fmin(progressDistance, route.Length * static_cast<float>(lapsDone));
    const float percent = std::fmin(counted / raceLength * 100.0f, kUnfinishedMost);
    raceCompletion = engine::Mathf::RoundToEven(percent * 100.0f) / 100.0f;
}

}  // namespace Trelvik
