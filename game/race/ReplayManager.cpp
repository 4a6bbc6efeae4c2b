/*
 * Writes one row of vehicle samples per physics step into a ring of rows, one column per racer,
 * and later puts those rows back onto the same cars. GetRacersAndStartRecording must come first,
 * as it sizes the ring. StopRecording then copies the count to TotalFrames, which playback needs
 * to be at least 1. FixedUpdate runs Record or Play by replayState, so both advance in physics
 * steps. Callers use frame numbers counted from the oldest kept sample; SlotOf turns them into
 * rows.
 */
#include "game/race/ReplayManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"
#include "game/vehicle/Skidmark.h"

namespace Trelvik {

namespace {

constexpr float kRestartFadeSpeed = 0.3f;
// Rewinding stops this close to the start and plays on at normal speed.
constexpr int kRewindStop = 2;
// Motion is packed to 16 bits: velocity in centimetres a second (up to 327 m/s), angular velocity in
// thousandths of a radian a second (up to 32 rad/s); rotation components and inputs as fractions of one.
constexpr float kVelocityScale = 100.0f;
constexpr float kAngularScale = 1000.0f;
constexpr float kUnitScale16 = 32767.0f;
constexpr float kUnitScale8 = 127.0f;

// Clamping comes before the narrowing cast, so a large value saturates instead of wrapping to the
// opposite sign. 12.34 m/s at scale 100 is stored as 1234; 400 m/s would be 40000, is held at
// 32767 and reads back as 327.67.
int16_t To16(float v, float scale) {
    return static_cast<int16_t>(std::lround(std::clamp(v * scale, -kUnitScale16, kUnitScale16)));
}
// Steps are 1/127 wide: an input of 0.5 becomes 63.5, is stored as 64 and reads back as about
// 0.504.
int8_t To8(float v) {
    return static_cast<int8_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * kUnitScale8));
}

}  // namespace

void ReplayManager::Awake() {
    instance = this;
}

void ReplayManager::OnDestroy() {
    // Another manager may have taken over instance since; only the current holder clears it.
    if (instance.get() == this) instance.reset();
}

void ReplayManager::RemapRefs(engine::RefRemap& remap) {
    for (Racer& slot : racers) {
        remap(slot.racer);
        remap(slot.carController);
    }
}

// ---- recording ----------------------------------------------------------------------------------------

void ReplayManager::GetRacersAndStartRecording(const std::vector<Statistics*>& allRacers) {
    // Entry i of allRacers owns column i until the next recording. Entries must not be null, as
    // they are dereferenced unchecked.
    racers.resize(allRacers.size());
    for (size_t i = 0; i < allRacers.size(); ++i) {
        Racer& slot = racers[i];
        slot.racer = allRacers[i]->transform();
        slot.carController = allRacers[i]->GetComponent<Car_Controller>();
    }
    // The lower bound keeps the division finite. 900 seconds at a 0.02 second step give 45000
    // rows.
    const float step = std::max(engine::Time::fixedDeltaTime(), 1e-4f);
    capacity_ = std::max(1, static_cast<int>(std::ceil(maxRecordingSeconds / step)));
    // Left uninitialised: the pages of the block are only touched as the race fills them.
    samples_.size = static_cast<size_t>(capacity_) * racers.size();
    // With no racers the block stays null, which Record takes as nothing to do. Otherwise only
    // rows counted by count_ hold real data, and Sample refuses frames beyond them.
    samples_.data = samples_.size ? std::make_unique_for_overwrite<Packed[]>(samples_.size) : nullptr;
    count_ = 0;
    start_ = 0;
    CurrentFrame = 0;
    TotalFrames = 0;
    replayState = ReplayState::Recording;
}

void ReplayManager::StopRecording() {
    replayState = ReplayState::NONE;
    TotalFrames = GetTotalFrames();
}

int ReplayManager::GetTotalFrames() const {
    return racers.empty() ? 0 : count_;
}

void ReplayManager::FixedUpdate() {
    if (replayState == ReplayState::Recording)
        Record();
    else if (replayState == ReplayState::Playing)
        Play();
}

void ReplayManager::Record() {
    if (!samples_) return;
    int row;
    if (count_ < capacity_) {
        // Take the row before raising count_: until the ring is full start_ is 0, so the new
        // sample goes in row count_.
        row = SlotOf(count_);
        ++count_;
    } else {
        // Full: the oldest moment gives way to this one.
        row = start_;
        // With capacity 4 and start_ 0, row 0 is overwritten and start_ becomes 1. Frame 0 is then
        // row 1, and frame 3, the newest, is row (1 + 3) % 4 = 0.
        start_ = (start_ + 1) % capacity_;
    }
    Packed* out = &samples_[static_cast<size_t>(row) * racers.size()];
    // Adding capacity_ keeps the index from going negative at row 0. For the very first sample
    // this points at a row not yet written, hence the count_ > 1 test before it is read; a racer
    // missing then gets the default state.
    const Packed* previous = &samples_[static_cast<size_t>((row + capacity_ - 1) % capacity_) * racers.size()];
    for (size_t i = 0; i < racers.size(); ++i) {
        const Racer& slot = racers[i];
        VehicleState s;
        if (const engine::Transform* t = slot.racer.get()) {
            s.Position = t->position();
            s.Rotation = t->rotation();
        } else if (count_ > 1) {
            // A racer gone from the scene keeps its last pose.
            out[i] = previous[i];
            continue;
        }
        if (const Car_Controller* car = slot.carController.get()) {
            if (const engine::RigidBody* body = car->rigid.get()) {
                s.Velocity = body->velocity();
                s.AngularVelocity = body->angularVelocity();
            }
            s.Throttle = car->motorInput;
            s.Brake = car->brakeInput;
            s.Handbrake = car->handbrakeInput;
            s.Steer = car->steerInput;
        }
        out[i] = Pack(s);
    }
}

