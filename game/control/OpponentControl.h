#pragma once
// OpponentControl: the computer driver. It never touches wheels or forces: every physics step it picks a throttle,
// a brake and a steer value and writes them into its vehicle's Car_Controller, exactly as the player's input does.
//
// It steers for a target point: in a race the look-ahead point its progress tracker keeps on the route, in the
// collecting missions the mission's current goal. It slows for sharp turns ahead and for spinning, wanders a little
// to the side so opponents do not drive in single file, eases its throttle to the grip its tyres have left and its
// brake to its steering lock, lifts off while its car slides, and watches the road with seven ray probes every
// 0.1 s: it swerves away from racers beside it, follows a racer close in front rather than push it, and swings out
// to overtake it.
// Stuck against something it backs up, stuck for long or off the road for a few seconds it asks the race manager to
// put it back on the route. It burns nitro at nitro pickups by chance, keeps to the speed limit of brake zones, and
// in the flag mission takes the flag by ramming its carrier.
//
// The difficulty changes only how hard it reacts to speed errors, how much its throttle wanders and how often it
// burns nitro; steering, probes, caution, overtaking and top speed are the same for every preset.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"

namespace engine {
class RigidBody;
}

namespace Trelvik {

class AiArrowDirection;
class Car_Controller;
class PlayerArrowLookAt;
class PlayerManager;
class ProgressTracker;
class RaceManager;
class Statistics;

class OpponentControl : public engine::Behaviour {
    BR_COMPONENT(OpponentControl)
public:
    // "Meduim" is the stored spelling of the middle difficulty.
    enum class AiDifficulty { Custom = 0, Easy = 1, Meduim = 2, Hard = 3 };
    enum class AiState { FollowingPath = 0, Overtaking = 1 };

    static std::string_view AiDifficultyName(AiDifficulty difficulty);

    // Below this speed (display units) the driver counts as stuck.
    static constexpr float kStuckSpeed = 3.0f;
    // Stuck this long with something in front: back up, for this long.
    static constexpr float kBackUpAfter = 3.0f;
    static constexpr float kBackUpSeconds = 3.0f;
    // The third back-up without passing a route node is a respawn instead.
    static constexpr int kBackUpsBeforeRespawn = 3;
    // A respawned driver drives through everyone for this long.
    static constexpr float kRespawnGhostSeconds = 3.0f;
    // A nitro pickup burns for this long.
    static constexpr float kNitroSeconds = 5.0f;
    // A racer being overtaken is left alone once this far behind, or this far away in any direction.
    static constexpr float kOvertakeLeftBehind = 5.0f;
    static constexpr float kOvertakeLost = 20.0f;
    // The diagonal probes look this far off the heading.
    static constexpr float kDiagonalProbeAngle = 30.0f;
    static constexpr float kSwerve = 0.5f;
    // A racer the forward probes see ahead is followed rather than pushed: the driver wants no more than its
    // speed plus what the gap beyond kFollowStop metres (measured from the car's origin, so about a metre
    // between the bumpers) closes in kFollowHeadway seconds.
    static constexpr float kFollowStop = 3.0f;
    static constexpr float kFollowHeadway = 0.5f;
    // A car moving faster than kSlideSpeed (m/s) more than kSlideAngle degrees off its heading is sliding: the
    // driver lifts off until the tyres grip again, and brakes only while the car still moves forwards at
    // kSlideBrakeSpeed or more. Beyond kRollingBackAngle it is rolling backwards: the driver may accelerate but
    // never brakes.
    static constexpr float kSlideSpeed = 2.0f;
    static constexpr float kSlideAngle = 25.0f;
    static constexpr float kSlideBrakeSpeed = 1.0f;
    static constexpr float kRollingBackAngle = 120.0f;
    // Below a slide the throttle already eases: from kGripAngle degrees of slip it falls off in a straight line to
    // nothing at kSlideAngle, and it eases the same way as the driven wheels spin or the rear tyres slide past
    // their grip peak (from one to two times the tyre's extremumSlip). The brake eases as the front wheels turn past
    // kTrailBrakeFrom of full lock, down to kTrailBrakeAtLock of it at full lock, and as the driven wheels lock
    // past their grip peak.
    static constexpr float kGripAngle = 10.0f;
    static constexpr float kTrailBrakeFrom = 0.1f;
    static constexpr float kTrailBrakeAtLock = 0.4f;
    static constexpr float kLockedBrake = 0.25f;  // least share of the brake kept on locked wheels
    // After losing the flag, a carrier may not take it back for this long.
    static constexpr float kFlagRearmSeconds = 3.0f;

