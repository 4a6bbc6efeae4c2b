#pragma once
// ReplayManager: records every racer from "GO!" to the end of the race, once per physics step, and plays the
// race back afterwards.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class Car_Controller;
class Statistics;

class ReplayManager : public engine::Behaviour {
    BR_COMPONENT(ReplayManager)
public:
    enum class ReplayState { Recording = 0, Playing = 1, NONE = 2 };

    // One recorded sample of a vehicle: its pose, its motion and its driver's inputs.
    struct VehicleState {
        engine::Vector3 Position{0.0f};
        engine::Quaternion Rotation = engine::Quat::Identity();
        engine::Vector3 Velocity{0.0f};
        engine::Vector3 AngularVelocity{0.0f};
        float Throttle = 0.0f;
        float Brake = 0.0f;
        float Handbrake = 0.0f;
        float Steer = 0.0f;
    };

    // One recorded vehicle.
    struct Racer {
        engine::Ref<engine::Transform> racer;
        std::vector<VehicleState> vehicleState;
        engine::Ref<Car_Controller> carController;
    };

    ReplayState replayState = ReplayState::NONE;
    std::vector<Racer> racers;
    int CurrentFrame = 0;
    int TotalFrames = 0;
    float ReplayPercent = 0.0f;
    int PlaybackSpeed = 1;

    static inline engine::Ref<ReplayManager> instance;

    void Awake() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Binds one recording slot per racer and starts recording.
    void GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers);
    // Stops recording; the replay is as long as the first racer's recording.
    void StopRecording();
    int GetTotalFrames() const;
};

}  // namespace Trelvik
