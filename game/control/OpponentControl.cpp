#include "game/control/OpponentControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/MissionArrows.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerControl.h"
#include "game/control/PlayerManager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/PlayerArrowLookAt.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"
#include "game/vehicle/Brakezone.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

namespace {

using engine::Mathf;
using engine::Vec;
using engine::Vector3;

// The racer a collider belongs to: the root of its object, when that root carries race statistics.
engine::Transform* RacerOf(engine::SceneObject& object) {
    engine::Transform* root = object.transform().root();
    return root && root->gameObject().GetComponent<Statistics>() ? root : nullptr;
}

void Show(engine::Ref<engine::SceneObject>& object, bool shown) {
    if (engine::SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

std::string_view OpponentControl::AiDifficultyName(AiDifficulty value) {
    switch (value) {
        case AiDifficulty::Custom:
            return "Custom";
        case AiDifficulty::Easy:
            return "Easy";
        case AiDifficulty::Meduim:
            return "Meduim";
        case AiDifficulty::Hard:
            return "Hard";
    }
    return "Custom";
}

OpponentControl::OpponentControl() {
    RegisterInvokable("Sensors", &OpponentControl::Sensors);
    RegisterInvokable("StartAiAfterSomeTime", &OpponentControl::StartAiAfterSomeTime);
    RegisterInvokable("CanTake", &OpponentControl::CanTake);
}

void OpponentControl::Awake() {
    mee = this;
    stats = GetComponentInParent<Statistics>();
    car_controller = GetComponentInParent<Car_Controller>();
    body_ = GetComponentInParent<engine::RigidBody>();
    tracker_ = GetComponentInParent<ProgressTracker>();
    randomValue = engine::Random::Value() * 100.0f;
}

void OpponentControl::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void OpponentControl::RemapRefs(engine::RefRemap& remap) {
    remap(stats);
    remap(car_controller);
    remap(target);
    remap(overtakeTarget);
    remap(racerAhead);
    remap(playerRef);
    remap(body_);
    remap(tracker_);
    remap(backUpNode_);
    remap(playerArrow_);
    remap(opponentsArrow_);
}

void OpponentControl::Start() {
    gameType = engine::KeyValueStore::GetString(GameData::gameType);
    inMission_ = gameType == GameData::checkPointType || gameType == GameData::flagType;
    SetDifficulty(difficulty);
    if (randomBehaviour) {
        wanderRate = engine::Random::Range(0.01f, 0.25f);
        accelerationFluctationRate = engine::Random::Range(0.1f, 1.0f);
    }
    InvokeRepeating("Sensors", 1.0f, 0.1f);
    Invoke("StartAiAfterSomeTime", 1.0f);
}

void OpponentControl::StartAiAfterSomeTime() {
    IsNavigateAIStart = true;
    if (engine::SceneObject* player = engine::FindWithTag("Player")) playerRef = player->GetComponent<PlayerManager>();
}

void OpponentControl::OnDisable() {
    // Handing the car back (the player takes over, or the race ends for it) leaves no manoeuvre half done.
    // A nitro burn cut short would otherwise hold the vehicle's nitro request on for good.
    if (nitroBurning_)
        if (Car_Controller* car = car_controller.get()) car->usingNitro = false;
    nitroBurning_ = false;
    nitroRemaining_ = 0.0f;
    reverse = false;
    reverseTimer = 0.0f;
    offRoadTimer = 0.0f;
    overtakeNow = false;
    overtakeCounter = 0.0f;
    aiState = AiState::FollowingPath;
}

void OpponentControl::SetDifficulty(AiDifficulty newDifficulty) {
    using engine::Random;
    switch (newDifficulty) {
        case AiDifficulty::Custom:
            return;
        case AiDifficulty::Easy:
            missionPace = 0.55f;
            accelerationSensitivity = 0.5f;
            brakeSensitivity = 0.5f;
            accelerationWander = Random::Range(0.5f, 0.75f);
            nitroProbability = Random::Range(0.0f, 0.25f);
            break;
        case AiDifficulty::Meduim:
            missionPace = 0.65f;
            accelerationSensitivity = 0.8f;
            brakeSensitivity = 0.8f;
            accelerationWander = Random::Range(0.1f, 0.25f);
            nitroProbability = Random::Range(0.25f, 0.75f);
            break;
        case AiDifficulty::Hard:
            missionPace = 0.75f;
            accelerationSensitivity = 1.0f;
            brakeSensitivity = 1.0f;
            accelerationWander = 0.0f;
            nitroProbability = Random::Range(0.5f, 1.0f);
            break;
    }
    difficulty = newDifficulty;
}

// ---- driving ------------------------------------------------------------------------------------------------

void OpponentControl::FixedUpdate() {
    Statistics* racer = stats.get();
    Car_Controller* car = car_controller.get();
    if (!racer || !car) return;
    currentSpeed = car->currentSpeed;
    topSpeed = brakezone || racer->knockedOut ? brakeSpeed : car->topSpeed * MissionPace();
    if (IsNavigateAIStart) NavigateAI();
}

float OpponentControl::MissionPace() const {
    // The computer at the wheel of the player's car drives at the car's full pace.
    if (!inMission_ || gameObject().CompareTag("Player")) return 1.0f;
    return missionPace;
}

void OpponentControl::ChooseTarget() {
    if (gameType == GameData::raceType) {
        target = stats->target;
        return;
    }
    const bool flags = gameType == GameData::flagType;
    if (!flags && gameType != GameData::checkPointType) return;
    engine::Transform* goal = nullptr;
    const PlayerManager* player = playerRef.get();
    if (gameObject().CompareTag("Player")) {
        // At the wheel of the player's own car (the computer drives it for the player), the player's arrow leads:
        // the live checkpoint or pick-up point, the drop point of the flag it carries, or the car that has it.
        if (!playerArrow_) playerArrow_ = MissionArrows::Player();
        if (const PlayerArrowLookAt* arrow = playerArrow_.get()) goal = arrow->target.get();
    } else if (flags && player && player->gotFlag) {
        // Chase the player while the player carries the flag.
        goal = player->transform().root();
    } else {
        // The opponents' arrow: the live checkpoint, the flag to pick up, or its drop point once an opponent has it.
        if (!opponentsArrow_) opponentsArrow_ = MissionArrows::Opponents();
        if (const AiArrowDirection* arrow = opponentsArrow_.get()) goal = arrow->target.get();
    }
    if (!goal) return;
    // The mission's objects stand on the road and the cars drive on it: a goal far off is reached by following
    // the route, which leads past every checkpoint and flag point in turn; a close one is driven at directly.
    engine::Transform* route = stats->target.get();
    const bool close = Vec::Magnitude(goal->position() - transform().position()) <= missionDirectReach;
    target = close || !route ? goal : route;
}

void OpponentControl::NavigateAI() {
    ChooseTarget();
    engine::Transform* aim = target.get();
    if (!aim) return;  // nothing to aim at: the car keeps its last inputs

    engine::Transform& me = transform();
    const float clock = static_cast<float>(engine::Time::time());
    requiredSpeed = topSpeed;
    aproachingAngle = Vec::Angle(me.forward(), aim->forward());
    const Vector3 spin = body_ ? body_->angularVelocity() : Vector3(0.0f);
    spinningAngle = Vec::Magnitude(spin) * cautionAmount;
    cautionRequired =
        cautionAngle == 0.0f ? 0.0f : Mathf::Clamp(std::max(spinningAngle, aproachingAngle) / cautionAngle, 0.0f, 1.0f);
    requiredSpeed = std::min(Mathf::Lerp(topSpeed, topSpeed * cautionSpeed, cautionRequired), FollowSpeed());

    const float offset = aiState == AiState::Overtaking
                             ? avoidOffset
                             : (2.0f * Mathf::PerlinNoise(clock * wanderRate, randomValue) - 1.0f) * maxWanderDistance;
    offsetTargetPos = aim->position() + aim->right() * offset;

    throttleSensitvity = requiredSpeed < currentSpeed ? brakeSensitivity : accelerationSensitivity;
    throttle = Mathf::Clamp((requiredSpeed - currentSpeed) * throttleSensitvity, -1.0f, 1.0f);
    throttle *= (1.0f - accelerationWander) +
                Mathf::PerlinNoise(clock * accelerationFluctationRate, randomValue) * accelerationWander;

    steerVector = me.InverseTransformPoint(offsetTargetPos);
    targetAngle = std::atan2(steerVector.x, steerVector.z) * Mathf::Rad2Deg;
    newSteer = Mathf::Clamp(targetAngle * steerSensitivity, -1.0f, 1.0f);
    if (reverse) {
        sliding = false;  // backing up drives backwards on purpose
    } else {
        const TyreReading tyres = ReadTyres();
        throttle = EaseToTheGrip(throttle, newSteer, tyres);
        HoldOffInASlide(tyres);
    }
    FeedInput(throttle, throttle, newSteer);
}

namespace {
// 1 while a tyre works below its grip peak, falling in a straight line to 0 at twice the peak's slip; 1 without
// a reading.
float BelowPeak(float slip, float peak) {
    return peak > 0.0f ? Mathf::Clamp(2.0f - slip / peak, 0.0f, 1.0f) : 1.0f;
}
}  // namespace

OpponentControl::TyreReading OpponentControl::ReadTyres() const {
    TyreReading tyres;
    const Car_Controller* car = car_controller.get();
    if (!car) return tyres;
    // Pulling away or nudged at walking pace, the slips say little: no reading.
    const Vector3 velocity = car->velocityDir;
    if (std::hypot(velocity.x, velocity.z) <= kSlideSpeed) return tyres;
    tyres.bodySlip = std::atan2(std::fabs(velocity.x), velocity.z) * Mathf::Rad2Deg;
    if (car->wheelcolliderList.size() != 4) return tyres;
    const bool frontDriven = car->_propulsion == Car_Controller::Propulsion::FWD;
    engine::WheelHit hit;
    for (size_t i = 0; i < 4; ++i) {
        const engine::WheelCollider* wheel = car->wheelcolliderList[i].get();
        if (!wheel || !wheel->GetGroundHit(hit)) continue;  // a wheel in the air tells nothing
        const bool rear = i >= 2;
        if (rear != frontDriven && std::fabs(hit.forwardSlip) > std::fabs(tyres.drivenSlip)) {
            tyres.drivenSlip = hit.forwardSlip;
            tyres.drivenPeak = wheel->forwardFriction.extremumSlip;
        }
        if (rear && std::fabs(hit.sidewaysSlip) > tyres.rearSlide) {
            tyres.rearSlide = std::fabs(hit.sidewaysSlip);
            tyres.rearPeak = wheel->sidewaysFriction.extremumSlip;
        }
    }
    return tyres;
}

float OpponentControl::EaseToTheGrip(float throttle, float steer, const TyreReading& tyres) {
    // Sideways or rolling backwards is HoldOffInASlide's to handle.
    if (tyres.bodySlip >= 90.0f) return throttle;
    if (throttle > 0.0f) {
        const float body = 1.0f - Mathf::Clamp((tyres.bodySlip - kGripAngle) / (kSlideAngle - kGripAngle), 0.0f, 1.0f);
        const float spin = BelowPeak(std::max(tyres.drivenSlip, 0.0f), tyres.drivenPeak);
        const float rear = BelowPeak(tyres.rearSlide, tyres.rearPeak);
        return std::min(throttle, body * spin * rear);
    }
    if (throttle < 0.0f) {
        const float lock = Mathf::Clamp((std::fabs(steer) - kTrailBrakeFrom) / (1.0f - kTrailBrakeFrom), 0.0f, 1.0f);
        const float trail = 1.0f - (1.0f - kTrailBrakeAtLock) * lock;
        // A locked wheel has lost its grip, sideways too: let it roll again, keeping some pressure on.
        const float locking = BelowPeak(std::max(-tyres.drivenSlip, 0.0f), tyres.drivenPeak);
        return std::max(throttle, -trail * std::max(locking, kLockedBrake));
    }
    return throttle;
}

void OpponentControl::HoldOffInASlide(const TyreReading& tyres) {
    sliding = false;
    const Car_Controller* car = car_controller.get();
    if (!car) return;
    const Vector3 velocity = car->velocityDir;
    const float slip = tyres.bodySlip;  // 0 at walking pace
    if (slip >= kRollingBackAngle) {
        // The vehicle takes a brake held while it rolls backwards for reverse gear: it would only speed up.
        throttle = std::max(throttle, 0.0f);
    } else if (slip > kSlideAngle) {
        // Throttle keeps the driven wheels spinning and the car turning circles round its own tail. The brake
        // still slows a car that moves forwards, but one sliding sideways would take it for reverse gear.
        sliding = true;
        throttle = velocity.z < kSlideBrakeSpeed ? 0.0f : std::min(throttle, 0.0f);
    }
}

void OpponentControl::FeedInput(float motor, float brake, float steer) {
    Car_Controller* car = car_controller.get();
    if (!car) return;
    if (reverse) {
        motor = 0.0f;
        brake = 1.0f;
        steer = -steer;
    } else {
        motor = Mathf::Clamp(motor, 0.0f, 1.0f);
        brake = -Mathf::Clamp(brake, -1.0f, 0.0f);
    }
    car->motorInput = motor;
    car->brakeInput = brake;
    car->handbrakeInput = 0.0f;
    car->steerInput = steer + 2.0f * avoidanceSteer;
}

// ---- stuck, back-up and respawn -----------------------------------------------------------------------------

void OpponentControl::Update() {
    CheckIfStuck();
    if (reverse) BackUpStep();
    if (overtakeNow) OvertakeStep();
    if (nitroBurning_) NitroStep();
}

void OpponentControl::CheckIfStuck() {
    const RaceManager* race = RaceManager::instance.get();
    const Statistics* racer = stats.get();
    if (!race || !race->raceStarted || !racer || racer->finishedRace || racer->knockedOut) return;
    // Backing up moves the car faster than a stuck one, which restarts the stuck clock: a car that backs off a
    // wall and drives into it again would rock there for ever. Passing a route node counts as getting free.
    if (racer->lastPassedNode.get() != backUpNode_.get()) {
        backUpNode_ = racer->lastPassedNode;
        backUpsHere_ = 0;
    }
    if (currentSpeed > kStuckSpeed) {
        stuckTimer = 0.0f;
    } else {
        stuckTimer += engine::Time::deltaTime();
        if (stuckTimer >= kBackUpAfter && !reverse && somethingFront) {
            if (++backUpsHere_ < kBackUpsBeforeRespawn) {
                BackUp();
            } else {
                backUpsHere_ = 0;
                RespawnRacer();
                return;
            }
        }
    }
    if (stuckTimer >= respawnTime) {
        RespawnRacer();
        return;
    }
    CheckIfOffRoad(*race);
}

void OpponentControl::CheckIfOffRoad(const RaceManager& race) {
    // Only a driver that steers along the route has left it by being far from it; the missions' goals and a
    // chased flag carrier may lie anywhere.
    if (race.roadHalfWidth <= 0.0f || gameType != GameData::raceType || !tracker_) {
        offRoadTimer = 0.0f;
        return;
    }
    if (DistanceFromRoute() <= race.roadHalfWidth + offRoadMargin) {
        offRoadTimer = 0.0f;
        return;
    }
    offRoadTimer += engine::Time::deltaTime();
    if (offRoadTimer >= offRoadTime) RespawnRacer();
}

float OpponentControl::DistanceFromRoute() const {
    const ProgressTracker* tracker = tracker_.get();
    if (!tracker) return 0.0f;
    const Vector3 offset = transform().position() - tracker->progressPoint.position;
    const Vector3 along = tracker->progressPoint.direction;
    // Level components only: across the route on the ground, whatever the slope or the height of the car.
    const float alongLength = std::hypot(along.x, along.z);
    if (alongLength <= 0.0f) return std::hypot(offset.x, offset.z);
    return std::fabs(offset.x * along.z - offset.z * along.x) / alongLength;
}

void OpponentControl::BackUp() {
    reverse = true;  // Update takes it from here, starting this frame
}

void OpponentControl::BackUpStep() {
    if (reverseTimer < kBackUpSeconds) {
        reverseTimer += engine::Time::deltaTime();
        return;
    }
    reverseTimer = 0.0f;
    reverse = false;
}

void OpponentControl::RespawnRacer() {
    stuckTimer = 0.0f;
    offRoadTimer = 0.0f;
    RaceManager* race = RaceManager::instance.get();
    Statistics* racer = stats.get();
    engine::Transform* node = racer ? racer->lastPassedNode.get() : nullptr;
    if (!race || !node) return;
    race->RespawnRacer(*transform().root(), *node, kRespawnGhostSeconds);
}

// ---- probes and overtaking ----------------------------------------------------------------------------------

bool OpponentControl::Probe(const Vector3& origin, const Vector3& direction, float reach, engine::Transform*& racer,
                            float* distance) const {
    racer = nullptr;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(origin, direction, hit, reach)) return false;
    if (distance) *distance = hit.distance;
    engine::SceneObject* object = hit.gameObject.get();
    static const int ignoreLayer = engine::LayerMask::NameToLayer("IgnoreCollision");
    if (object && object->layer() != ignoreLayer) racer = RacerOf(*object);
    return true;
}

void OpponentControl::Sensors() {
    avoidanceSteer = 0.0f;
    somethingFront = somethingLeft = somethingRight = false;

    engine::Transform& me = transform();
    const Vector3 origin = me.position() + Vec::Up() * sensorHeight;
    const Vector3 forward = me.forward();
    const Vector3 up = me.up();
    const Vector3 lateral = me.right() * forwardLateralDistance;
    const float swerve = kSwerve * avoidanceSensitivity;
    engine::Transform* racer = nullptr;

    racerAhead.reset();
    racerAheadDistance = forwardDistance;
    // The middle forward probe and the two beside it; only the middle one starts an overtake.
    const Vector3 forwardOrigins[] = {origin, origin + lateral, origin - lateral};
    for (int i = 0; i < 3; ++i) {
        float distance = forwardDistance;
        if (!Probe(forwardOrigins[i], forward, forwardDistance, racer, &distance)) continue;
        somethingFront = true;
        if (racer && i == 0) StartOvertaking(*racer);
        if (racer && distance < racerAheadDistance && IsAhead(*racer)) {
            racerAhead = racer;
            racerAheadDistance = distance;
        }
    }

    struct SideProbe {
        float degrees;
        float reach;
    };
    const SideProbe sides[] = {{kDiagonalProbeAngle, angleDistance},
                               {-kDiagonalProbeAngle, angleDistance},
                               {90.0f, sidewayDistance},
                               {-90.0f, sidewayDistance}};
    for (const SideProbe& side : sides) {
        const Vector3 direction = engine::Quat::AngleAxis(side.degrees, up) * forward;
        if (!Probe(origin, direction, side.reach, racer)) continue;
        const bool right = side.degrees > 0.0f;
        (right ? somethingRight : somethingLeft) = true;
        // Steer away from a racer alongside; a later probe's swerve replaces an earlier one's.
        if (racer) avoidanceSteer = right ? -swerve : swerve;
    }
}

bool OpponentControl::IsAhead(const engine::Transform& racer) const {
    // Within 45 degrees of the heading: a car alongside whose flank a probe catches is not followed (two cars
    // side by side would each wait for the other).
    const Vector3 local = transform().InverseTransformPoint(racer.position());
    return local.z > std::fabs(local.x);
}

float OpponentControl::FollowSpeed() const {
    engine::Transform* other = racerAhead.get();
    const Car_Controller* car = car_controller.get();
    if (!other || !car) return std::numeric_limits<float>::infinity();
    // Its speed along this car's heading, from its own reading of the last step.
    const Car_Controller* otherCar = other->gameObject().GetComponent<Car_Controller>();
    const Vector3 velocity = otherCar ? other->TransformDirection(otherCar->velocityDir) : Vector3(0.0f);
    const float ahead = std::max(Vec::Dot(velocity, transform().forward()), 0.0f);
    const float closing = std::max(racerAheadDistance - kFollowStop, 0.0f) / kFollowHeadway;
    return (ahead + closing) * car->SpeedFactor();
}

void OpponentControl::StartOvertaking(engine::Transform& racer) {
    overtakeTarget = &racer;
    if (aiState != AiState::Overtaking) AttemptOvertake();
}

void OpponentControl::EndOvertake() {
    overtakeNow = false;
    aiState = AiState::FollowingPath;
    overtakeCounter = 0.0f;
}

void OpponentControl::AttemptOvertake() {
    aiState = AiState::Overtaking;
    overtakeNow = true;  // Update takes it from here, one step per frame
}

void OpponentControl::OvertakeStep() {
    overtakeCounter += engine::Time::deltaTime();
    engine::Transform& me = transform();
    if (overtakeCounter > maxOvertakeTime) {
        EndOvertake();
        return;
    }
    engine::Transform* other = overtakeTarget.get();
    if (!other) return;
    // Aim to the other side of the path from the racer being passed.
    const Vector3 local = me.InverseTransformPoint(other->position());
    avoidOffset = std::atan2(local.x, local.z) >= 0.0f ? -overtakeStrength : overtakeStrength;
    const Vector3 toOther = other->position() - me.position();
    const float distance = Vec::Magnitude(toOther);
    if ((Vec::Angle(me.forward(), toOther) > 90.0f && distance > kOvertakeLeftBehind) || distance > kOvertakeLost)
        EndOvertake();
}

void OpponentControl::OnCollisionEnter(const engine::Collision& collision) {
    engine::SceneObject* other = collision.rigidbody ? &collision.rigidbody->gameObject() : collision.gameObject.get();
    if (!other) return;
    TakeFlagFrom(*other);
    engine::Transform* racer = RacerOf(*other);
    if (!racer) return;
    const Vector3 toOther = racer->position() - transform().position();
    if (Vec::Angle(transform().forward(), toOther) < 90.0f) StartOvertaking(*racer);
}

// ---- nitro and brake zones ----------------------------------------------------------------------------------

void OpponentControl::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("NitroTrigger")) return;
    if (engine::Random::Value() <= nitroProbability) Nitro(kNitroSeconds);
}