    AiDifficulty difficulty = AiDifficulty::Meduim;
    AiState aiState = AiState::FollowingPath;
    engine::Ref<Statistics> stats;
    engine::Ref<Car_Controller> car_controller;

    // ---- tuning (the vehicle template may change these; difficulty and random behaviour overwrite some) -------
    float accelerationSensitivity = 1.0f;     // speed deficit to throttle
    float accelerationWander = 0.1f;          // depth of the throttle modulation, 0 = none
    float accelerationFluctationRate = 0.5f;  // noise input per second of the throttle modulation
    float brakeSensitivity = 1.0f;            // speed excess to brake
    float steerSensitivity = 0.01f;           // steer per degree towards the aim point
    float avoidanceSensitivity = 0.1f;        // strength of the swerve from a racer alongside
    float maxWanderDistance = 3.0f;           // largest sideways offset of the aim point
    float wanderRate = 0.1f;                  // noise input per second of the wander
    float cautionSpeed = 0.3f;                // fraction of top speed at full caution
    float overtakeStrength = 1.5f;            // sideways offset of the aim point while overtaking
    float nitroProbability = 0.5f;            // chance to burn nitro at a pickup
    float cautionAngle = 45.0f;               // turn ahead (degrees) at which caution is full
    float cautionAmount = 30.0f;              // degrees of caution per radian per second of spin
    float maxOvertakeTime = 5.0f;
    bool randomBehaviour = true;          // randomise wanderRate and accelerationFluctationRate at the start
    float forwardDistance = 18.0f;        // reach of the three forward probes
    float forwardLateralDistance = 1.5f;  // sideways offset of the outer forward probes
    float sidewayDistance = 2.5f;         // reach of the side probes
    float angleDistance = 8.0f;           // reach of the diagonal probes
    float sensorHeight = 0.0f;            // probe height above the vehicle's origin
    float respawnTime = 10.0f;            // seconds stuck before a respawn
    // A driver farther from the route line than the race manager's roadHalfWidth plus offRoadMargin for
    // offRoadTime seconds in a row has left the road (over a barrier, say) and is put back on the route. The
    // margin reaches past the kerb and the shoulder, so a corner cut or a wide overtake never counts.
    float offRoadMargin = 4.5f;
    float offRoadTime = 3.0f;
    // In the collecting missions a goal nearer than this is driven at directly; one farther off by the route.
    float missionDirectReach = 30.0f;
    // In the collecting missions the opponents drive at this fraction of their car's top speed (set by the
    // difficulty): they hunt for the objects rather than race, so a player in a slower car can still win them.
    float missionPace = 0.65f;

    // ---- per-step state --------------------------------------------------------------------------------------
    engine::Ref<engine::Transform> target;          // the point steered for
    engine::Ref<engine::Transform> overtakeTarget;  // the racer being overtaken
    engine::Ref<engine::Transform> racerAhead;      // the nearest racer the forward probes saw, null when none
    float racerAheadDistance = 0.0f;                // metres from the probe origin to it at that scan
    engine::Vector3 offsetTargetPos{0.0f};          // aim point: target plus the sideways offset
    engine::Vector3 steerVector{0.0f};              // aim point in the vehicle's own frame
    float newSteer = 0.0f;
    float avoidanceSteer = 0.0f;  // swerve set by the probes, held until the next scan
    float avoidOffset = 0.0f;     // sideways offset while overtaking
    float randomValue = 0.0f;     // this driver's row in the noise, 0 .. 100
    float requiredSpeed = 0.0f;
    float aproachingAngle = 0.0f;  // how far the route ahead turns from the heading
    float spinningAngle = 0.0f;    // spin rate as an angle
    float cautionRequired = 0.0f;  // 0 .. 1
    float throttleSensitvity = 0.0f;
    float throttle = 0.0f;     // -1 (full brake) .. 1 (full throttle)
    float targetAngle = 0.0f;  // degrees from the heading to the aim point, positive to the right
    float stuckTimer = 0.0f;
    float offRoadTimer = 0.0f;  // seconds in a row beyond the road's edge and the margin
    float reverseTimer = 0.0f;
    float topSpeed = 0.0f;
    float currentSpeed = 0.0f;
    float brakeSpeed = 50.0f;  // speed limit in a brake zone, and of a knocked-out driver
    float overtakeCounter = 0.0f;
    bool overtakeNow = false;
    bool reverse = false;  // backing up
    bool somethingFront = false;
    bool somethingLeft = false;
    bool somethingRight = false;
    bool brakezone = false;
    bool sliding = false;  // the car slides across its heading: no throttle

    // The most recently created computer driver.
    static inline engine::Ref<OpponentControl> mee;

