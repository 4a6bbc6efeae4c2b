#include "game/race/Statistics.h"

#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Color.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/Levelmanager.h"
#include "game/control/OpponentControl.h"
#include "game/control/PlayerControl.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/SoundManager.h"
#include "game/race/DriftPointController.h"
#include "game/race/GhostVehicle.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/state/GameData.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

namespace {

using RaceType = RaceManager::RaceType;
using TimerType = RaceManager::TimerType;

constexpr float kWrongwaySeconds = 1.0f;
// The look-ahead point faces along the route; a racer turned this far from it (in raw yaw degrees) and moving
// at least this fast is going the wrong way.
constexpr float kWrongwayMinAngle = 120.0f;
constexpr float kWrongwayMaxAngle = 230.0f;
constexpr float kWrongwayMinSpeed = 5.0f;
// Rolled further than this either way, the racer is on its roof.
constexpr float kUpsideDownMinRoll = 80.0f;
constexpr float kUpsideDownMaxRoll = 280.0f;
constexpr float kReviveSeconds = 5.0f;
constexpr float kRespawnIgnoreCollisionSeconds = 3.0f;
constexpr float kLapMessageSeconds = 2.0f;
constexpr float kCheckpointMessageSeconds = 1.0f;

void CollectDescendants(const engine::Transform& root, std::vector<engine::Ref<engine::Transform>>& out) {
    for (engine::Transform* child : root.children()) {
        out.emplace_back(child);
        CollectDescendants(*child, out);
    }
}

// Active checkpoints below root, parents before their children.
void CollectCheckpoints(const engine::Transform& root, std::vector<Checkpoint*>& out) {
    for (engine::Transform* child : root.children()) {
        engine::SceneObject& object = child->gameObject();
        if (!object.activeInHierarchy()) continue;
        for (Checkpoint* cp : object.GetComponents<Checkpoint>()) out.push_back(cp);
        CollectCheckpoints(*child, out);
    }
}

bool IsFinishLine(const engine::SceneObject& volume) {
    return volume.CompareTag("FinishLine") || volume.CompareTag("Finish");
}

void PlayCue(engine::Ref<engine::AudioClip> DefaultSounds::*cue) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayDefaultSound(sound->defaultSounds.*cue);
}

