#include "game/race/RaceManager.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/Vec.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/Levelmanager.h"
#include "game/control/PlayerControl.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/PlayerCamera.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/RacerName.h"
#include "game/presentation/RacerPointer.h"
#include "game/presentation/SoundManager.h"
#include "game/race/DriftPointController.h"
#include "game/race/GhostVehicle.h"
#include "game/race/RankManager.h"
#include "game/race/ReplayManager.h"
#include "game/race/Statistics.h"
#include "game/race/TimeTrialConfig.h"
#include "game/state/DataLoader.h"
#include "game/state/GameData.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

using engine::Log;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;

namespace {

constexpr std::array<std::string_view, 7> kRaceTypeNames = {"Circuit",     "LapKnockout", "TimeTrial", "SpeedTrap",
                                                            "Checkpoints", "Elimination", "Drift"};
constexpr std::string_view kRacerNamesResource = "RacerNames";
// Respawned racers drop in from this height above the node.
constexpr float kRespawnHeight = 10.0f;
// A randomized player starts behind the front four, no further back than slot 8.
constexpr int kFirstRandomSlot = 5;
constexpr int kLastRandomSlotBound = 9;
constexpr int kMaxLaps = 1000;

// Every transform below root, depth first, parents before their children; root itself left out.
void CollectDescendants(const Transform& root, std::vector<Ref<Transform>>& out) {
    for (Transform* child : root.children()) {
        out.emplace_back(child);
        CollectDescendants(*child, out);
    }
}

// Turns node towards target; nodes grouped below it stay where they are.
void TurnKeepingChildren(Transform& node, const engine::Vector3& target) {
    struct Pose {
        Transform* child;
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    std::vector<Pose> children;
    for (Transform* child : node.children()) children.push_back({child, child->position(), child->rotation()});
    node.LookAt(target);
    for (const Pose& p : children) p.child->SetPositionAndRotation(p.position, p.rotation);
}

// The engine resolves a text resource to <name>.txt, <name> or <name>.json.
bool TextResourceExists(std::string_view name) {
    const std::filesystem::path base = engine::Resources::AssetPath(name);
    if (base.empty()) return false;
    std::error_code ec;
    for (const std::filesystem::path& p :
         {std::filesystem::path(base.string() + ".txt"), base, std::filesystem::path(base.string() + ".json")})
        if (std::filesystem::is_regular_file(p, ec)) return true;
    return false;
}

// One entry per line; blank lines count, a final line break adds nothing.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

void ShowCountdownText(const std::string& text) {
    if (RaceUI* ui = RaceUI::instance.get()) ui->SetCountDownText(text);
}

void PlayCue(engine::Ref<engine::AudioClip> DefaultSounds::*cue) {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlayDefaultSound(sound->defaultSounds.*cue);
}

bool MusicStartsAt(SoundManager::MusicStart moment) {
    SoundManager* sound = SoundManager::instance.get();
    return sound && sound->musicStart == moment;
}

}  // namespace

// ---- names ---------------------------------------------------------------------------------------------

std::string_view RaceManager::RaceTypeName(RaceType type) {
    const auto index = static_cast<size_t>(type);
    return index < kRaceTypeNames.size() ? kRaceTypeNames[index] : std::string_view{};
}

std::span<const std::string_view> RaceManager::RaceTypeNames() {
    return kRaceTypeNames;
}

std::optional<RaceManager::RaceType> RaceManager::RaceTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kRaceTypeNames.size(); ++i)
        if (kRaceTypeNames[i] == name) return static_cast<RaceType>(i);
    return std::nullopt;
}

// ---- lifecycle ----------------------------------------------------------------------------------------

RaceManager::RaceManager() {
    RegisterInvokable("ShowHelp", &RaceManager::ShowHelp);
    RegisterInvokable("AfterDelayFail", &RaceManager::AfterDelayFail);
    RegisterInvokable("ShowControlSettings", &RaceManager::ShowControlSettings);
}

void RaceManager::Awake() {
    instance = this;
    if (!loadRacePreferences) return;
    if (DataLoader* loader = engine::FindObjectOfType<DataLoader>())
        loader->LoadRacePreferences();
    else
        Log::Warning("Add a DataLoader component to your scene to load race preferences!");
}

