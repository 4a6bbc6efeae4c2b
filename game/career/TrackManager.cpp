/*
 * Sets up a level's sky and mission arrows shortly after it starts, and decides when the player
 * has won a mission. Start publishes the layout as _instance, through which the trigger volumes
 * find it and move its counts and live indices on. The arrow and target methods only read those
 * fields, so a caller has to change them first. The game type in the key-value store selects the
 * flag or the checkpoint mission; with another type, arrows and counter are left alone.
 */
#include "game/career/TrackManager.h"

#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPresets.h"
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

// The set-up calls skip whatever instance they can't find and do not try again, so this delay has
// to outlast the start of the objects they look up.
constexpr float kSetUpDelay = 0.1f;

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.get()) t->SetText(text);
}

// The counter shows how far the player is; reaching the target wins the level for the player.
void CheckTarget(int collected, int target, const char* finishedText, engine::Ref<engine::Text> RaceUI::*collectedTxt,
                 engine::Ref<engine::Text> RaceUI::*coinsTxt) {
    RaceUI* ui = RaceUI::instance.get();
    if (ui) Write(ui->targetTxt, std::to_string(collected) + "/" + std::to_string(target));
    // A mission level needs a target above 0: with 0 of 0 collected, the set-up call would already
    // pass this line.
    if (collected < target) return;
    // Once the clock has run out the mission is lost, whatever comes in before the fail screen.
    if (const Timer* clock = Timer::_Instance.get(); clock && clock->timeIsUp) return;
    if (Statistics* player = Statistics::mee.get()) {
        // The rank is written first, so FinishRace already finds the player in first place.
        player->rank = 1;
        player->FinishRace();
    }
    if (!ui) return;
    ui->SetFinishedText(finishedText);
    Write(ui->*collectedTxt, std::to_string(target));
    // Read after FinishRace, so that the total shown includes whatever the finish has put into the
    // store by then.
    Write(ui->*coinsTxt, std::to_string(engine::KeyValueStore::GetInt(GameData::currencyKey, 0)));
}

}  // namespace

TrackManager::TrackManager() {
    // Invoke finds the methods by these strings, so they must match the ones used in Start.
    RegisterInvokable("SetSkyBox", &TrackManager::SetSkyBox);
    RegisterInvokable("SetCheckPointArrow", &TrackManager::SetCheckPointArrow);
}

void TrackManager::Start() {
    _instance = this;
    Invoke("SetCheckPointArrow", kSetUpDelay);
    Invoke("SetSkyBox", kSetUpDelay);
}

void TrackManager::OnDestroy() {
    // Another layout may have started since and taken the place; destroying this one must not
    // clear that one's entry.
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
    // A negative value becomes a huge size_t, so one comparison covers both ends. With three
    // materials, index 2 passes and 3 leaves the sky as it is.
    if (!level || sky >= level->skyBoxMaterials.size()) return;
    engine::SkyPresets::Apply(level->skyBoxMaterials[sky], engine::RenderSettings::sun.get());
}

void TrackManager::SetCheckPointArrow() {
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    if (mode == GameData::flagType) {
        if (const FlagCollectingContainer* flags = FlagCollectingContainer::_instance.get())
            MissionArrows::AimBoth(flags->PickUp(currentFlagPoint));
        // Runs even without a container, so the counter, for instance 0/5, is on screen from the
        // set-up on.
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
