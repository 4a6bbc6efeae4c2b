#pragma once
// ReplayManager: records every racer from "GO!" to the end of the race, once per physics step, and plays the
// race back afterwards: forwards, fast, backwards or paused, looping until the player leaves it.
//
// The samples live in one block taken when recording starts, so recording never allocates while the race runs.
// A sample is 36 bytes (exact position, rotation and motion packed to 16 bits a component, inputs to 8 bits).
// The block holds maxRecordingSeconds of the race; a longer race keeps its last maxRecordingSeconds, the oldest
// samples giving way, so a replay always shows the finish. Fifteen minutes of ten racers at 50 steps a second is
// 16 MB; an hour-long race costs no more than that.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"

namespace engine {
class RigidBody;
}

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

    // One recorded vehicle; its samples are column racerIndex of the manager's sample block.
    struct Racer {
        engine::Ref<engine::Transform> racer;
        engine::Ref<Car_Controller> carController;
    };

    ReplayState replayState = ReplayState::NONE;
    std::vector<Racer> racers;
    int CurrentFrame = 0;
    int TotalFrames = 0;
    float ReplayPercent = 0.0f;
    int PlaybackSpeed = 1;
    // How much of the race the recording holds: a longer race keeps its last this many seconds.
    float maxRecordingSeconds = 15.0f * 60.0f;

    static inline engine::Ref<ReplayManager> instance;

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Binds one recording slot per racer and starts recording.
    void GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers);
    // Stops recording; the replay is as long as the recording.
    void StopRecording();
    int GetTotalFrames() const;

    // Starts playback under the cinematic camera, with the race in the replay state; nothing without samples.
    void ViewReplay();
    // What starting playback does besides switching the race state (the automatic replay switches it itself).
    void BeginPlayback();
    // Selects speed s in samples per step (negative: backwards), or normal speed when s is already selected.
    void AdjustPlaybackSpeed(int s);
    // Toggles pause: game time stops while paused.
    void PauseReplay();
    // Back to the screen the replay was watched from (the results, or the fail screen of a lost race); the race
    // goes on replaying behind it.
    void ExitReplay();
    // Plays from the start again, fading in.
    void RestartReplay();
    // Stops every racer's driver.
    void DisableInputs();
    // Clears the skid marks of the race so far.
    void ResetRaceValues();

    // Jumps to the moment at fraction (0 .. 1) of the recording, placing every racer there at once.
    void Seek(float fraction);
    // Moves by frames samples (while paused: one step forward or back), placing every racer at once.
    void StepFrames(int frames);

    // Sample frame (0 = the oldest kept) of racer slot; the default sample outside the recording.
    VehicleState Sample(int slot, int frame) const;
    // Samples the block can hold per racer, fixed when recording starts.
    int Capacity() const { return capacity_; }

private:
    // One sample packed: 12 bytes of exact position, 8 of rotation, 6 + 6 of motion and 4 of inputs.
    struct Packed {
        float px, py, pz;
        int16_t rot[4];
        int16_t vel[3];
        int16_t ang[3];
        int8_t throttle, brake, handbrake, steer;
    };
    static Packed Pack(const VehicleState& s);
    static VehicleState Unpack(const Packed& p);

    void Record();
    void Play();
    void ApplyFrame(int frame, bool normalSpeed);
    static void Apply(const Racer& slot, const VehicleState& s, bool normalSpeed);
    int SlotOf(int frame) const { return (start_ + frame) % capacity_; }

    // The sample block; a copied manager copies what was recorded.
    struct Block {
        std::unique_ptr<Packed[]> data;
        size_t size = 0;
        Block() = default;
        Block(const Block& other) { *this = other; }
        Block& operator=(const Block& other) {
            if (this == &other) return *this;
            size = other.size;
            data = size ? std::make_unique_for_overwrite<Packed[]>(size) : nullptr;
            if (size) std::copy(other.data.get(), other.data.get() + size, data.get());
            return *this;
        }
        Packed& operator[](size_t i) const { return data[i]; }
        explicit operator bool() const { return data != nullptr; }
    };
    Block samples_;
    int capacity_ = 0;             // samples per racer
    int count_ = 0;                // samples kept per racer
    int start_ = 0;                // block row of the oldest kept sample
    bool fromFailScreen_ = false;  // the replay was started from the fail screen
};

}  // namespace Trelvik