void RaceManager::Start() {
    Invoke("ShowHelp", 2.0f);
    ApplyRaceTypeSettings();
    OrientRouteNodes();
    SpawnRacers();
}

void RaceManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RaceManager::RemapRefs(engine::RefRemap& remap) {
    remap(pathContainer);
    remap(spawnpointContainer);
    remap(checkpointContainer);
    remap(timeTrialStartPoint);
    remap(playerCar);
    remap(opponentCars);
    remap(playerPointer);
    remap(opponentPointer);
    remap(racerName);
    remap(spawnpoints);
    remap(eliminationList);
    remap(mainplayer);
    remap(activeGhostCar);
}

// ---- race-type adjustments ----------------------------------------------------------------------------

void RaceManager::ApplyRaceTypeSettings() {
    switch (_raceType) {
        case RaceType::Circuit:
            SetUpCircuit();
            break;
        case RaceType::LapKnockout:
            SetUpLapKnockout();
            break;
        case RaceType::TimeTrial:
            SetUpTimeTrial();
            break;
        case RaceType::SpeedTrap:
            SetUpSpeedTrap();
            break;
        case RaceType::Checkpoints:
            SetUpCheckpoints();
            break;
        case RaceType::Elimination:
            SetUpElimination();
            break;
        case RaceType::Drift:
            SetUpDrift();
            break;
    }
}

void RaceManager::SetUpCircuit() {
    timerType = TimerType::CountUp;
    ActivateStartingGridCamera();
}

void RaceManager::SetUpLapKnockout() {
    // One racer drops out per lap, so the race lasts one lap fewer than there are racers.
    if (totalRacers <= 1) totalRacers = 2;
    totalLaps = totalRacers - 1;
    timerType = TimerType::CountUp;
    ActivateStartingGridCamera();
}

void RaceManager::SetUpTimeTrial() {
    enableReplay = false;
    showStartingGrid = false;
    totalRacers = 1;
    timerType = TimerType::CountUp;
    ActivateStartingGridCamera();
    // There is no countdown in a time trial: music waiting for it would start at the start line instead.
    if (SoundManager* sound = SoundManager::instance.get())
        if (sound->musicStart == SoundManager::MusicStart::BeforeCountdown)
            sound->musicStart = SoundManager::MusicStart::AfterCountdown;
}

void RaceManager::SetUpSpeedTrap() {}

void RaceManager::SetUpCheckpoints() {
    timerType = TimerType::CountDown;
}

void RaceManager::SetUpElimination() {
    if (totalRacers <= 1) totalRacers = 2;
    timerType = TimerType::CountDown;
    eliminationCounter = eliminationTime;
}

void RaceManager::SetUpDrift() {
    totalRacers = 1;
    showStartingGrid = false;
    timerType = timeLimit ? TimerType::CountDown : TimerType::CountUp;
}

void RaceManager::ActivateStartingGridCamera() {
    if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivateStartingGridCamera();
}

// ---- route --------------------------------------------------------------------------------------------

void RaceManager::OrientRouteNodes() {
    if (!pathContainer) return;
    std::vector<Ref<Transform>> nodes;
    CollectDescendants(*pathContainer, nodes);
    // Each node faces the next and the last faces the first, so a racer put back on a node faces along the route.
    const size_t count = nodes.size();
    if (count < 2) return;
    for (size_t i = 0; i < count; ++i) TurnKeepingChildren(*nodes[i], nodes[(i + 1) % count]->position());
}

// ---- spawning -----------------------------------------------------------------------------------------

