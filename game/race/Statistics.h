#pragma once
// Statistics: one racer's race record — lap, position, clocks, best lap, checkpoint count, speed-trap total and
// whether its race is over. It walks the route's nodes to know which have been passed this lap, counts laps at
// the finish line once every node has been passed, pays out checkpoints and speed traps, keeps the best lap on
// the device, notices a racer driving the wrong way or stuck on its roof, and ends the racer's race. The race
// manager finds racers by looking for this component.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/race/Checkpoint.h"
#include "game/race/RacerDetails.h"

namespace engine {
class RigidBody;
}

namespace Trelvik {

class Statistics final : public engine::Behaviour {
    BR_COMPONENT(Statistics)
public:
    RacerDetails racerDetails;

    // ---- route progress ----------------------------------------------------------------------------------
    // The racer's look-ahead point (its progress tracker's): nodes count as passed, and the heading as wrong,
    // from there.
    engine::Ref<engine::Transform> target;
    // The route's nodes in order, and which of them have been passed this lap.
    std::vector<engine::Ref<engine::Transform>> path;
    std::vector<bool> passednodes;
    int currentNodeNumber = 0;  // the next node to pass
    // The node behind the last one passed: where the racer is put back when stuck.
    engine::Ref<engine::Transform> lastPassedNode;
    bool passedAllNodes = false;  // the lap's last node has been passed
    float registerDistance = 10.0f;
    // The checkpoints that count in this race, and which of them have been passed this lap.
    std::vector<engine::Ref<engine::Transform>> checkpoints;
    std::vector<bool> passedcheckpoints;
    int checkpoint = 0;  // time checkpoints registered
    bool goingWrongway = false;
    float wrongwayTimer = 0.0f;  // seconds facing against the route while moving
    float reviveTimer = 0.0f;    // seconds upside down (or going the wrong way, when that respawns too)
    int rank = 0;                // race position, 1 = leading
    float speedRecord = 0.0f;    // sum of speeds at speed traps

    // ---- timing ------------------------------------------------------------------------------------------
    int lap = 0;  // 1-based once the racer's first frame has run
    // Clocks in seconds, and the same as race time texts. The lap clock counts down in count-down races.
    float lapTimeCounter = 0.0f;
    float totalTimeCounter = 0.0f;
    float prevLapCounter = 0.0f;
    float bestLapCounter = 0.0f;  // 0 until the first lap ends
    std::string currentLapTime;
    std::string totalRaceTime;
    std::string prevLapTime;
    std::string bestLapTime;

    bool finishedRace = false;
    bool knockedOut = false;
    // In a lap knockout, the racer whose lap end knocked this one out; null for a racer that is in, or that was
    // put out by a clock.
    engine::Ref<Statistics> knockedOutBy;
    bool infiniteLaps = false;  // a time trial: laps never end the race

    // The player's statistics.
    static inline engine::Ref<Statistics> mee;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // A lap completed at the finish line.
    void NewLap();
    // Ends this racer's race.
    void FinishRace();
    // A checkpoint passed for the first time this lap.
    void RegisterCheckpoint(Checkpoint::CheckpointType type, float timeAdd);
    // Keeps the race's best lap and the track's stored best lap.
    void CheckForBestTime();
    // After a lap, the ghost drives the best lap of the race.
    void GhostVehicleLogic(bool firstLap, bool beatLastLap);
    // Hands the vehicle to the computer driver, or back to the player.
    void AIMode();
    void PlayerMode();
    // Takes the drivers off this racer.
    void StopBike();

    // Route bookkeeping, at the first frame and then every frame.
    void FindPath();
    void FindCheckpoints();
    void GetPath();
    void CheckForWrongway();
    void CheckForRespawn();

private:
    bool IsPlayer() const;
    void RunClocks();
    void ClearLapFlags();
    void StoreBestTime();
    // A race message on the race display, shown for seconds in white.
    void ShowMessage(const std::string& text, float seconds) const;

    engine::Ref<engine::RigidBody> rigid_;
};

}  // namespace Trelvik