// A number the way the speed trap shows it: 87 reads "87", 87.5 reads "87.5".
std::string ShortestDecimal(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------------

void Statistics::Awake() {
    // The ghost copy of the player's car is retagged before it wakes, so it never takes this over.
    if (CompareTag("Player")) mee = this;
}

void Statistics::Start() {
    const RaceManager* race = RaceManager::instance.get();
    if (!race) {
        SetEnabled(false);
        return;
    }
    rigid_ = GetComponent<engine::RigidBody>();
    FindPath();
    FindCheckpoints();
    lap = 1;
    if (race->_raceType == RaceType::Checkpoints)
        lapTimeCounter = race->initialCheckpointTime;
    else if (race->_raceType == RaceType::Elimination)
        lapTimeCounter = race->eliminationTime;
    else if (race->_raceType == RaceType::Drift && race->timeLimit)
        lapTimeCounter = race->driftTimeLimit;
    // A time trial never ends on laps, and neither does a mission: it ends on its target or its clock. A time
    // trial that is a career level ends on its laps, or the career could never get past it.
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    const bool endlessTrial = race->_raceType == RaceType::TimeTrial && !Levelmanager::mee;
    infiniteLaps = endlessTrial || mode == GameData::checkPointType || mode == GameData::flagType;
}

void Statistics::Update() {
    GetPath();
    RunClocks();
    CheckForWrongway();
    CheckForRespawn();
}

void Statistics::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void Statistics::RemapRefs(engine::RefRemap& remap) {
    remap(target);
    remap(path);
    remap(lastPassedNode);
    remap(checkpoints);
    remap(knockedOutBy);
    remap(rigid_);
}

bool Statistics::IsPlayer() const {
    return CompareTag("Player");
}

// ---- route progress -----------------------------------------------------------------------------------

void Statistics::FindPath() {
    const RaceManager* race = RaceManager::instance.get();
    if (!race || !race->pathContainer) return;
    path.clear();
    CollectDescendants(*race->pathContainer, path);
    passednodes.assign(path.size(), false);
    currentNodeNumber = 0;
    lastPassedNode = path.empty() ? engine::Ref<engine::Transform>() : path.front();
}

void Statistics::FindCheckpoints() {
    checkpoints.clear();
    passedcheckpoints.clear();
    const RaceManager* race = RaceManager::instance.get();
    if (!race || !race->checkpointContainer) return;
    // Speed traps count in a speed-trap race, time checkpoints in a checkpoint race, nothing anywhere else.
    Checkpoint::CheckpointType kept;
    if (race->_raceType == RaceType::SpeedTrap)
        kept = Checkpoint::CheckpointType::Speedtrap;
    else if (race->_raceType == RaceType::Checkpoints)
        kept = Checkpoint::CheckpointType::TimeCheckpoint;
    else
        return;
    std::vector<Checkpoint*> found;
    CollectCheckpoints(*race->checkpointContainer, found);
    for (Checkpoint* cp : found)
        if (cp->checkpointType == kept) checkpoints.emplace_back(cp->transform());
    passedcheckpoints.assign(checkpoints.size(), false);
}

void Statistics::GetPath() {
    const engine::Transform* lookAhead = target.get();
    if (path.empty() || !lookAhead) return;
    if (currentNodeNumber < 0 || currentNodeNumber >= static_cast<int>(path.size())) currentNodeNumber = 0;
    const size_t index = static_cast<size_t>(currentNodeNumber);
    // Strictly in order and at most one a frame: only the next node can be passed.
    if (const engine::Transform* node = path[index].get()) {
        const engine::Vector3 local = lookAhead->InverseTransformPoint(node->position());
        if (engine::Vec::Magnitude(local) <= registerDistance) {
            ++currentNodeNumber;
            passednodes[index] = true;
            lastPassedNode = path[index == 0 ? path.size() - 1 : index - 1];
        }
    }
    passedAllNodes = passednodes.back();
    if (currentNodeNumber >= static_cast<int>(path.size())) currentNodeNumber = 0;
}

void Statistics::CheckForWrongway() {
    const engine::Transform* lookAhead = target.get();
    if (!lookAhead) return;
    // Raw yaw angles, 0 .. 360: a heading just across the seam from the route's is far from the wrong way.
    const float difference =
        std::fabs(engine::Quat::Yaw(lookAhead->rotation()) - engine::Quat::Yaw(transform().rotation()));
    goingWrongway = wrongwayTimer >= kWrongwaySeconds;
    const engine::RigidBody* body = rigid_.get();
    const float moving = body ? engine::Vec::Magnitude(body->velocity()) : 0.0f;
    if (difference >= kWrongwayMinAngle && difference <= kWrongwayMaxAngle && moving >= kWrongwayMinSpeed)
        wrongwayTimer += engine::Time::deltaTime();
    else
        wrongwayTimer = 0.0f;
}

void Statistics::CheckForRespawn() {
    if (finishedRace && knockedOut) return;
    RaceManager* race = RaceManager::instance.get();
    const float roll = engine::Quat::Roll(transform().localRotation());
    const bool upsideDown = roll > kUpsideDownMinRoll && roll < kUpsideDownMaxRoll;
    const bool respawnWrongway = race && race->forceWrongwayRespawn && goingWrongway;
    if (!upsideDown && !respawnWrongway) {
        reviveTimer = 0.0f;
        return;
    }
    reviveTimer += engine::Time::deltaTime();
    if (reviveTimer < kReviveSeconds) return;
    if (race)
        if (engine::Transform* node = lastPassedNode.get())
            race->RespawnRacer(transform(), *node, kRespawnIgnoreCollisionSeconds);
    reviveTimer = 0.0f;
}

void Statistics::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& volume = other.gameObject();
    // The finish line counts a lap only once the lap's last node has been passed.
    if (IsFinishLine(volume) && passedAllNodes) NewLap();
    const Checkpoint* cp = volume.GetComponent<Checkpoint>();
    if (!cp) return;
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        if (checkpoints[i].get() != &volume.transform() || passedcheckpoints[i]) continue;
        passedcheckpoints[i] = true;
        RegisterCheckpoint(cp->checkpointType, cp->timeToAdd);
    }
}