void RaceManager::SpawnRacers() {
    if (!playerCar) {
        Log::Error("Please add a player vehicle!");
        return;
    }
    spawnpoints.clear();
    if (spawnpointContainer) CollectDescendants(*spawnpointContainer, spawnpoints);
    if (spawnpoints.empty()) {
        Log::Error("The track has no grid slots: add spawn points below the spawn point container!");
        return;
    }

    ClampRaceSettings();
    ChoosePlayerSlot();

    const size_t authored = opponentCars.size();
    std::erase_if(opponentCars, [](const Ref<SceneObject>& t) { return !t; });
    if (opponentCars.size() != authored) Log::Warning("Empty opponent vehicle entries were left out of the race.");
    if (totalRacers - 1 > static_cast<int>(opponentCars.size())) {
        // Too few opponent vehicles for the grid: draw them at random and use them more than once.
        _aiSpawnType = AISpawnType::Randomized;
        allowDuplicateRacers = true;
    }

    const int playerSlot = playerStartRank - 1;
    for (int i = 0; i < totalRacers; ++i) {
        const Transform* slot = spawnpoints[i].get();
        if (!slot) continue;
        if (i == playerSlot)
            SpawnPlayer(*slot);
        else if (!opponentCars.empty())
            SpawnOpponent(*slot);
    }

    if (RankManager* ranks = RankManager::instance.get()) ranks->RefreshRacerCount();
    if (RaceUI* ui = RaceUI::instance.get()) ui->RefreshInRaceStandings();
    SetRacerPreferences();

    if (showStartingGrid)
        ActivateStartingGridCamera();  // the race display starts the countdown once the grid has been shown
    else
        StartRoutine(Countdown(countdownDelay));
}

void RaceManager::ClampRaceSettings() {
    totalRacers = SetValue(totalRacers, static_cast<int>(spawnpoints.size()));
    playerStartRank = SetValue(playerStartRank, totalRacers);
    totalLaps = SetValue(totalLaps, kMaxLaps);
    // A knockout race must end with its last knockout: with fewer grid slots than asked for, fewer laps.
    if (_raceType == RaceType::LapKnockout) totalLaps = std::max(1, totalRacers - 1);
}

void RaceManager::ChoosePlayerSlot() {
    if (_playerSpawnPosition != PlayerSpawnPosition::Randomized) return;
    if (totalRacers < kFirstRandomSlot) {
        // A small field has no slot behind the front four: start from the back.
        playerStartRank = totalRacers;
        return;
    }
    playerStartRank = engine::Random::Range(kFirstRandomSlot, std::min(totalRacers, kLastRandomSlotBound));
}

SceneObject* RaceManager::SpawnOpponent(const Transform& slot) {
    size_t pick = 0;
    if (_aiSpawnType == AISpawnType::Randomized)
        pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(opponentCars.size())));
    const Ref<SceneObject> vehicle = opponentCars[pick];
    const bool reuse = _aiSpawnType == AISpawnType::Randomized && allowDuplicateRacers;
    if (!reuse) opponentCars.erase(opponentCars.begin() + static_cast<std::ptrdiff_t>(pick));
    return &engine::Instantiate(*vehicle, slot.position(), slot.rotation());
}

void RaceManager::SpawnPlayer(const Transform& slot) {
    Log::Info("spawn " + playerCar->name());
    const Transform* start = &slot;
    if (_raceType == RaceType::TimeTrial) {
        if (timeTrialStartPoint)
            start = timeTrialStartPoint.get();
        else
            Log::Warning("The time trial has no start point: the player starts on the grid.");
    }
    SceneObject& car = engine::Instantiate(*playerCar, start->position(), start->rotation());
    mainplayer = car;
    if (_raceType == RaceType::TimeTrial) {
        if (!car.GetComponent<TimeTrialConfig>()) car.AddComponent<TimeTrialConfig>();
        if (enableGhostVehicle && !car.GetComponent<GhostVehicle>()) car.AddComponent<GhostVehicle>();
    }
    if (_raceType == RaceType::Drift && !car.GetComponent<DriftPointController>())
        car.AddComponent<DriftPointController>();
}

// ---- racer names, labels, difficulty --------------------------------------------------------------------

void RaceManager::SetRacerPreferences() {
    const std::vector<Statistics*> racers = engine::FindObjectsOfType<Statistics>();
    if (opponentNamesList.empty()) LoadRacerNames();

    for (Statistics* racer : racers) {
        SceneObject& vehicle = racer->gameObject();
        // Copies of a template carry its name with "(Clone)" added.
        vehicle.SetName(ReplaceString(vehicle.name(), "(Clone)"));
        const bool isPlayer = vehicle.CompareTag("Player");
        if (isPlayer) {
            if (assignPlayerName) racer->racerDetails.racerName = playerName;
        } else {
            if (assignAiRacerNames) AssignOpponentName(*racer);
            if (showRacerNames && racerName) {
                SceneObject& label = engine::Instantiate(*racerName);
                if (RacerName* tag = label.GetComponent<RacerName>()) {
                    tag->target = vehicle.transform();
                    tag->Initialize();
                }
            }
        }
        const Ref<SceneObject>& pointer = isPlayer ? playerPointer : opponentPointer;
        if (showRacerPointers && pointer) {
            if (RacerPointer* marker = engine::Instantiate(*pointer).GetComponent<RacerPointer>())
                marker->target = vehicle.transform();
        }
        if (!isPlayer)
            if (OpponentControl* driver = vehicle.GetComponent<OpponentControl>()) driver->SetDifficulty(aiDifficulty);
    }
}

