#include "game/career/TrackManager.h"

#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/RenderSettings.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Text.h"
#include "game/career/CheckPointCollectingContainer.h"
#include "game/career/FlagCollectingContainer.h"
#include "game/career/Levelmanager.h"
#include "game/career/MissionArrows.h"
#include "game/presentation/RaceUI.h"
#include "game/race/Statistics.h"
#include "game/race/Timer.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {

constexpr float kAimDelay = 0.1f;
constexpr int kWinningRank = 1;

void SetText(const engine::Ref<engine::Text>& label, std::string_view text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// "3/5": collected, then the target, without spaces.
std::string Counter(int collected, int target) {
    return std::to_string(collected) + "/" + std::to_string(target);
}

// The target check both missions share. The counter shows the progress; at the target the player wins the level:
// rank 1 ends the race as a win, then the mission's own texts replace the race end's.
void CheckTarget(int collected, int target, std::string_view finishedText,
                 engine::Ref<engine::Text> RaceUI::*resultCount, engine::Ref<engine::Text> RaceUI::*resultCoins) {
    RaceUI* ui = RaceUI::instance.get();
    if (ui) SetText(ui->targetTxt, Counter(collected, target));
    if (collected < target) return;
    if (const Timer* clock = Timer::_Instance.get(); clock && clock->timeIsUp) return;
    if (Statistics* player = Statistics::mee.get()) {
        if (!player->finishedRace) player->rank = kWinningRank;
        player->FinishRace();
    }
    if (!ui) return;
    ui->SetFinishedText(std::string(finishedText));
    SetText(ui->*resultCount, std::to_string(target));
    SetText(ui->*resultCoins, std::to_string(engine::KeyValueStore::GetInt(GameData::currencyKey)));
}

}  // namespace

TrackManager::TrackManager() {
    RegisterInvokable("SetCheckPointArrow", &TrackManager::SetCheckPointArrow);
    RegisterInvokable("SetSkyBox", &TrackManager::SetSkyBox);
}

void TrackManager::Start() {
    _instance = this;
    Invoke("SetCheckPointArrow", kAimDelay);
    Invoke("SetSkyBox", kAimDelay);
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
    const auto index = static_cast<size_t>(_skyBox);
    if (!level || index >= level->skyBoxMaterials.size() || !level->skyBoxMaterials[index]) return;
    engine::RenderSettings::skybox = level->skyBoxMaterials[index];
}

void TrackManager::SetCheckPointArrow() {
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    if (mode == GameData::flagType) {
        if (const FlagCollectingContainer* flags = FlagCollectingContainer::_instance.get())
            MissionArrows::AimBoth(flags->PickUp(currentFlagPoint));
        FlagCollectingTarget();
    } else if (mode == GameData::checkPointType) {
        if (const CheckPointCollectingContainer* checkpoints = CheckPointCollectingContainer::_instance.get())
            MissionArrows::AimBoth(checkpoints->CheckPoint(currentCheckPoint));
        CheckPointCollectingTarget();
    }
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