ReplayManager::Packed ReplayManager::Pack(const VehicleState& s) {
    static_assert(sizeof(Packed) == 36, "a sample is 36 bytes");
    Packed p{};
    p.px = s.Position.x;
    p.py = s.Position.y;
    p.pz = s.Position.z;
    // Unit length keeps each component within -1 .. 1, so To16 does not clip one and bend the
    // rotation.
    const engine::Quaternion q = glm::normalize(s.Rotation);
    p.rot[0] = To16(q.x, kUnitScale16);
    p.rot[1] = To16(q.y, kUnitScale16);
    p.rot[2] = To16(q.z, kUnitScale16);
    p.rot[3] = To16(q.w, kUnitScale16);
    for (int a = 0; a < 3; ++a) {
        p.vel[a] = To16(s.Velocity[a], kVelocityScale);
        p.ang[a] = To16(s.AngularVelocity[a], kAngularScale);
    }
    p.throttle = To8(s.Throttle);
    p.brake = To8(s.Brake);
    p.handbrake = To8(s.Handbrake);
    p.steer = To8(s.Steer);
    return p;
}

ReplayManager::VehicleState ReplayManager::Unpack(const Packed& p) {
    VehicleState s;
    s.Position = engine::Vector3(p.px, p.py, p.pz);
    // w is passed first although Pack stores it last. Normalizing again removes the length error
    // left by rounding.
    s.Rotation = glm::normalize(engine::Quaternion(p.rot[3] / kUnitScale16, p.rot[0] / kUnitScale16,
                                                   p.rot[1] / kUnitScale16, p.rot[2] / kUnitScale16));
    for (int a = 0; a < 3; ++a) {
        s.Velocity[a] = p.vel[a] / kVelocityScale;
        s.AngularVelocity[a] = p.ang[a] / kAngularScale;
    }
    s.Throttle = p.throttle / kUnitScale8;
    s.Brake = p.brake / kUnitScale8;
    s.Handbrake = p.handbrake / kUnitScale8;
    s.Steer = p.steer / kUnitScale8;
    return s;
}

// Rows hold one sample per racer: with 3 racers and start_ 2, frame 5 of slot 1 is row 7, element
// 7 * 3 + 1 = 22.
ReplayManager::VehicleState ReplayManager::Sample(int slot, int frame) const {
    if (slot < 0 || static_cast<size_t>(slot) >= racers.size() || frame < 0 || frame >= count_) return {};
    return Unpack(samples_[static_cast<size_t>(SlotOf(frame)) * racers.size() + static_cast<size_t>(slot)]);
}

// ---- playback -----------------------------------------------------------------------------------------

void ReplayManager::ViewReplay() {
    if (TotalFrames < 1) return;
    RaceManager* race = RaceManager::instance.get();
    // Read before the switch to Replay below, since ExitReplay chooses its screen by the state the
    // replay was opened from.
    fromFailScreen_ = race && race->_raceState == RaceManager::RaceState::KnockedOut;
    BeginPlayback();
    if (race) race->SwitchRaceState(RaceManager::RaceState::Replay);
}

void ReplayManager::BeginPlayback() {
    if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateCinematicCamera();
    // The results and fail screens put the player's car away; the replay shows every car it recorded.
    for (const Racer& slot : racers)
        if (engine::Transform* racer = slot.racer.get(); racer && !racer->gameObject().activeSelf())
            racer->gameObject().SetActive(true);
    DisableInputs();
    replayState = ReplayState::Playing;
    // CurrentFrame is not rewound here, so a replay opened again goes on from where it stands, and
    // its skid marks are cleared only near the start.
    if (CurrentFrame <= kRewindStop) ResetRaceValues();
}

void ReplayManager::Play() {
    if (TotalFrames < 1) return;
    CurrentFrame += PlaybackSpeed;
    // From frame 5 at speed -4 this lands on 1 and goes on forwards from there. The max matters
    // for larger steps: a negative frame would give default samples and put every car at the
    // origin. Testing the speed keeps a pause at frame 0 from being undone.
    if (CurrentFrame <= kRewindStop && PlaybackSpeed < 0) {
        CurrentFrame = std::max(CurrentFrame, 0);
        AdjustPlaybackSpeed(1);
    }
    // Of 100 samples, frame 98 is the last one shown; reaching 99 loops to the start.
    if (CurrentFrame >= TotalFrames - 1) {
        RestartReplay();
        return;
    }
    ApplyFrame(CurrentFrame, PlaybackSpeed == 1);
}