void RaceManager::LoadRacerNames() {
    if (!TextResourceExists(kRacerNamesResource)) {
        Log::Warning(
            "Names not found! Please add a .txt file named 'RacerNames' with a list of names to /Resources folder.");
        return;
    }
    opponentNames = engine::Resources::LoadText(kRacerNamesResource);
    if (opponentNames) opponentNamesList = SplitLines(*opponentNames);
}

void RaceManager::AssignOpponentName(Statistics& racer) {
    if (opponentNamesList.empty()) {
        // Out of names: the opponent is called after its vehicle.
        if (racer.racerDetails.racerName.empty()) racer.racerDetails.racerName = racer.gameObject().name();
        return;
    }
    // Names are drawn without putting them back, so no two opponents share one.
    const int pick = engine::Random::Range(0, static_cast<int>(opponentNamesList.size()));
    racer.racerDetails.racerName = opponentNamesList[static_cast<size_t>(pick)];
    opponentNamesList.erase(opponentNamesList.begin() + pick);
}

// ---- countdown and start ------------------------------------------------------------------------------

engine::Routine RaceManager::Countdown(float delay) {
    // A time trial has a flying start at its start line instead.
    if (_raceType == RaceType::TimeTrial) co_return;
    // The grid prompt, the level help and the race manager itself may each ask for the countdown: count once.
    if (countdownRunning_ || raceStarted) co_return;
    countdownRunning_ = true;
    // The display may run this routine on its own object: stop if the race manager goes first.
    const Ref<RaceManager> self(this);

    Log::Info("mainplayer " + (mainplayer ? mainplayer->name() : std::string("none")));
    SwitchRaceState(RaceState::Racing);
    if (MusicStartsAt(SoundManager::MusicStart::BeforeCountdown)) SoundManager::instance->StartMusic();

    co_await engine::WaitSeconds(delay);
    if (!self) co_return;
    startCountdown = true;
    currentCountdownTime = countdownFrom + 1;

    while (startCountdown) {
        countdownTimer -= engine::Time::deltaTime();
        if (currentCountdownTime >= 1) {
            if (countdownTimer < 0.01f) {
                const int shown = currentCountdownTime--;
                countdownTimer = 1.0f;
                // Counting down to 0 shows nothing: "GO!" follows on the next frame.
                if (shown >= 2) {
                    ShowCountdownText(std::to_string(currentCountdownTime));
                    PlayCue(&DefaultSounds::countdownSound);
                }
            }
            co_await engine::NextFrame();
            if (!self) co_return;
        }
        if (currentCountdownTime <= 0) {
            startCountdown = false;
            ShowCountdownText("GO!");
            PlayCue(&DefaultSounds::startRaceSound);
            StartRace();
            if (CameraManager* cameras = CameraManager::instance.get()) cameras->ActivatePlayerCamera();
            co_await engine::WaitSeconds(1.0);
            if (!self) co_return;
            ShowCountdownText("");
            co_await engine::NextFrame();
            if (!self) co_return;
        }
    }
    countdownRunning_ = false;
}

void RaceManager::StartRace() {
    const std::vector<Statistics*> racers = engine::FindObjectsOfType<Statistics>();
    eliminationList.clear();
    for (Statistics* racer : racers) {
        if (Car_Controller* car = racer->GetComponent<Car_Controller>()) car->controllable = true;
        if (_raceType == RaceType::Elimination) eliminationList.emplace_back(racer);
    }
    if (enableReplay)
        if (ReplayManager* replay = GetComponent<ReplayManager>()) replay->GetRacersAndStartRecording(racers);
    if (MusicStartsAt(SoundManager::MusicStart::AfterCountdown)) SoundManager::instance->StartMusic();
    raceStarted = true;
}

// ---- race state ---------------------------------------------------------------------------------------