void OpponentControl::OnTriggerStay(engine::Collider& other) {
    if (const Brakezone* zone = other.gameObject().GetComponent<Brakezone>()) {
        brakezone = true;
        // Zones are laid out in miles per hour; a vehicle showing km/h takes the same corner speed.
        const Car_Controller* car = car_controller.get();
        brakeSpeed = car ? zone->targetSpeed * car->SpeedFactor() / Car_Controller::kMphFactor : zone->targetSpeed;
    }
}

void OpponentControl::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().GetComponent<Brakezone>()) brakezone = false;
}

void OpponentControl::Nitro(float seconds) {
    Car_Controller* car = car_controller.get();
    const Statistics* racer = stats.get();
    if (!enabled() || !car || (racer && racer->knockedOut) || car->usingNitro) return;
    car->usingNitro = !somethingFront;
    nitroBurning_ = true;
    nitroRemaining_ = seconds;
}

void OpponentControl::NitroStep() {
    nitroRemaining_ -= engine::Time::deltaTime();
    if (nitroRemaining_ > 0.0f) return;
    nitroBurning_ = false;
    if (Car_Controller* car = car_controller.get()) car->usingNitro = false;
}

// ---- the flag mission ---------------------------------------------------------------------------------------

void OpponentControl::ActivateFlagCollection() {
    Invoke("CanTake", kFlagRearmSeconds);
}