    std::string gameType;                  // "raceType", "checkPointType" or "flagType", read on the first frame
    engine::Ref<PlayerManager> playerRef;  // the player's flag holder
    bool IsNavigateAIStart = false;        // driving switched on, 1 s after the first frame
    bool canTakeFlag = true;

    OpponentControl();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void RemapRefs(engine::RefRemap& remap) override;

    // What the car's tyres say this step; all 0 below kSlideSpeed.
    struct TyreReading {
        float bodySlip = 0.0f;    // degrees between the heading and the way the car moves
        float drivenSlip = 0.0f;  // forward slip of the driven pair's worse wheel: + spinning, - locking
        float drivenPeak = 0.0f;  // that wheel's forward extremumSlip (0: no reading)
        float rearSlide = 0.0f;   // sideways slip of the rear pair's worse wheel, radians, unsigned
        float rearPeak = 0.0f;    // that wheel's sideways extremumSlip (0: no reading)
    };
    // A throttle (+) or brake (-) eased to what the tyres can take, for a car steering at steer (-1 .. 1): see
    // kGripAngle.
    static float EaseToTheGrip(float throttle, float steer, const TyreReading& tyres);
    TyreReading ReadTyres() const;

    // Applies a difficulty preset; Custom keeps the vehicle's own tuning (and its difficulty).
    void SetDifficulty(AiDifficulty newDifficulty);
    // Writes the vehicle's inputs: a positive throttle accelerates, a negative one brakes. Backing up holds full
    // brake (the car reverses from standstill) and mirrors the steer. The probes' swerve is added twice.
    void FeedInput(float motor, float brake, float steer);
    // How far the vehicle is from the route line, across the route and level (its height does not count),
    // measured from its progress tracker's point on the route; 0 without a tracker.
    float DistanceFromRoute() const;
    // Back onto the route at the last node passed, driving through everyone for a moment.
    void RespawnRacer();
    // The flag can be taken again 3 s from now.
    void ActivateFlagCollection();
    void CanTake();

    // The most this driver may want to go (display units) not to run into racerAhead; +infinity when nobody
    // is ahead.
    float FollowSpeed() const;

    // Called by name.
    void Sensors();
    void StartAiAfterSomeTime();

    // The three timed manoeuvres. Each starts here and then runs one step per frame from Update, kept in the
    // fields below rather than in a waiting routine, so a race of computer drivers allocates nothing per frame.
    // Overtaking: aim to the other side of overtakeTarget until it is passed, lost or maxOvertakeTime is up.
    void AttemptOvertake();
    // Backing up: full brake with mirrored steer for 3 s.
    void BackUp();
    // Nitro for this many seconds, unless something is ahead.
    void Nitro(float seconds);

protected:
    // One physics step of driving: picks the inputs and feeds them to the vehicle.
    virtual void NavigateAI();
    void ChooseTarget();
    engine::RigidBody* Body() const { return body_.get(); }
    ProgressTracker* Tracker() const { return tracker_.get(); }

private:
    float MissionPace() const;
    // Keeps the throttle of this step from feeding a slide the tyres read: see kSlideAngle.
    void HoldOffInASlide(const TyreReading& tyres);
    void CheckIfStuck();
    void CheckIfOffRoad(const RaceManager& race);
    // One probe: whether it hit anything, and the racer it hit (null when none).
    bool Probe(const engine::Vector3& origin, const engine::Vector3& direction, float reach, engine::Transform*& racer,
               float* distance = nullptr) const;
    // Whether a racer is ahead rather than alongside: see FollowSpeed.
    bool IsAhead(const engine::Transform& racer) const;
    void StartOvertaking(engine::Transform& racer);
    void EndOvertake();
    // One frame of each manoeuvre.
    void OvertakeStep();
    void BackUpStep();
    void NitroStep();
    void TakeFlagFrom(engine::SceneObject& other);

    engine::Ref<engine::RigidBody> body_;
    engine::Ref<ProgressTracker> tracker_;
    // The missions' arrows, found when first needed.
    engine::Ref<PlayerArrowLookAt> playerArrow_;
    engine::Ref<AiArrowDirection> opponentsArrow_;
    engine::Ref<engine::Transform> backUpNode_;  // the last passed node when the back-ups were counted
    int backUpsHere_ = 0;                        // back-ups since the racer last passed a route node
    bool inMission_ = false;                     // a collecting mission, read with gameType
    bool nitroBurning_ = false;                  // a nitro burn holds the vehicle's nitro request
    float nitroRemaining_ = 0.0f;                // game seconds left of the burn
};

}  // namespace Trelvik