void RaceManager::SwitchRaceState(RaceState state) {
    _raceState = state;
    if (RaceUI* ui = RaceUI::instance.get()) ui->UpdateUIPanels();
}

void RaceManager::SwitchToRacingState() {
    // Through Paused so that a display showing the pause panel puts it away.
    SwitchRaceState(RaceState::Paused);
    SwitchRaceState(RaceState::Racing);
    Log::Info("switch to racing state");
    SwitchRaceState(RaceState::Racing);
    engine::Time::SetTimeScale(1.0f);
    ApplyMasterVolume();
    Log::Info("show help here");
}

void RaceManager::PauseRace() {
    if (raceCompleted) return;
    // Pause toggles a running race only: the grid, the fail screen and the replay have their own controls, and
    // resuming from them would drop the player back into a race that is over for them.
    if (_raceState == RaceState::Paused) {
        SwitchRaceState(RaceState::Racing);
        engine::Time::SetTimeScale(1.0f);
        ApplyMasterVolume();
        Log::Info("resume");
    } else if (_raceState == RaceState::Racing) {
        SwitchRaceState(RaceState::Paused);
        engine::Time::SetTimeScale(0.0f);
        SetListenerVolume(0.0f);
        Log::Info("pause");
    }
}

// ---- respawn ------------------------------------------------------------------------------------------

void RaceManager::RespawnRacer(Transform& racer, Transform& node, float ignoreCollisionTime) {
    if (!raceStarted) return;
    StartRoutine(Respawn(Ref<Transform>(racer), node.position(), node.rotation(), ignoreCollisionTime));
}

engine::Routine RaceManager::Respawn(Ref<Transform> racer, engine::Vector3 position, engine::Quaternion rotation,
                                     float ignoreCollisionTime) {
    Transform* body = racer.get();
    if (!body) co_return;
    PlaceStopped(body->gameObject(), position + engine::Vec::Up() * kRespawnHeight, rotation);
    // Opponents drive through everyone for a moment so they do not land on someone.
    if (!body->CompareTag("Player")) ChangeLayer(*body, "IgnoreCollision");
    co_await engine::WaitSeconds(ignoreCollisionTime);
    if (Transform* back = racer.get()) ChangeLayer(*back, "Default");
}

// ---- ghost --------------------------------------------------------------------------------------------

void RaceManager::CreateGhostVehicle(SceneObject& racer) {
    if (SceneObject* previous = activeGhostCar.get()) engine::Destroy(*previous);

    // The copy wakes only once it is a ghost, so none of its parts ever take it for the player's car.
    engine::Scene& scene = engine::Engine::Current().scene();
    const bool wasBuilding = scene.building();
    scene.BeginBuild();
    SceneObject& ghost = scene.Instantiate(racer);
    ghost.transform().SetPositionAndRotation(engine::Vec::Zero(), engine::Quat::Identity());
    ghost.SetName("Ghost");
    ghost.SetTag("Untagged");
    ChangeLayer(ghost.transform(), "IgnoreCollision");
    MakeTranslucent(ghost);
    if (!wasBuilding) scene.EndBuild();
    activeGhostCar = ghost;

    DisableRacerInput(ghost);
    if (GhostVehicle* playback = ghost.GetComponent<GhostVehicle>()) playback->StartGhost();
}

void RaceManager::DisableRacerInput(SceneObject& racer) {
    if (PlayerControl* player = racer.GetComponent<PlayerControl>()) player->SetEnabled(false);
    if (OpponentControl* driver = racer.GetComponent<OpponentControl>()) driver->SetEnabled(false);
    if (Statistics* stats = racer.GetComponent<Statistics>()) stats->finishedRace = true;
}

// ---- level help ---------------------------------------------------------------------------------------

void RaceManager::ShowHelp() {
    Levelmanager* level = Levelmanager::mee.get();
    if (!level) return;
    if (MenuManager::CurrentLevel == 1)
        level->ShowMobileControlHelp();
    else
        level->ShowGameHelp();
}

void RaceManager::ShowControlSettings() {
    if (MenuManager::CurrentLevel != 1) return;
    if (Levelmanager* level = Levelmanager::mee.get()) level->ShowControlSettings();
}

// ---- race end -----------------------------------------------------------------------------------------

