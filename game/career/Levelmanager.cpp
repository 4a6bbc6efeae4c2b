/*
 * Prepares the race scene for the level in MenuManager::CurrentLevel and runs its help panels.
 * Awake can replace the menu's choice for a test; Start then picks the matching TrackManager,
 * copies its route, grid, checkpoints and minimap view, and switches the race machinery on as the
 * last step. The help panels share the engine's time scale: showing one sets it to 0 and closing
 * one sets it to 1.
 */
#include "game/career/Levelmanager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/TrackManager.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {

constexpr int kTestLevel = 5;
constexpr int kTestVehicle = 10;
constexpr float kCountdownDelay = 1.0f;

void Show(const engine::Ref<engine::SceneObject>& panel, bool on) {
    if (engine::SceneObject* p = panel.get()) p->SetActive(on);
}

void ShowMobileUi(bool on) {
    if (RaceUI* ui = RaceUI::instance.get()) Show(ui->mobileUiPanel, on);
}

// The help panels freeze the race until they are closed.
void ShowHelpPanel(const engine::Ref<engine::SceneObject>& panel) {
    engine::Time::SetTimeScale(0.0f);
    Show(panel, true);
    ShowMobileUi(false);
}

// An empty reference gives a null transform, so the race manager's container fields are
// overwritten even when the layout lacks that part.
engine::Transform* TransformOf(const engine::Ref<engine::SceneObject>& object) {
    return object ? &object->transform() : nullptr;
}

}  // namespace

Levelmanager::Levelmanager() {
    RegisterInvokable("HideControlSettings", &Levelmanager::HideControlSettings);
    RegisterInvokable("HideMobileControlHelp", &Levelmanager::HideMobileControlHelp);
    RegisterInvokable("HideAllHelps", &Levelmanager::HideAllHelps);
    RegisterInvokable("EnableHelpPopups", &Levelmanager::EnableHelpPopups);
}

void Levelmanager::Awake() {
    mee = this;
    // The test values are set in Awake so that they are in place before Start reads CurrentLevel;
    // level 5 then selects AllMyTracks[4].
    if (!isTest) return;
    engine::KeyValueStore::SetString(GameData::gameType, GameData::raceType);
    MenuManager::vehicleIndex = kTestVehicle;
    MenuManager::CurrentLevel = kTestLevel;
}

void Levelmanager::Start() {
    mee = this;
    WireChosenLevel();
}

void Levelmanager::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void Levelmanager::RemapRefs(engine::RefRemap& remap) {
    remap(MainContainer);
    remap(RaceMObj);
    remap(MiniCamera);
    remap(AllMyTracks);
    remap(Circuit_HelpText);
    remap(SpeedTrap_HelpText);
    remap(Checkpoint_HelpText);
    remap(Elimination_HelpText);
    remap(LapKnockOut_Helptext);
    remap(arrowDirRef);
    remap(MobileControlsHelp);
    remap(raceHelp);
    remap(checkPointHelp);
    remap(flagHelp);
    remap(ControlSettings);
}

TrackManager* Levelmanager::ChosenTrack() const {
    // Levels count from 1 and the list from 0: with 10 layouts, level 10 gives index 9, while
    // levels 0 and 11 give null.
    const int index = MenuManager::CurrentLevel - 1;
    if (index < 0 || static_cast<size_t>(index) >= AllMyTracks.size()) return nullptr;
    return AllMyTracks[static_cast<size_t>(index)].get();
}

