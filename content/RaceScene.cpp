#include "content/RaceScene.h"

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

#include "content/BodyPaints.h"
#include "content/LevelHelpBuilder.h"
#include "content/LevelTable.h"
#include "content/MinimapBuilder.h"
#include "content/MobileControlsBuilder.h"
#include "content/RaceDisplayBuilder.h"
#include "content/RaceRig.h"
#include "content/SceneAudio.h"
#include "content/TrackBuilder.h"
#include "content/TrackDesign.h"
#include "content/TrackLayout.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPresets.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "game/career/Levelmanager.h"
#include "game/career/TrackManager.h"
#include "game/control/MobileControlManager.h"
#include "game/control/PlayerControl.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/SoundManager.h"
#include "game/race/RankManager.h"
#include "game/race/ReplayManager.h"
#include "game/state/DataLoader.h"
#include "game/state/GameData.h"

namespace content {

using engine::SceneObject;
using engine::Vector2;
using Trelvik::RaceManager;

namespace {

constexpr std::array<std::string_view, 4> kDifficultyNames = {"Custom", "Easy", "Medium", "Hard"};

// Fog that hides the far edge of the ground without greying the corner ahead.
constexpr float kFogStart = 140.0f;
constexpr float kFogEnd = 700.0f;

// What one load of a race scene hands from stage to stage.
struct Build {
    TrackLayout layout;
    // A career scene's level layouts, one per level, and the chosen level's number.
    std::vector<engine::Ref<Trelvik::TrackManager>> levels;
    const VehicleTemplateBuilder::Templates* vehicles = nullptr;
    bool failed = false;
};

void BuildSunAndSky(engine::Scene& scene, int skyBox) {
    engine::Light& sun = scene.CreateObject("Sun").AddComponent<engine::Light>();
    engine::SkyPresets::Apply(SkyKindOf(skyBox), &sun);
    engine::RenderSettings::sun = &sun;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = kFogStart;
    engine::RenderSettings::fogEndDistance = kFogEnd;
}

void BuildTrack(engine::Scene& scene, Build& build, const std::filesystem::path& file, const std::string& label) {
    const TrackDesign design = TrackDesign::LoadFile(file, label);
    // Switched on at once: this scene races this one track, so no level has to pick its layout.
    build.layout = TrackBuilder::Build(design, scene, nullptr, true);
    BuildSunAndSky(scene, build.layout.skyBox);
}

// A speed-trap race times its gates; every other race type uses the time checkpoints.
void SwitchGates(const TrackLayout& layout) {
    const bool speedTrap = engine::KeyValueStore::GetString(GameData::raceTypeKey) ==
                           RaceManager::RaceTypeName(RaceManager::RaceType::SpeedTrap);
    if (SceneObject* gates = layout.SpeedTrapObj.get()) gates->SetActive(speedTrap);
    if (SceneObject* checkpoints = layout.CheckPointObj.get()) checkpoints->SetActive(!speedTrap);
}

engine::Transform* TransformOf(const engine::Ref<SceneObject>& object) {
    return object ? &object->transform() : nullptr;
}

bool InCurrentTemplateStore(const engine::Ref<SceneObject>& object) {
    return object && object->scene() == &engine::Engine::Current().templates();
}

// One label template per engine, in its template store.
engine::Ref<SceneObject> RacerLabel() {
    static engine::Ref<SceneObject> label;
    if (!InCurrentTemplateStore(label)) label = &MinimapBuilder::BuildRacerLabel();
    return label;
}

Trelvik::RaceManager& BuildRaceManager(engine::Scene& scene, const Build& build, engine::Transform* parent = nullptr) {
    const TrackLayout& track = build.layout;
    const VehicleTemplateBuilder::Templates& vehicles = *build.vehicles;

    SceneObject& holder = scene.CreateObject("RaceManager", parent);
    RaceManager& race = holder.AddComponent<RaceManager>();
    race.pathContainer = TransformOf(track.mPathContainer);
    race.spawnpointContainer = TransformOf(track.SpawnPointObj);
    race.checkpointContainer = TransformOf(track.MainChecpointkParent);
    race.timeTrialStartPoint = TransformOf(track.timeTrialStartPoint);
    race.initialCheckpointTime = track.initialCheckpointTime;
    race.roadHalfWidth = track.roadHalfWidth;
    race.totalLaps = RaceScene::kAuthoredLaps;
    race.totalRacers = RaceScene::kAuthoredRacers;
    race.aiDifficulty = RaceScene::kAuthoredDifficulty;
    race.playerCar = vehicles.players.front();
    // The player's vehicle races in the paint chosen for it in the garage.
    PaintChosen(vehicles);
    race.opponentCars = vehicles.opponents;
    race.loadRacePreferences = true;

    // The menu's choices reach the race through the store; the garage's list decides which template is which.
    holder.AddComponent<Trelvik::DataLoader>().PlayerTrucks = vehicles.players;
    holder.AddComponent<Trelvik::ReplayManager>();

    scene.CreateObject("RankManager").AddComponent<Trelvik::RankManager>();

    SceneAudio::BuildRace(scene);

    // Name labels over the opponents, pointers over every racer for the track map, and the mission objects on
    // the minimap.
    race.racerName = RacerLabel();
    MinimapBuilder::SetRacerPointers(race, MinimapBuilder::MissionMap() ? MinimapBuilder::kMissionMapHalfSize
                                                                        : static_cast<float>(track.MiniMapCameraSize));
    MinimapBuilder::AddMissionMarkers(track);
    return race;
}

// The on-screen controls sit right over the race display's race panel, under every screen that covers the race;
// the player's car reads them, or the keyboard and the pad.
void BuildPlayerControls(const VehicleTemplateBuilder::Templates& vehicles, Trelvik::RaceUI& display, bool touch) {
    SceneObject* racePanel = display.racePanel.get();
    Trelvik::MobileControlManager& controls = MobileControlsBuilder::Build(display.transform(), touch, racePanel);
    if (racePanel) controls.transform().SetSiblingIndex(racePanel->transform().GetSiblingIndex() + 1);
    using InputTypes = Trelvik::PlayerControl::InputTypes;
    for (const engine::Ref<SceneObject>& player : vehicles.players)
        if (Trelvik::PlayerControl* control = player ? player->GetComponent<Trelvik::PlayerControl>() : nullptr)
            control->inputType = touch ? InputTypes::Mobile : InputTypes::Desktop;
}

void BuildRaceMachinery(engine::Scene& scene, const Build& build, const RaceScene::Overrides& overrides) {
    if (build.vehicles->players.empty())
        throw std::runtime_error("vehicles.json: players: expected at least one vehicle for the player");
    RaceScene::StoreOverrides(overrides);
    if (overrides.seed) engine::Random::InitState(*overrides.seed);
    SwitchGates(build.layout);
    BuildRaceManager(scene, build);
    Trelvik::RaceUI& display = RaceDisplayBuilder::Build(scene);
    BuildPlayerControls(*build.vehicles, display, RaceScene::TouchControlsWanted());
    // After the race manager, so the grid cameras frame the pole slot and the replay camera has the track's points.
    BuildRaceRig(scene);
    // The track map frames the whole course, as a career level sets it for its layout.
    if (SceneObject* object = scene.Find(kMinimapCameraName))
        if (auto* minimap = object->GetComponent<engine::Camera>()) {
            minimap->orthographicSize = static_cast<float>(build.layout.MiniMapCameraSize);
            minimap->transform().SetLocalPosition(build.layout.MiniCamPos);
        }
}

// ---- career scenes ------------------------------------------------------------------------------------------

// A level's own values on its layout: sky, and for a mission its target and time limit.
void SetLevelData(Trelvik::TrackManager& layout, const CareerLevel& level) {
    layout._skyBox = static_cast<Trelvik::TrackManager::skyBoxes>(level.sky);
    if (level.menu.checkPointTypeGame) layout.totalCheckPointsToCollect = level.missionTarget;
    if (level.menu.collectFlag) layout.totalFlagsToCollect = level.missionTarget;
    layout.totalMinutes = level.timeLimitSeconds / 60;
    layout.totalSeconds = level.timeLimitSeconds % 60;
}

void SetLayoutObjects(Trelvik::TrackManager& layout, const TrackLayout& track) {
    layout.mPathContainer = track.mPathContainer;
    layout.SpawnPointObj = track.SpawnPointObj;
    layout.MainChecpointkParent = track.MainChecpointkParent;
    layout.SpeedTrapObj = track.SpeedTrapObj;
    layout.CheckPointObj = track.CheckPointObj;
    layout.CinematicCamParent = track.CinematicCamParent;
    layout.MiniMapCameraSize = track.MiniMapCameraSize;
    layout.MiniCamPos = track.MiniCamPos;
}

// A mission level's objects: the holder of its game type goes on (its container then shows one object at a
// time); an ordinary race keeps both off. With both flags set the level is a flag mission, as it is stored.
void SwitchOnMissionObjects(const TrackLayout& track, const Trelvik::MenuTrack& level) {
    SceneObject* holder = level.collectFlag          ? track.flagPoints.get()
                          : level.checkPointTypeGame ? track.missionCheckpoints.get()
                                                     : nullptr;
    if (holder) holder->SetActive(true);
}

// Every level gets its layout; only the chosen one carries the track, which is all this load has to build.
void BuildCareerTrack(engine::Scene& scene, Build& build, const std::string& sceneName,
                      const std::filesystem::path& file, const std::string& label) {
    const std::vector<CareerLevel>& levels = LevelTable::Shipped();
    const int chosen = Trelvik::MenuManager::CurrentLevel;
    if (chosen < 1 || static_cast<size_t>(chosen) > levels.size())
        throw std::runtime_error("levels.json: there is no level " + std::to_string(chosen) + " (the career has " +
                                 std::to_string(levels.size()) + " levels)");
    const CareerLevel& level = levels[static_cast<size_t>(chosen - 1)];
    if (level.menu.sceneName != sceneName)
        throw std::runtime_error("levels.json: level " + std::to_string(chosen) + " is raced on \"" +
                                 level.menu.sceneName + "\", not in the race scene \"" + sceneName + "\"");

    SceneObject& holder = scene.CreateObject("Levels");
    for (size_t k = 0; k < levels.size(); ++k) {
        SceneObject& object =
            scene.CreateObject(RaceScene::LevelObjectName(static_cast<int>(k + 1)), &holder.transform());
        object.SetActive(false);
        Trelvik::TrackManager& layout = object.AddComponent<Trelvik::TrackManager>();
        SetLevelData(layout, levels[k]);
        build.levels.emplace_back(&layout);
    }
    Trelvik::TrackManager& layout = *build.levels[static_cast<size_t>(chosen - 1)];
    const TrackDesign design = TrackDesign::LoadFile(file, label);
    build.layout = TrackBuilder::Build(design, scene, &layout.transform(), true);
    SetLayoutObjects(layout, build.layout);
    SwitchOnMissionObjects(build.layout, level.menu);
    BuildSunAndSky(scene, level.sky);
}

void BuildCareerMachinery(engine::Scene& scene, const Build& build, std::optional<uint32_t> seed) {
    if (build.vehicles->players.empty())
        throw std::runtime_error("vehicles.json: players: expected at least one vehicle for the player");
    if (seed) engine::Random::InitState(*seed);

    // The race machinery waits, switched off, for the level manager to put the level in place.
    SceneObject& machinery = scene.CreateObject("MainContainer");
    machinery.SetActive(false);
    RaceManager& race = BuildRaceManager(scene, build, &machinery.transform());
    race.showStartingGrid = true;
    // A drift level's medals.
    const std::vector<CareerLevel>& levels = LevelTable::Shipped();
    const int chosen = Trelvik::MenuManager::CurrentLevel;
    if (chosen >= 1 && static_cast<size_t>(chosen) <= levels.size()) {
        const CareerLevel& level = levels[static_cast<size_t>(chosen - 1)];
        if (level.menu.raceType == RaceManager::RaceType::Drift) {
            race.goldDriftPoints = static_cast<float>(level.goldDriftPoints);
            race.silverDriftPoints = static_cast<float>(level.silverDriftPoints);
            race.bronzeDriftPoints = static_cast<float>(level.bronzeDriftPoints);
        }
    }

    // Made before the race display, so the level is wired and the race manager awake when the display starts.
    Trelvik::Levelmanager& level = scene.CreateObject("Levelmanager").AddComponent<Trelvik::Levelmanager>();
    level.MainContainer = machinery;
    level.RaceMObj = race;
    level.AllMyTracks = build.levels;

    Trelvik::RaceUI& display = RaceDisplayBuilder::Build(scene);
    const bool touch = RaceScene::TouchControlsWanted();
    BuildPlayerControls(*build.vehicles, display, touch);
    LevelHelpBuilder::Build(display, level, touch);
    if (auto* keys = display.GetComponent<engine::UiNavigator>())
        for (const auto* help : {&level.MobileControlsHelp, &level.raceHelp, &level.checkPointHelp, &level.flagHelp,
                                 &level.ControlSettings})
            keys->modals.push_back(*help);
    if (Trelvik::MenuManager::CurrentLevel == 1) LevelHelpBuilder::BuildControlSettingsButton(display, race);
    BuildRaceRig(scene);
    if (SceneObject* minimap = scene.Find(kMinimapCameraName))
        level.MiniCamera = minimap->GetComponent<engine::Camera>();
    level.arrowDirRef = scene.FindObjectOfType<Trelvik::AiArrowDirection>(true);
}

// A stage that stops the load cleanly when its data cannot be used: one error line, and the run ends with status 1.
// The first stage of a load starts from nothing, so a scene that failed once can be loaded again.
engine::SceneManager::Stage Guarded(std::shared_ptr<Build> build, bool first,
                                    std::function<void(engine::Scene&, Build&)> stage) {
    return [build = std::move(build), first, stage = std::move(stage)](engine::Scene& scene) {
        if (first) *build = Build{};
        if (build->failed) return;
        try {
            stage(scene, *build);
        } catch (const std::exception& error) {
            build->failed = true;
            engine::Log::Error(error.what());
            engine::Engine::Current().RequestQuit(1);
        }
    };
}

}  // namespace

std::vector<std::string> RaceScene::RegisterShippedTracks(engine::SceneManager& scenes, const Overrides& overrides) {
    std::vector<std::string> names = TrackDesign::ShippedTracks();
    for (const std::string& id : names) {
        const std::string label = "tracks/" + id + ".json";
        Register(scenes, id, engine::Resources::AssetPath(label), label, overrides);
    }
    return names;
}

void RaceScene::Register(engine::SceneManager& scenes, std::string sceneName, std::filesystem::path designFile,
                         std::string fileLabel, const Overrides& overrides) {
    auto build = std::make_shared<Build>();
    std::vector<engine::SceneManager::Stage> stages;
    stages.push_back(Guarded(
        build, true, [file = std::move(designFile), label = std::move(fileLabel)](engine::Scene& scene, Build& b) {
            BuildTrack(scene, b, file, label);
        }));
    stages.push_back(Guarded(build, false, [](engine::Scene&, Build& b) { b.vehicles = &VehicleTemplates(); }));
    stages.push_back(Guarded(build, false,
                             [overrides](engine::Scene& scene, Build& b) { BuildRaceMachinery(scene, b, overrides); }));
    scenes.Register(std::move(sceneName), std::move(stages));
}

bool RaceScene::TouchControlsWanted() {
    if (touchControlsAsked || engine::Input::touchScreenPresent()) return true;
    const std::string method = engine::KeyValueStore::GetString(GameData::mobileControlTypeKey);
    return method == Trelvik::MobileControlManager::kTilt || method == Trelvik::MobileControlManager::kSteer;
}

std::vector<std::string> RaceScene::RegisterCareer(engine::SceneManager& scenes, std::optional<uint32_t> seed) {
    std::vector<std::string> names = TrackDesign::ShippedTracks();
    for (const std::string& id : names) {
        std::string label = "tracks/" + id + ".json";
        std::filesystem::path file = engine::Resources::AssetPath(label);
        auto build = std::make_shared<Build>();
        std::vector<engine::SceneManager::Stage> stages;
        stages.push_back(Guarded(build, true, [id, file, label](engine::Scene& scene, Build& b) {
            BuildCareerTrack(scene, b, id, file, label);
        }));
        stages.push_back(Guarded(build, false, [](engine::Scene&, Build& b) { b.vehicles = &VehicleTemplates(); }));
        stages.push_back(
            Guarded(build, false, [seed](engine::Scene& scene, Build& b) { BuildCareerMachinery(scene, b, seed); }));
        scenes.Register(id, std::move(stages));
    }
    return names;
}

std::string RaceScene::LevelObjectName(int levelNumber) {
    return std::string(levelNumber < 10 ? "Level0" : "Level") + std::to_string(levelNumber);
}

void RaceScene::StoreOverrides(const Overrides& overrides) {
    using engine::KeyValueStore;
    // A race picked on the command line is a plain race on the track, never a career mission.
    KeyValueStore::SetString(GameData::gameType, GameData::raceType);
    if (overrides.raceType)
        KeyValueStore::SetString(GameData::raceTypeKey, RaceManager::RaceTypeName(*overrides.raceType));
    if (overrides.laps) KeyValueStore::SetInt(GameData::lapsKey, *overrides.laps);
    if (overrides.opponents) KeyValueStore::SetInt(GameData::opponentsKey, *overrides.opponents);
    if (overrides.difficulty)
        KeyValueStore::SetString(GameData::aiDifficultyKey, DifficultyName(*overrides.difficulty));
    if (overrides.vehicle) {
        // As the garage hands a vehicle over: the index picks the template, the name says which was meant.
        Trelvik::MenuManager::vehicleIndex = *overrides.vehicle;
        KeyValueStore::SetInt(GameData::selectedVehicleKey, *overrides.vehicle);
        KeyValueStore::SetString(GameData::playerVehicleKey, GameData::VehicleResourceName(*overrides.vehicle));
    }
}

const VehicleTemplateBuilder::Templates& RaceScene::VehicleTemplates() {
    // One set per run: the templates live in the engine's template store, so a new engine builds its own.
    static std::optional<VehicleTemplateBuilder::Templates> built;
    const auto usable = [](const VehicleTemplateBuilder::Templates& t) {
        return std::all_of(t.players.begin(), t.players.end(), InCurrentTemplateStore) &&
               std::all_of(t.opponents.begin(), t.opponents.end(), InCurrentTemplateStore) &&
               !(t.players.empty() && t.opponents.empty());
    };
    if (built && usable(*built)) return *built;

    const std::filesystem::path path = engine::Resources::AssetPath("vehicles.json");
    std::string error;
    const std::optional<VehicleTable> table = VehicleTable::LoadFile(path.string(), error);
    if (!table) throw std::runtime_error(error);
    built = VehicleTemplateBuilder::BuildAll(*table, {});
    return *built;
}

std::string_view RaceScene::DifficultyName(AiDifficulty difficulty) {
    const auto index = static_cast<size_t>(difficulty);
    return index < kDifficultyNames.size() ? kDifficultyNames[index] : std::string_view{};
}

std::optional<RaceScene::AiDifficulty> RaceScene::DifficultyFromName(std::string_view name) {
    for (size_t i = 1; i < kDifficultyNames.size(); ++i)
        if (kDifficultyNames[i] == name) return static_cast<AiDifficulty>(i);
    return std::nullopt;
}

}  // namespace content