namespace {

constexpr float kFinishHold = 3.0f;  // finish text up before the results or fail screen
constexpr float kFailDelay = 2.0f;   // knock-out to fail screen
constexpr float kKnockoutMessageTime = 2.0f;
constexpr float kAutoReplayFade = 0.5f;
constexpr int kWinMusic = 3;
// The knock-out hint fills over half a second, holds a second, then empties over half a second.
constexpr float kHintFillFrom = 0.1f;
constexpr float kHintFull = 1.0f;
constexpr float kHintEmptyFrom = 0.92f;
constexpr float kHintEmpty = 0.0f;
constexpr float kHintSweepTime = 0.5f;
constexpr float kHintHold = 1.0f;

bool IsWin(int rank) {
    return rank == 1 || rank == 2;
}

engine::SceneObject* HintHolder() {
    RaceUI* ui = RaceUI::instance.get();
    engine::Image* hint = ui ? ui->HintFailImage.get() : nullptr;
    Transform* parent = hint ? hint->transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

void ShowRaceMessage(RaceUI& ui, std::string text) {
    ui.StartRoutine(ui.RaceInfo(std::move(text), kKnockoutMessageTime, engine::Color::White()));
}

}  // namespace

void RaceManager::EndRace(int rank) {
    // The player's race ends once: a second finish would pay and unlock again.
    if (raceCompleted) return;
    StartRoutine(EndRaceRoutine(rank));
    raceCompleted = true;
    Log::Info("end race " + std::to_string(rank));
    // A win pays twice (the reward, then the level-complete screen's credit) and opens the next level: all of
    // it is saved together at the finish, so a kill in between can neither pay half nor pay without opening.
    engine::KeyValueStore::Batch saveTogether;
    CalculateRaceRewards(rank);
    if (RaceUI* ui = RaceUI::instance.get(); ui && IsWin(rank)) ui->CreditLevelComplete();
    if (ReplayManager* replay = ReplayManager::instance.get()) replay->StopRecording();

    const std::string_view unlockedKey = GameData::unlockedLevelsKey;
    const int unlocked = GameData::UnlockedLevels();
    Log::Info(std::to_string(MenuManager::CurrentLevel) + " unlocked level before " + std::to_string(unlocked));
    // Winning the furthest open level opens the next one; winning an earlier level again changes nothing. A
    // loss leaves the current level alone, so that Restart races the same level again.
    if (IsWin(rank) && MenuManager::CurrentLevel == unlocked) engine::KeyValueStore::SetInt(unlockedKey, unlocked + 1);
    Log::Info(" unlocked level after " + std::to_string(engine::KeyValueStore::GetInt(unlockedKey, 1)));
}

engine::Routine RaceManager::EndRaceRoutine(int rank) {
    const bool win = IsWin(rank);
    if (RaceUI* ui = RaceUI::instance.get()) {
        ui->DisableRacePanelChildren();
        ui->SetFinishedText(win ? "RACE COMPLETED" : "You lost the race");
        if (win && ui->lcParticle) ui->lcParticle->SetActive(true);
    }
    if (win)
        if (AudioManager* music = AudioManager::_instance.get()) {
            music->StopAllMusic();
            music->PlayMusic(kWinMusic);
        }

    co_await engine::WaitSeconds(kFinishHold);

    // An automatic replay plays on behind the results or fail panel, as after leaving a replay: the panel is what
    // lets the player restart or go on.
    if (autoStartReplay) AutoStartReplay();
    SwitchRaceState(win ? RaceState::Complete : RaceState::KnockedOut);
    Log::Info("++end race");
}

void RaceManager::CalculateRaceRewards(int pos) {
    if (RaceUI* ui = RaceUI::instance.get()) ui->SetRewardText(MenuManager::CurrentLevelReward, pos);
}

void RaceManager::KnockoutRacer(Statistics& racer) {
    racer.knockedOut = true;
    Log::Info("Racer " + racer.tag());

    std::string_view suffix;
    switch (_raceType) {
        case RaceType::LapKnockout:
            suffix = " knocked out.";
            break;
        case RaceType::Elimination:
            suffix = " eliminated.";
            break;
        default:
            suffix = " timed out.";
            break;
    }
    RaceUI* ui = RaceUI::instance.get();

    const bool isPlayer = racer.CompareTag("Player");
    if (isPlayer) {
        racer.AIMode();
        switch (_raceType) {
            case RaceType::LapKnockout:
                title = "KNOCKED OUT";
                reason = "You were knocked out of the race.";
                break;
            case RaceType::Elimination:
                title = "ELIMINATED";
                reason = "You were eliminated from the race.";
                break;
            default:
                title = "TIMED OUT";
                reason = "You ran out of time.";
                break;
        }
        if (ui) ShowRaceMessage(*ui, "you" + std::string(suffix));
        if (SceneObject* hint = HintHolder()) hint->SetActive(true);
        Invoke("AfterDelayFail", kFailDelay);
        if (PlayerCamera::mee) StartHintTween(kHintFillFrom, kHintFull, 0.0f);
    }

    if (showRaceInfoMessages) {
        if (ui) ShowRaceMessage(*ui, racer.racerDetails.racerName + std::string(suffix));
        racer.StopBike();
        // The others drive through a car that is out of the race.
        if (!isPlayer) ChangeLayer(racer.transform(), "IgnoreCollision");
    }

    if (RankManager* ranks = RankManager::instance.get()) ranks->RefreshRacerCount();
}

void RaceManager::StartHintTween(float from, float to, float delay) {
    const Ref<RaceManager> self(this);
    engine::Tween::Value(from, to, kHintSweepTime,
                         [self](float v) {
                             if (RaceManager* race = self.get()) race->ChangeVal(v);
                         })
        .SetEase(engine::Ease::Linear)
        .SetDelay(delay)
        .SetOwner(*this);
}

void RaceManager::ChangeVal(float newValue) {
    RaceUI* ui = RaceUI::instance.get();
    if (engine::Image* hint = ui ? ui->HintFailImage.get() : nullptr) hint->fillAmount = newValue;
    // A linear tween ends on exactly its end value: that is what moves the hint on to its next stage.
    if (newValue == kHintFull) {
        StartHintTween(kHintEmptyFrom, kHintEmpty, kHintHold);
    } else if (newValue == kHintEmpty) {
        if (SceneObject* holder = HintHolder()) holder->SetActive(false);
        if (PlayerCamera* camera = PlayerCamera::mee.get()) camera->ChangeCameraToGreyScaleDisable();
    }
}

void RaceManager::AfterDelayFail() {
    // A player whose race has ended with a finish keeps the results: a mission clock running out in the same
    // moment as the last target was reached must not put the fail screen over them.
    if (raceCompleted) return;
    SwitchRaceState(RaceState::KnockedOut);
    if (RaceUI* ui = RaceUI::instance.get()) ui->SetFailRace(title, reason);
    if (ReplayManager* replay = ReplayManager::instance.get()) replay->StopRecording();
}

void RaceManager::Update() {
    if (_raceType == RaceType::Elimination) RunEliminationClock();
}

void RaceManager::RunEliminationClock() {
    // The clock runs from "GO!" until the player's race is over.
    if (!raceStarted || raceCompleted || _raceState == RaceState::Complete) return;
    eliminationCounter -= engine::Time::deltaTime();
    if (eliminationCounter > 0.0f) return;
    eliminationCounter = eliminationTime;
    if (const RankManager* ranks = RankManager::instance.get(); ranks && ranks->currentRacers >= 2)
        if (Statistics* last = GetLastPlace()) KnockoutRacer(*last);
    AllOpponentsEliminated();
}

void RaceManager::AllOpponentsEliminated() {
    std::erase_if(eliminationList, [](const Ref<Statistics>& racer) { return !racer || racer->knockedOut; });
    if (eliminationList.size() != 1) return;
    Statistics* last = eliminationList.front().get();
    if (last->CompareTag("Player")) last->FinishRace();
}

Statistics* RaceManager::GetLastPlace() const {
    RankManager* ranks = RankManager::instance.get();
    return ranks ? ranks->LastPlace() : nullptr;
}

void RaceManager::AutoStartReplay() {
    ReplayManager* replay = ReplayManager::instance.get();
    if (!replay || replay->TotalFrames < 1) return;
    if (RaceUI* ui = RaceUI::instance.get()) ui->StartRoutine(ui->ScreenFadeOut(kAutoReplayFade));
    // Straight into the replay state: the display keeps its panels until the player leaves the replay.
    _raceState = RaceState::Replay;
    replay->BeginPlayback();
}

// ---- helpers ------------------------------------------------------------------------------------------

int RaceManager::SetValue(int val, int otherVal) {
    const int result = val > otherVal ? otherVal : (val <= 0 ? 1 : val);
    Log::Info(std::to_string(otherVal) + " total " + std::to_string(result) + " : " + std::to_string(val));
    return result;
}

std::string RaceManager::ReplaceString(std::string stringValue, std::string_view toRemove) {
    if (toRemove.empty()) return stringValue;
    for (size_t at = stringValue.find(toRemove); at != std::string::npos; at = stringValue.find(toRemove, at))
        stringValue.erase(at, toRemove.size());
    return stringValue;
}

void RaceManager::ChangeLayer(Transform& racer, std::string_view layerName) {
    const int layer = engine::LayerMask::NameToLayer(layerName);
    if (layer < 0) {
        Log::Error("There is no physics layer named \"" + std::string(layerName) + "\".");
        return;
    }
    for (Transform* child : racer.children()) child->gameObject().SetLayerRecursively(layer);
}

}  // namespace Trelvik