void Levelmanager::WireChosenLevel() {
    TrackManager* track = ChosenTrack();
    // Returning here leaves MainContainer untouched, so the race machinery is not switched on
    // without a route or grid.
    if (!track) {
        engine::Log::Error("Level " + std::to_string(MenuManager::CurrentLevel) +
                           " has no layout in this race scene (" + std::to_string(AllMyTracks.size()) + " layouts).");
        return;
    }
    track->gameObject().SetActive(true);
    // Set only once a layout is found, so a failed start keeps the earlier number.
    RetryLevelNum = MenuManager::CurrentLevel;

    if (RaceManager* race = RaceMObj.get()) {
        race->pathContainer = TransformOf(track->mPathContainer);
        race->spawnpointContainer = TransformOf(track->SpawnPointObj);
        race->checkpointContainer = TransformOf(track->MainChecpointkParent);
    }
    if (engine::Camera* minimap = MiniCamera.get()) {
        minimap->orthographicSize = static_cast<float>(track->MiniMapCameraSize);
        minimap->transform().SetLocalPosition(track->MiniCamPos);
    }
    // Without a stored race type the layout gets its time checkpoints.
    const bool speedTrap = engine::KeyValueStore::GetString(GameData::raceTypeKey) ==
                           RaceManager::RaceTypeName(RaceManager::RaceType::SpeedTrap);
    // One goes on as the other goes off, so it does not matter which of them the scene was saved
    // with.
    Show(track->SpeedTrapObj, speedTrap);
    Show(track->CheckPointObj, !speedTrap);
    // This comes last so that the race machinery is switched on with its containers, minimap and
    // checkpoints already set.
    Enablelevelengine();
}

void Levelmanager::Enablelevelengine() {
    Show(MainContainer, true);
}

void Levelmanager::ShowControlSettings() {
    engine::Time::SetTimeScale(0.0f);
    Show(ControlSettings, true);
}

void Levelmanager::HideControlSettings() {
    engine::Time::SetTimeScale(1.0f);
    Show(ControlSettings, false);
}

void Levelmanager::ShowMobileControlHelp() {
    engine::Time::SetTimeScale(0.0f);
    Show(MobileControlsHelp, true);
}

// Closing this help opens the race help, which sets the time scale back to 0, so the race stays
// frozen until that panel is closed too.
void Levelmanager::HideMobileControlHelp() {
    engine::Time::SetTimeScale(1.0f);
    Show(MobileControlsHelp, false);
    ShowRaceHelp();
}

void Levelmanager::ShowRaceHelp() {
    ShowHelpPanel(raceHelp);
}

void Levelmanager::ShowCheckPointHelp() {
    ShowHelpPanel(checkPointHelp);
}

void Levelmanager::ShowFlagHelp() {
    ShowHelpPanel(flagHelp);
}

void Levelmanager::ShowGameHelp() {
    // A stored type that matches none of the three opens no panel and leaves the time scale as it
    // is.
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    if (mode == GameData::raceType)
        ShowRaceHelp();
    else if (mode == GameData::checkPointType)
        ShowCheckPointHelp();
    else if (mode == GameData::flagType)
        ShowFlagHelp();
}

// Closes whichever of the three panels is open, so the caller need not say which, and brings back
// the mobile controls that ShowHelpPanel hid.
void Levelmanager::HideAllHelps() {
    engine::Time::SetTimeScale(1.0f);
    Show(raceHelp, false);
    Show(checkPointHelp, false);
    Show(flagHelp, false);
    ShowMobileUi(true);
}

void Levelmanager::EnableHelpPopups() {
    RaceUI* ui = RaceUI::instance.get();
    // Stays null only on the default path, which returns before the pointer is read.
    const engine::Ref<engine::SceneObject>* text = nullptr;
    switch (MenuManager::CurrentLevel) {
        case 1:
            text = &Circuit_HelpText;
            break;
        case 2:
            text = &SpeedTrap_HelpText;
            break;
        case 3:
            text = &Checkpoint_HelpText;
            break;
        case 4:
            text = &Elimination_HelpText;
            break;
        case 5:
            text = &LapKnockOut_Helptext;
            break;
        default:
            // There is no popup to wait for, so the countdown is asked for right away with its 1
            // second delay.
            if (ui) ui->StartCountDown(kCountdownDelay);
            return;
    }
    if (ui) Show(ui->HelpPopups, true);
    Show(*text, true);
}

}  // namespace Trelvik
