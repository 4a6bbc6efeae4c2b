#pragma once
// GhostVehicle: records the player's current lap in a time trial; on a ghost copy it plays the best lap back.
// At each lap's end the player's statistics decide which lap the next ghost drives: the lap just recorded when
// it is the best so far, the cached best lap otherwise.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Trelvik {

class Car_Controller;

class GhostVehicle : public engine::Behaviour {
    BR_COMPONENT(GhostVehicle)
public:
    // One recorded sample of the vehicle: its pose, its body's motion and its driver's inputs.
    struct VehicleState {
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vector3 Velocity{0.0f};
        engine::Vector3 AngularVelocity{0.0f};
        float Throttle = 0.0f;
        float Brake = 0.0f;
        float Handbrake = 0.0f;
        float Steer = 0.0f;

        VehicleState() = default;
        VehicleState(const engine::Vector3& position, const engine::Quaternion& rotation,
                     const engine::Vector3& velocity, const engine::Vector3& angularVelocity, float throttle,
                     float brake, float handbrake, float steer)
            : Position(position),
              Rotation(rotation),
              Velocity(velocity),
              AngularVelocity(angularVelocity),
              Throttle(throttle),
              Brake(brake),
              Handbrake(handbrake),
              Steer(steer) {}
    };

    // The lap being recorded (on a ghost: the lap being played), and the best lap of the race so far.
    std::vector<VehicleState> vehicleState;
    std::vector<VehicleState> vehicleStateCache;

    // Sample the vehicle every physics step / play the samples back every physics step.
    bool record = false;
    bool play = false;
    engine::Ref<Car_Controller> carController;
    int CurrentFrame = 0;
    // Room made for each lap at the first frame, so recording a lap this long never allocates.
    float reserveLapSeconds = 300.0f;

    void Start() override;
    void FixedUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Turns this vehicle copy into a ghost: it stops recording, plays back, and drops its race record.
    void StartGhost();

    // The lap just recorded becomes the best lap.
    void CacheValues();
    // The best lap goes back into the recording, for the next ghost to drive.
    void UseCachedValues();
    // Empties the recording for the next lap.
    void ClearValues();
};

}  // namespace Trelvik
