#pragma once
// RaceManager: owns one race of a track scene, from the scene coming up to the race being over. It takes the
// race settings (authored on the scene, overridden by the saved preferences), adjusts them for the race type,
// turns the route nodes along the route, places the player and the opponents on the grid, names them, runs the
// countdown and releases the cars at "GO!". During the race it pauses and resumes, puts stuck racers back on
// the route and shows the ghost of the best lap. At the end it knocks out and eliminates racers, shows the
// finish or fail screen, hands the reward to the results screen and opens the next career level.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "game/control/OpponentControl.h"

namespace Trelvik {

class Statistics;

class RaceManager : public engine::Behaviour {
    BR_COMPONENT(RaceManager)
public:
    enum class RaceType {
        Circuit = 0,
        LapKnockout = 1,
        TimeTrial = 2,
        SpeedTrap = 3,
        Checkpoints = 4,
        Elimination = 5,
        Drift = 6
    };
    enum class RaceState { StartingGrid = 0, Racing = 1, Paused = 2, Complete = 3, KnockedOut = 4, Replay = 5 };
    enum class PlayerSpawnPosition { Randomized = 0, Selected = 1 };
    enum class TimerType { CountUp = 0, CountDown = 1 };
    enum class AISpawnType { Randomized = 0, Order = 1 };
    using AiDifficulty = OpponentControl::AiDifficulty;

    // Race types by their stored names ("Circuit", "LapKnockout", ...).
    static std::string_view RaceTypeName(RaceType type);
    // Every stored name, in RaceType order: what the levels file and the command line accept.
    static std::span<const std::string_view> RaceTypeNames();
    static std::optional<RaceType> RaceTypeFromName(std::string_view name);

    RaceManager();

    // ---- race settings -------------------------------------------------------------------------------
    AiDifficulty aiDifficulty = AiDifficulty::Custom;
    RaceType _raceType = RaceType::Circuit;
    PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Randomized;
    AISpawnType _aiSpawnType = AISpawnType::Randomized;
    TimerType timerType = TimerType::CountUp;
    int totalLaps = 3;
    int totalRacers = 4;      // the player included
    int playerStartRank = 4;  // 1-based grid slot
    int countdownFrom = 3;
    float countdownDelay = 3.0f;
    float countdownTimer = 1.0f;
    float initialCheckpointTime = 10.0f;
    // Half the track's road width (its widest), from the route line to the edge line. Computer drivers that stay
    // well beyond it are put back on the route; 0 (a scene without a road) leaves them alone.
    float roadHalfWidth = 0.0f;
    float driftTimeLimit = 60.0f;
    float eliminationTime = 30.0f;
    float ghostAlpha = 0.3f;
    float goldDriftPoints = 10000.0f;
    float silverDriftPoints = 5000.0f;
    float bronzeDriftPoints = 1000.0f;
    bool timeLimit = false;
    std::string playerName = "You";
    bool loadRacePreferences = false;
    bool showStartingGrid = false;
    bool continueAfterFinish = true;
    bool showRacerNames = true;
    bool showRacerPointers = true;
    bool showRaceInfoMessages = true;
    bool forceWrongwayRespawn = false;
    bool allowDuplicateRacers = false;
    bool assignAiRacerNames = true;
    bool assignPlayerName = true;
    bool enableGhostVehicle = true;
    bool useGhostMaterial = false;
    bool enableReplay = true;
    bool autoStartReplay = false;
    bool timeTrialAutoDrive = true;

    // ---- references ----------------------------------------------------------------------------------
    engine::Ref<engine::Transform> pathContainer;
    engine::Ref<engine::Transform> spawnpointContainer;
    engine::Ref<engine::Transform> checkpointContainer;
    engine::Ref<engine::Transform> timeTrialStartPoint;
    // Object templates.
    engine::Ref<engine::SceneObject> playerCar;
    std::vector<engine::Ref<engine::SceneObject>> opponentCars;
    engine::Ref<engine::SceneObject> playerPointer;
    engine::Ref<engine::SceneObject> opponentPointer;
    engine::Ref<engine::SceneObject> racerName;
    // The racer-names text once loaded.
    std::optional<std::string> opponentNames;
    // Ghost look: this shader on copies of the car's own materials ("Transparent/Diffuse" when unset), or
    // ghostMaterial in every slot with useGhostMaterial.
    std::shared_ptr<const engine::Shader> ghostShader;
    std::shared_ptr<engine::Material> ghostMaterial;

    // ---- runtime state -------------------------------------------------------------------------------
    static inline engine::Ref<RaceManager> instance;