namespace Trelvik {

void RaceManager::PlaceStopped(SceneObject& racer, const engine::Vector3& position,
                               const engine::Quaternion& rotation) {
    if (engine::RigidBody* body = racer.GetComponent<engine::RigidBody>()) {
        body->SetVelocity(engine::Vec::Zero());
        body->SetAngularVelocity(engine::Vec::Zero());
        body->SetPosition(position);
        body->SetRotation(rotation);
    } else {
        racer.transform().SetPositionAndRotation(position, rotation);
    }
}

void RaceManager::MakeTranslucent(SceneObject& ghost) {
    bool useMaterial = useGhostMaterial;
    if (useMaterial && !ghostMaterial) {
        Log::Warning("The race has no ghost material: the ghost shows its own materials see-through.");
        useMaterial = false;
    }
    std::shared_ptr<const engine::Shader> shader =
        ghostShader ? ghostShader : engine::Shader::Find("Transparent/Diffuse");
    for (engine::MeshRenderer* renderer : ghost.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        if (renderer->sharedMaterials.empty()) continue;
        if (useMaterial) {
            for (auto& slot : renderer->sharedMaterials) slot = ghostMaterial;
            continue;
        }
        // Own copies, so the car the ghost was copied from keeps its look.
        for (const std::shared_ptr<engine::Material>& material : renderer->materials()) {
            if (shader) material->SetShader(shader);
            material->color.a = ghostAlpha;
        }
    }
}

void RaceManager::SetListenerVolume(float volume) {
    engine::AudioListener::volume = volume;
}

void RaceManager::ApplyMasterVolume() {
    if (SoundManager* sound = SoundManager::instance.get()) {
        sound->SetVolume();
        return;
    }
    // No sound manager to do it: a pause must not leave the game silent.
    SetListenerVolume(engine::KeyValueStore::GetFloat(GameData::masterVolumeKey, 1.0f));
}

}  // namespace Trelvik

