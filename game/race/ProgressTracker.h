#pragma once
// ProgressTracker: follows its racer along the route. It keeps the distance along the route credited to the racer
// (growing lap after lap), places a look-ahead point ahead of it on the route — the point computer drivers steer
// at and the racer's node passing is measured from — and turns the distance covered into a race completion.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "game/race/RoutePoint.h"

namespace Trelvik {

class Statistics;
class WaypointCircuit;

class ProgressTracker : public engine::Behaviour {
    BR_COMPONENT(ProgressTracker)
public:
    // The route of the scene.
    engine::Ref<WaypointCircuit> circuit;

    // The look-ahead point sits this far ahead of the racer's progress, further the faster it goes, and faces
    // along the route a little further ahead still.
    float lookAheadForTargetOffset = 20.0f;
    float lookAheadForTargetFactor = 0.1f;
    float lookAheadForSpeedOffset = 20.0f;
    float lookAheadForSpeedFactor = 0.5f;

    // The look-ahead point: an empty object of its own, not a child of the racer.
    engine::Ref<engine::Transform> target;
    engine::Ref<Statistics> _statistics;

    // Distance along the route credited to the racer; spans all laps and is never wrapped.
    float progressDistance = 0.0f;
    // Percent of the race done, two decimals; 100 once the racer has finished.
    float raceCompletion = 0.0f;
    engine::Vector3 lastPosition{0.0f};
    // Smoothed speed in distance units per second.
    float speed = 0.0f;
    // The route point at progressDistance, as of the last frame.
    RoutePoint progressPoint;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

private:
    void MeasureSpeed(const engine::Vector3& position, float deltaTime);
    void PlaceTarget(WaypointCircuit& route);
    // Progress creeps after the racer by half its distance from the progress point per frame, never jumping.
    void CreepAfterRacer(WaypointCircuit& route, const engine::Vector3& position);
    void UpdateRaceCompletion(const WaypointCircuit& route);
};

}  // namespace Trelvik