    RaceState _raceState = RaceState::StartingGrid;
    int currentCountdownTime = 0;
    bool startCountdown = false;
    bool raceStarted = false;
    bool raceCompleted = false;
    std::vector<engine::Ref<engine::Transform>> spawnpoints;
    std::vector<std::string> opponentNamesList;
    std::vector<engine::Ref<Statistics>> eliminationList;
    engine::Ref<engine::SceneObject> mainplayer;
    engine::Ref<engine::SceneObject> activeGhostCar;
    float eliminationCounter = 0.0f;
    // The fail screen's heading and explanation, set when the player is knocked out.
    std::string title;
    std::string reason;

    // ---- engine hooks --------------------------------------------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // ---- operations ----------------------------------------------------------------------------------
    // Counts down after delay seconds and releases the cars at "GO!".
    engine::Routine Countdown(float delay);
    void StartRace();
    void SwitchRaceState(RaceState state);
    // Any countdown text on the display means the race is running: leaves a pause or the starting grid.
    void SwitchToRacingState();
    // Toggles between racing and paused.
    void PauseRace();
    // Puts a racer back on the route at node, driving through everyone for ignoreCollisionTime seconds.
    void RespawnRacer(engine::Transform& racer, engine::Transform& node, float ignoreCollisionTime);
    // Shows a translucent copy of racer that replays the best lap; replaces the ghost shown before.
    void CreateGhostVehicle(engine::SceneObject& racer);
    // Takes the drivers off a racer and marks its race as over.
    void DisableRacerInput(engine::SceneObject& racer);
    void ShowHelp();
    void ShowControlSettings();

    // ---- race end ------------------------------------------------------------------------------------
    // The player's race is over with final position rank: 1st and 2nd win, the rest lose.
    void EndRace(int rank);
    // Finish text, three seconds, then the results (a win) or the fail screen (a loss).
    engine::Routine EndRaceRoutine(int rank);
    // The results screen pays the level's reward for the position.
    void CalculateRaceRewards(int pos);
    // Takes a racer out of the race; for the player the fail screen follows two seconds later.
    void KnockoutRacer(Statistics& racer);
    // One update of the knock-out hint's sweep: it fills, holds, empties and then goes away.
    void ChangeVal(float newValue);
    // The fail screen with the title and reason of the knock-out.
    void AfterDelayFail();
    // Ends an elimination race the player is the last one left in.
    void AllOpponentsEliminated();
    // The racer in last place among those still racing; null when the ranking has none.
    Statistics* GetLastPlace() const;
    // Plays the recorded race back under the cinematic camera; nothing when there is no recording.
    void AutoStartReplay();

    // otherVal when val is above it, 1 when val is zero or less, else val.
    int SetValue(int val, int otherVal);
    // stringValue with every occurrence of toRemove taken out.
    static std::string ReplaceString(std::string stringValue, std::string_view toRemove);
    // Puts every descendant of racer (not racer itself) on the named physics layer.
    void ChangeLayer(engine::Transform& racer, std::string_view layerName);
    // The race time text "mm:ss:hh" (minutes, seconds, hundredths, at least two digits each); a negative time
    // keeps its sign in every field. The second form writes into text, reusing its memory.
    static std::string FormatTime(float time);
    static void FormatTime(float time, std::string& text);

private:
    // The first frame's steps.
    void ApplyRaceTypeSettings();
    void SetUpCircuit();
    void SetUpLapKnockout();
    void SetUpTimeTrial();
    void SetUpSpeedTrap();
    void SetUpCheckpoints();
    void SetUpElimination();
    void SetUpDrift();
    void ActivateStartingGridCamera();

    void OrientRouteNodes();
    void SpawnRacers();
    void ClampRaceSettings();
    void ChoosePlayerSlot();
    engine::SceneObject* SpawnOpponent(const engine::Transform& slot);
    void SpawnPlayer(const engine::Transform& slot);
    void SetRacerPreferences();
    void LoadRacerNames();
    void AssignOpponentName(Statistics& racer);

    // Puts a racer at a pose with its rigid body at rest.
    static void PlaceStopped(engine::SceneObject& racer, const engine::Vector3& position,
                             const engine::Quaternion& rotation);
    // Ghost look: the ghost material, or the copy's own materials made see-through.
    void MakeTranslucent(engine::SceneObject& ghost);
    static void SetListenerVolume(float volume);
    // The stored master volume back on the listener, after a pause silenced it.
    static void ApplyMasterVolume();

    engine::Routine Respawn(engine::Ref<engine::Transform> racer, engine::Vector3 position, engine::Quaternion rotation,
                            float ignoreCollisionTime);

    // Every eliminationTime seconds of racing the last racer goes.
    void RunEliminationClock();
    void StartHintTween(float from, float to, float delay);

    // A countdown is under way: a second request must not count down twice.
    bool countdownRunning_ = false;
};

}  // namespace Trelvik
