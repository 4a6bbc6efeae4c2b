#include "game/race/GhostVehicle.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/WaypointArrow.h"
#include "game/race/ProgressTracker.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Wheels.h"

namespace Trelvik {

void GhostVehicle::Start() {
    if (!carController) carController = GetComponent<Car_Controller>();
    CurrentFrame = 0;
    const float step = std::max(engine::Time::fixedDeltaTime(), 1e-4f);
    const auto lap = static_cast<size_t>(std::ceil(reserveLapSeconds / step));
    if (!play) {
        vehicleState.reserve(lap);
        vehicleStateCache.reserve(lap);
    }
}

void GhostVehicle::RemapRefs(engine::RefRemap& remap) {
    remap(carController);
}

void GhostVehicle::FixedUpdate() {
    Car_Controller* car = carController.get();
    if (record && car) {
        const engine::Transform& t = transform();
        engine::Vector3 velocity{0.0f}, angular{0.0f};
        if (const engine::RigidBody* body = car->rigid.get()) {
            velocity = body->velocity();
            angular = body->angularVelocity();
        }
        vehicleState.emplace_back(t.position(), t.rotation(), velocity, angular, car->motorInput, car->brakeInput,
                                  car->handbrakeInput, car->steerInput);
    }
    if (!play) return;
    ++CurrentFrame;
    // The lap is over: the ghost goes.
    if (CurrentFrame >= static_cast<int>(vehicleState.size()) - 1) {
        play = false;
        engine::Destroy(gameObject());
        return;
    }
    const VehicleState& s = vehicleState[static_cast<size_t>(CurrentFrame)];
    if (engine::RigidBody* body = car ? car->rigid.get() : GetComponent<engine::RigidBody>()) {
        body->SetIsKinematic(false);
        body->MovePosition(s.Position);
        body->MoveRotation(s.Rotation);
        body->SetVelocity(s.Velocity);
        body->SetAngularVelocity(s.AngularVelocity);
    } else {
        transform().SetPositionAndRotation(s.Position, s.Rotation);
    }
    if (car) {
        car->motorInput = s.Throttle;
        car->brakeInput = s.Brake;
        car->handbrakeInput = s.Handbrake;
        car->steerInput = s.Steer;
        car->controllable = true;
    }
}

void GhostVehicle::StartGhost() {
    record = false;
    play = true;
    CurrentFrame = 0;
    // A ghost is no racer: it must not be counted, ranked or timed, nor follow the route; it is seen, not heard,
    // and leaves no marks.
    for (Statistics* stats : gameObject().GetComponentsInChildren<Statistics>()) engine::Destroy(*stats);
    for (ProgressTracker* tracker : gameObject().GetComponentsInChildren<ProgressTracker>()) engine::Destroy(*tracker);
    for (engine::AudioSource* source : gameObject().GetComponentsInChildren<engine::AudioSource>()) source->mute = true;
    for (engine::ParticleSystem* particles : gameObject().GetComponentsInChildren<engine::ParticleSystem>())
        particles->gameObject().SetActive(false);
    for (Wheels* wheels : gameObject().GetComponentsInChildren<Wheels>()) wheels->SetEnabled(false);
    if (Car_Controller* car = GetComponent<Car_Controller>()) {
        if (engine::SceneObject* lights = car->brakelightGroup.get()) engine::Destroy(*lights);
        car->brakelightGroup.reset();
    }
    // Its first sample puts it on the line where the lap began.
    if (!vehicleState.empty()) {
        const VehicleState& s = vehicleState.front();
        transform().SetPositionAndRotation(s.Position, s.Rotation);
    }
    // The player's arrow to the next waypoint is the player's alone.
    for (WaypointArrow* arrow : gameObject().GetComponentsInChildren<WaypointArrow>(true)) arrow->SetEnabled(false);
}

// Assignments keep each list's memory, so lap after lap the recording reuses what the longest lap took.
void GhostVehicle::CacheValues() {
    vehicleStateCache = vehicleState;
}

void GhostVehicle::UseCachedValues() {
    vehicleState = vehicleStateCache;
}

void GhostVehicle::ClearValues() {
    vehicleState.clear();
}

}  // namespace Trelvik