namespace Trelvik {

std::string RaceManager::FormatTime(float time) {
    std::string text;
    FormatTime(time, text);
    return text;
}

void RaceManager::FormatTime(float time, std::string& text) {
    // Far beyond any race, and no clock is ever undefined: the fields stay within what the conversions hold.
    if (!std::isfinite(time)) time = 0.0f;
    time = std::clamp(time, -1.0e12f, 1.0e12f);
    const long long minutes = static_cast<long long>(std::floor(time / 60.0f));
    // Truncated, so the remainders keep the sign of the time.
    const long long seconds = static_cast<long long>(time) % 60;
    const long long hundredths = static_cast<long long>(time * 100.0f) % 100;

    char buffer[48];
    char* end = buffer;
    // At least two digits, a minus sign in front: 5 → "05", −5 → "-05".
    const auto field = [&end](long long value) {
        if (value < 0) *end++ = '-';
        unsigned long long magnitude =
            value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        char digits[24];
        int count = 0;
        do {
            digits[count++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude > 0);
        if (count < 2) digits[count++] = '0';
        while (count > 0) *end++ = digits[--count];
    };
    field(minutes);
    *end++ = ':';
    field(seconds);
    *end++ = ':';
    field(hundredths);
    text.assign(buffer, end);
}

}  // namespace Trelvik