// ---- clocks and laps ----------------------------------------------------------------------------------

void Statistics::RunClocks() {
    RaceManager* race = RaceManager::instance.get();
    if (race && race->raceStarted && !finishedRace && !knockedOut) {
        const float dt = engine::Time::deltaTime();
        if (race->timerType == TimerType::CountUp) {
            lapTimeCounter += dt;
        } else {
            lapTimeCounter -= dt;
            // Only a checkpoint race is lost on the clock; other count-down races let it run on below zero.
            if (lapTimeCounter <= 0.0f && race->_raceType == RaceType::Checkpoints) {
                knockedOut = true;
                race->KnockoutRacer(*this);
            }
        }
        totalTimeCounter += dt;
    }
    RaceManager::FormatTime(lapTimeCounter, currentLapTime);
    RaceManager::FormatTime(totalTimeCounter, totalRaceTime);
}

void Statistics::ClearLapFlags() {
    passednodes.assign(passednodes.size(), false);
    passedcheckpoints.assign(passedcheckpoints.size(), false);
    // The last node's flag is gone with the rest: a second finish-line volume crossed before the next frame
    // must not count the lap again.
    passedAllNodes = false;
}

void Statistics::NewLap() {
    if (finishedRace || knockedOut) return;
    RaceManager* race = RaceManager::instance.get();
    RankManager* ranks = RankManager::instance.get();
    // The racer's place as it crosses the line: the race rules below, and the finishing position, go by the order
    // at this moment, not by the position last written. In a drift race the position is the medal.
    if (ranks && race && race->_raceType != RaceType::Drift)
        if (const int live = ranks->LivePosition(*this); live > 0) rank = live;
    prevLapTime = currentLapTime;
    prevLapCounter = lapTimeCounter;
    CheckForBestTime();
    ClearLapFlags();
    ++lap;

    if (!infiniteLaps && race) {
        if (lap == race->totalLaps && race->showRaceInfoMessages && IsPlayer())
            ShowMessage("Final Lap!", kLapMessageSeconds);
        if (lap > race->totalLaps && !finishedRace && !knockedOut) FinishRace();
    }
    // Count-down clocks carry over from lap to lap.
    if (!race || race->timerType != TimerType::CountDown) lapTimeCounter = 0.0f;

    // In a knockout race the second to last completing a lap drops the last one out: one racer a lap, the n-th
    // at the end of lap n. Cars crossing the line side by side can each be second to last in turn as the one
    // behind drops out; only the first of them knocks anyone out.
    const auto knockoutDue = [&] { return ranks->KnockedOutCount() < lap - 1; };
    if (race && ranks && race->_raceType == RaceType::LapKnockout && rank == ranks->currentRacers - 1 && knockoutDue())
        if (Statistics* last = race->GetLastPlace()) {
            last->knockedOutBy = this;
            race->KnockoutRacer(*last);
        }
}

void Statistics::FinishRace() {
    if (finishedRace) return;
    finishedRace = true;
    engine::Log::Info("-----fimished race " + gameObject().name());
    RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    if (race->_raceType == RaceType::Drift)
        if (DriftPointController* drift = GetComponent<DriftPointController>()) {
            // The drift in progress at the line counts, and the medal is read from the total with it.
            drift->BankFinalDrift();
            rank = RankManager::DriftMedal(drift->totalDriftPoints, race->goldDriftPoints, race->silverDriftPoints,
                                           race->bronzeDriftPoints);
        }
    if (IsPlayer()) race->EndRace(rank);
    engine::Log::Info("fimished race " + gameObject().name());
    if (race->continueAfterFinish)
        AIMode();
    else
        race->DisableRacerInput(gameObject());
}

