#include "game/career/Levelmanager.h"

#include "engine/core/Time.h"
#include "engine/store/KeyValueStore.h"
#include "game/presentation/RaceUI.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {
void Show(const engine::Ref<engine::SceneObject>& panel, bool on) {
    if (engine::SceneObject* p = panel.get()) p->SetActive(on);
}

// The help panels freeze the race until they are closed.
void ShowHelpPanel(const engine::Ref<engine::SceneObject>& panel) {
    engine::Time::SetTimeScale(0.0f);
    Show(panel, true);
    if (RaceUI* ui = RaceUI::instance.get()) Show(ui->mobileUiPanel, false);
}
}  // namespace

void Levelmanager::Awake() {
    mee = this;
}

void Levelmanager::OnDestroy() {
    if (mee.get() == this) mee.reset();
}

void Levelmanager::RemapRefs(engine::RefRemap& remap) {
    remap(arrowDirRef);
    remap(MobileControlsHelp);
    remap(raceHelp);
    remap(checkPointHelp);
    remap(flagHelp);
    remap(ControlSettings);
}

void Levelmanager::ShowControlSettings() {
    engine::Time::SetTimeScale(0.0f);
    Show(ControlSettings, true);
}

void Levelmanager::ShowMobileControlHelp() {
    engine::Time::SetTimeScale(0.0f);
    Show(MobileControlsHelp, true);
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
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    if (mode == GameData::raceType)
        ShowRaceHelp();
    else if (mode == GameData::checkPointType)
        ShowCheckPointHelp();
    else if (mode == GameData::flagType)
        ShowFlagHelp();
}

}  // namespace Trelvik