void OpponentControl::CanTake() {
    canTakeFlag = true;
}

void OpponentControl::TakeFlagFrom(engine::SceneObject& other) {
    if (!canTakeFlag) return;
    // Only a car that can carry the flag takes it, so it never vanishes; at the wheel of the player's car the
    // player's own rule takes it (the player's control hears the contact, driving or not).
    OpponentManager* mine = GetComponentInParent<OpponentManager>();
    if (!mine) return;
    if (other.CompareTag("Player")) {
        PlayerManager* carrier = other.GetComponentInParent<PlayerManager>();
        if (!carrier || !carrier->gotFlag) return;
        if (PlayerControl* player = other.GetComponentInParent<PlayerControl>()) {
            player->canTakeFlag = false;
            player->ActivateFlagCollection();
        }
        carrier->gotFlag = false;
        Show(carrier->playerFlag, false);
        // The player's arrow now points at the car that has the flag.
        MissionArrows::AimPlayer(transform().root());
    } else if (other.CompareTag("Opponent")) {
        OpponentManager* carrier = other.GetComponentInParent<OpponentManager>();
        if (!carrier || carrier == mine || !carrier->gotFlag) return;
        if (OpponentControl* driver = other.GetComponentInParent<OpponentControl>()) {
            driver->canTakeFlag = false;
            driver->ActivateFlagCollection();
        }
        carrier->gotFlag = false;
        Show(carrier->flag, false);
    } else {
        return;
    }
    mine->gotFlag = true;
    Show(mine->flag, true);
}

}  // namespace Trelvik