void Statistics::RegisterCheckpoint(Checkpoint::CheckpointType type, float timeAdd) {
    if (finishedRace || knockedOut) return;
    const RaceManager* race = RaceManager::instance.get();
    const bool messages = race && race->showRaceInfoMessages;
    if (type == Checkpoint::CheckpointType::TimeCheckpoint) {
        ++checkpoint;
        lapTimeCounter += timeAdd;
        if (!IsPlayer()) return;
        PlayCue(&DefaultSounds::checkpointSound);
        if (messages) ShowMessage("+ " + RaceManager::FormatTime(timeAdd), kCheckpointMessageSeconds);
        return;
    }
    if (!race || race->_raceType != RaceType::SpeedTrap) return;
    const Car_Controller* car = GetComponent<Car_Controller>();
    const float speed = car ? car->currentSpeed : 0.0f;
    speedRecord += speed;
    if (!IsPlayer()) return;
    PlayCue(&DefaultSounds::speedTrapSound);
    // The unit text is " mph" whatever unit the vehicle shows.
    if (messages) ShowMessage("+ " + ShortestDecimal(speed) + " mph", kCheckpointMessageSeconds);
}

// ---- best laps and the ghost --------------------------------------------------------------------------

void Statistics::CheckForBestTime() {
    // The race's best lap; an exactly equal lap changes nothing.
    if (bestLapCounter == 0.0f) {
        bestLapCounter = lapTimeCounter;
        RaceManager::FormatTime(bestLapCounter, bestLapTime);
        GhostVehicleLogic(true, false);
    } else if (prevLapCounter < bestLapCounter) {
        bestLapCounter = prevLapCounter;
        RaceManager::FormatTime(bestLapCounter, bestLapTime);
        GhostVehicleLogic(false, true);
    } else if (prevLapCounter > bestLapCounter) {
        GhostVehicleLogic(false, false);
    }
    if (IsPlayer()) StoreBestTime();
}

void Statistics::StoreBestTime() {
    const RaceManager* race = RaceManager::instance.get();
    // A count-down clock holds the time left, not the lap's time: it must not become the track's best lap.
    if (!race || race->timerType != TimerType::CountUp) return;
    const std::string& scene = engine::Engine::Current().scene().name();
    const std::string textKey = GameData::BestTimeKey(scene);
    const std::string secondsKey = GameData::BestTimeFloatKey(scene);
    const auto store = [&] {
        // The text and the seconds are one record: a kill between them must not leave them disagreeing.
        engine::KeyValueStore::Batch batch;
        engine::KeyValueStore::SetString(textKey, RaceManager::FormatTime(lapTimeCounter));
        engine::KeyValueStore::SetFloat(secondsKey, std::fabs(lapTimeCounter));
        if (race->showRaceInfoMessages) ShowMessage("New best time!", kLapMessageSeconds);
    };
    // The first lap ever completed on a track is its best; later only a faster one replaces it.
    if (!engine::KeyValueStore::HasKey(secondsKey)) store();
    if (engine::KeyValueStore::GetFloat(secondsKey) > lapTimeCounter) store();
}

void Statistics::GhostVehicleLogic(bool firstLap, bool beatLastLap) {
    RaceManager* race = RaceManager::instance.get();
    GhostVehicle* recorder = GetComponent<GhostVehicle>();
    if (!race || !race->enableGhostVehicle || !recorder) return;
    // The ghost always drives the best lap of the race: the one just driven when it is the best, else the
    // cached one.
    if (firstLap || beatLastLap)
        recorder->CacheValues();
    else
        recorder->UseCachedValues();
    race->CreateGhostVehicle(gameObject());
    recorder->ClearValues();
}

// ---- drivers ------------------------------------------------------------------------------------------

void Statistics::AIMode() {
    PlayerControl* player = GetComponent<PlayerControl>();
    if (!player) return;
    player->SetEnabled(false);
    OpponentControl* driver = GetComponent<OpponentControl>();
    if (!driver) driver = &gameObject().AddComponent<OpponentControl>();
    driver->SetEnabled(true);
}

void Statistics::PlayerMode() {
    OpponentControl* driver = GetComponent<OpponentControl>();
    if (!driver) return;
    driver->SetEnabled(false);
    PlayerControl* player = GetComponent<PlayerControl>();
    if (!player) player = &gameObject().AddComponent<PlayerControl>();
    player->SetEnabled(true);
}

void Statistics::StopBike() {
    if (RaceManager* race = RaceManager::instance.get()) race->DisableRacerInput(gameObject());
}

void Statistics::ShowMessage(const std::string& text, float seconds) const {
    if (RaceUI* ui = RaceUI::instance.get()) ui->ShowRaceInfo(text, seconds, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

}  // namespace Trelvik
