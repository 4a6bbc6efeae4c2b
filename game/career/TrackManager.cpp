#include "game/career/TrackManager.h"

#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPresets.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/career/Levelmanager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {

constexpr float kSetUpDelay = 0.1f;

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// The counter shows how far the player is; reaching the target wins the level for the player.
void CheckTarget(int collected, int target, const char* finishedText, engine::Ref<engine::Text> RaceUI::*collectedTxt,
                 engine::Ref<engine::Text> RaceUI::*coinsTxt) {
    RaceUI* ui = RaceUI::instance.get();
    if (ui) Write(ui->targetTxt, std::to_string(collected) + "/" + std::to_string(target));
    if (collected < target) return;
    if (Statistics* player = Statistics::mee.get()) {
        player->rank = 1;
        player->FinishRace();
    }
    if (!ui) return;
    ui->SetFinishedText(finishedText);
    Write(ui->*collectedTxt, std::to_string(target));
    Write(ui->*coinsTxt, std::to_string(engine::KeyValueStore::GetInt(GameData::currencyKey, 0)));
}

}  // namespace

TrackManager::TrackManager() {
    RegisterInvokable("SetSkyBox", &TrackManager::SetSkyBox);
}

void TrackManager::Start() {
    _instance = this;
    Invoke("SetSkyBox", kSetUpDelay);
}

void TrackManager::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void TrackManager::RemapRefs(engine::RefRemap& remap) {
    remap(mPathContainer);
    remap(SpawnPointObj);
    remap(MainChecpointkParent);
    remap(SpeedTrapObj);
    remap(CheckPointObj);
    remap(CinematicCamParent);
}

void TrackManager::SetSkyBox() {
    const Levelmanager* level = Levelmanager::mee.get();
    const auto sky = static_cast<size_t>(_skyBox);
    if (!level || sky >= level->skyBoxMaterials.size()) return;
    engine::SkyPresets::Apply(level->skyBoxMaterials[sky], engine::RenderSettings::sun.get());
}

void TrackManager::CheckPointCollectingTarget() {
    CheckTarget(checkPointCollected, totalCheckPointsToCollect, "TARGET ACHIEVED", &RaceUI::targetCheckPointCollected,
                &RaceUI::checkPointsTotalCoinsTxt);
}

void TrackManager::FlagCollectingTarget() {
    CheckTarget(flagsCollected, totalFlagsToCollect, "ALL FLAGS COLLECTED", &RaceUI::targetFlagPointCollected,
                &RaceUI::flagTotalCoinsTxt);
}

}  // namespace Trelvik