void ReplayManager::ApplyFrame(int frame, bool normalSpeed) {
    for (size_t i = 0; i < racers.size(); ++i) Apply(racers[i], Sample(static_cast<int>(i), frame), normalSpeed);
    // A fraction, not a percentage: frame 50 of 200 gives 0.25.
    ReplayPercent = TotalFrames > 0 ? static_cast<float>(frame) / static_cast<float>(TotalFrames) : 0.0f;
}

void ReplayManager::Apply(const Racer& slot, const VehicleState& s, bool normalSpeed) {
    engine::Transform* t = slot.racer.get();
    if (!t) return;
    Car_Controller* car = slot.carController.get();
    engine::RigidBody* body = car ? car->rigid.get() : t->GetComponent<engine::RigidBody>();
    if (body) {
        // At normal speed the body moves on under the wheels as it did; jumps place it at once and hold it there.
        body->SetIsKinematic(!normalSpeed);
        if (normalSpeed) {
            body->MovePosition(s.Position);
            body->MoveRotation(s.Rotation);
        } else {
            body->SetPosition(s.Position);
            body->SetRotation(s.Rotation);
        }
        body->SetVelocity(s.Velocity);
        body->SetAngularVelocity(s.AngularVelocity);
    } else {
        t->SetPositionAndRotation(s.Position, s.Rotation);
    }
    if (car) {
        car->motorInput = s.Throttle;
        car->brakeInput = s.Brake;
        car->handbrakeInput = s.Handbrake;
        car->steerInput = s.Steer;
    }
}

void ReplayManager::AdjustPlaybackSpeed(int s) {
    // Choosing 4 twice gives 4, then 1. Passing 1 gives 1 whatever the speed was.
    PlaybackSpeed = PlaybackSpeed == s ? 1 : s;
    // Choosing a speed also ends a pause, which had set the time scale to 0.
    if (engine::Time::timeScale() < 1.0f) engine::Time::SetTimeScale(1.0f);
}

void ReplayManager::PauseReplay() {
    if (PlaybackSpeed == 0) {
        // Resuming plays at normal speed; a rewind or fast speed chosen before the pause is not
        // restored.
        PlaybackSpeed = 1;
        engine::Time::SetTimeScale(1.0f);
    } else {
        PlaybackSpeed = 0;
        engine::Time::SetTimeScale(0.0f);
    }
}

void ReplayManager::ExitReplay() {
    // A lost race goes back to its fail screen: the results screen would open (and pay) a level never completed.
    if (RaceManager* race = RaceManager::instance.get())
        race->SwitchRaceState(fromFailScreen_ ? RaceManager::RaceState::KnockedOut : RaceManager::RaceState::Complete);
    // Restarts game time too, so leaving a paused replay does not freeze the screen it returns to.
    AdjustPlaybackSpeed(1);
    PlaybackSpeed = 1;
}

void ReplayManager::RestartReplay() {
    if (RaceUI* ui = RaceUI::instance.get()) ui->StartRoutine(ui->ScreenFadeOut(kRestartFadeSpeed));
    ResetRaceValues();
    // PlaybackSpeed is left alone, so a fast replay loops at the same speed.
    CurrentFrame = 0;
    // Placed at once, because a normal-speed move would carry the bodies from the finish back to
    // the start.
    if (TotalFrames > 0) ApplyFrame(0, false);
}

void ReplayManager::DisableInputs() {
    RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    for (const Racer& slot : racers)
        if (engine::Transform* racer = slot.racer.get()) race->DisableRacerInput(racer->gameObject());
}

void ReplayManager::ResetRaceValues() {
    if (Skidmark* marks = engine::FindObjectOfType<Skidmark>()) marks->ClearSkidmarks();
}

void ReplayManager::Seek(float fraction) {
    if (TotalFrames < 1) return;
    // Clamp lets NaN through, so a fraction that is not finite goes to the start first.
    const float f = std::clamp(std::isfinite(fraction) ? fraction : 0.0f, 0.0f, 1.0f);
    // Stops one short of the last sample, where Play would restart even at speed 0. With 101
    // samples, 0.5 gives frame 50 and 1.0 gives 99.
    CurrentFrame = std::clamp(static_cast<int>(std::lround(f * static_cast<float>(TotalFrames - 1))), 0,
                              std::max(0, TotalFrames - 2));
    ApplyFrame(CurrentFrame, false);
}

void ReplayManager::StepFrames(int frames) {
    if (TotalFrames < 1) return;
    // Steps stop at either end instead of wrapping: -5 from frame 3 gives 0.
    CurrentFrame = std::clamp(CurrentFrame + frames, 0, std::max(0, TotalFrames - 2));
    ApplyFrame(CurrentFrame, false);
}

}  // namespace Trelvik
