/*
 * Moves the checkpoint and flag missions on when a car enters one of their objects. OnTriggerEnter
 * sorts the entry by tag and Type, takes the container from the object's parents and calls the
 * matching player or opponent handler. The handlers share one live index in TrackManager, so an
 * opponent's passage changes the player's next goal as well, while the counts rise for the player
 * alone. A flag takes two steps, pick-up and drop, linked by the carrier's gotFlag; the index
 * moves on only at the drop.
 */
#include "game/career/TriggerObject.h"

#include "engine/physics/Collider.h"
#include "game/career/CheckPointCollectingContainer.h"
#include "game/career/FlagCollectingContainer.h"
#include "game/career/MissionArrows.h"
#include "game/career/TrackManager.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerManager.h"
#include "game/presentation/SoundManager.h"
#include "game/race/Statistics.h"

namespace Trelvik {

namespace {

constexpr std::string_view kCollectSound = "colletPoint";

void PlayCollectSound() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(kCollectSound, true);
}

// Accepts null, so the handlers can pass on what a container returns without checking it first.
void SetActive(engine::SceneObject* object, bool on) {
    if (object) object->SetActive(on);
}

void ShowFlag(engine::Ref<engine::SceneObject>& flag, bool shown) {
    SetActive(flag.get(), shown);
}

// The next index of a cyclic list of `count` entries.
int Next(int index, int count) {
    // With 5 entries, index 3 gives 4 and index 4 gives 0. A count of 0 gives 0 as well.
    ++index;
    return index >= count ? 0 : index;
}

// The live pair is delivered: its drop point off, the next pair's pick-up point on and both arrows on it.
void NextFlagPair(TrackManager& track, const FlagCollectingContainer& flags) {
    // The old drop point has to go off before the index changes, since the index is the only
    // record of which pair was live.
    SetActive(flags.Drop(track.currentFlagPoint), false);
    track.currentFlagPoint = Next(track.currentFlagPoint, flags.Count());
    // With a single pair the index comes back to 0, and the same pick-up point is switched on
    // again.
    engine::SceneObject* pickUp = flags.PickUp(track.currentFlagPoint);
    SetActive(pickUp, true);
    MissionArrows::AimBoth(pickUp);
}

// The live pair is picked up: its pick-up point off, its drop point on.
engine::SceneObject* PickUpFlag(const TrackManager& track, const FlagCollectingContainer& flags) {
    // The index stays put here: the pick-up and drop points of a pair share it, and NextFlagPair
    // still needs it at the delivery.
    SetActive(flags.PickUp(track.currentFlagPoint), false);
    engine::SceneObject* drop = flags.Drop(track.currentFlagPoint);
    SetActive(drop, true);
    return drop;
}

}  // namespace

void TriggerObject::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& entering = other.gameObject();
    const bool player = entering.CompareTag("PlayerCollider");
    const bool opponent = entering.CompareTag("Opponent");
    if (!player && !opponent) return;
    TrackManager* track = TrackManager::_instance.get();
    if (!track) return;

    if (Type == triggerType::isCheckPointCollector) {
        // The container comes from the object's own parents, so a mission object must sit below
        // its container in the scene; otherwise the entry is ignored.
        CheckPointCollectingContainer* checkpoints = GetComponentInParent<CheckPointCollectingContainer>();
        if (!checkpoints) return;
        if (player) PlayerCheckPoint(*track, *checkpoints);
        if (opponent) OpponentCheckPoint(*track, *checkpoints);
        return;
    }
    FlagCollectingContainer* flags = GetComponentInParent<FlagCollectingContainer>();
    if (!flags) return;
    if (Type == triggerType::isFlagColletor) {
        if (player) PlayerPickUp(*track, *flags, entering);
        if (opponent) OpponentPickUp(*track, *flags, entering);
    } else {
        if (player) PlayerDrop(*track, *flags, entering);
        if (opponent) OpponentDrop(*track, *flags, entering);
    }
}

void TriggerObject::OnTriggerStay(engine::Collider& other) {
    if (Type != triggerType::isFlagDrop) return;
    engine::SceneObject& entering = other.gameObject();
    const bool player = entering.CompareTag("PlayerCollider");
    if (!player && !entering.CompareTag("Opponent")) return;
    // The tag is on the collider that enters, while the manager holding gotFlag is looked up from
    // there through its parents.
    const PlayerManager* playerCarrier = player ? entering.GetComponentInParent<PlayerManager>() : nullptr;
    const OpponentManager* opponentCarrier = player ? nullptr : entering.GetComponentInParent<OpponentManager>();
    const bool carries = (playerCarrier && playerCarrier->gotFlag) || (opponentCarrier && opponentCarrier->gotFlag);
    // Only carriers are passed on. PlayerDrop plays its sound even without a flag, so passing on
    // every stay would repeat it for as long as the car stood there. A delivery clears gotFlag,
    // which ends the repeats.
    if (carries) OnTriggerEnter(other);
}

void TriggerObject::PlayerCheckPoint(TrackManager& track, CheckPointCollectingContainer& checkpoints) {
    // Switch needs both the old and the new index. With 4 checkpoints and number 3 live, the index
    // becomes 0 and the call is Switch(3, 0).
    const int live = track.currentCheckPoint;
    track.currentCheckPoint = Next(live, checkpoints.Count());
    // Raised before the calls below, which compare it with the target.
    ++track.checkPointCollected;
    checkpoints.Switch(live, track.currentCheckPoint);
    track.SetCheckPointArrow();
    track.CheckPointCollectingTarget();
    PlayCollectSound();
}

void TriggerObject::OpponentCheckPoint(TrackManager& track, CheckPointCollectingContainer& checkpoints) {
    // The opponent uses up the live checkpoint without a count, so the player's total stays and
    // the arrows move to the next one.
    const int live = track.currentCheckPoint;
    track.currentCheckPoint = Next(live, checkpoints.Count());
    checkpoints.Switch(live, track.currentCheckPoint);
    track.SetCheckPointArrow();
}

void TriggerObject::PlayerPickUp(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering) {
    engine::SceneObject* drop = PickUpFlag(track, flags);
    MissionArrows::AimBoth(drop);
    if (PlayerManager* carrier = entering.GetComponentInParent<PlayerManager>()) {
        ShowFlag(carrier->playerFlag, true);
        // PlayerDrop and OnTriggerStay go by this mark; the visible flag on the car has no say in
        // a delivery.
        carrier->gotFlag = true;
    }
    PlayCollectSound();
}

void TriggerObject::PlayerDrop(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering) {
    PlayerManager* carrier = entering.GetComponentInParent<PlayerManager>();
    if (carrier && carrier->gotFlag) {
        // The count goes up and the next pair comes live before the target check, so the check
        // sees this delivery. Without the flag, driving through changes nothing in the mission.
        ++track.flagsCollected;
        NextFlagPair(track, flags);
        ShowFlag(carrier->playerFlag, false);
        carrier->gotFlag = false;
        track.FlagCollectingTarget();
    }
    PlayCollectSound();
}

void TriggerObject::OpponentPickUp(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering) {
    engine::SceneObject* drop = PickUpFlag(track, flags);
    // Without a drop point the opponents' arrow keeps its aim, but the player's is still turned to
    // the carrier.
    if (drop) MissionArrows::AimOpponents(&drop->transform());
    // The player chases the car that has the flag.
    MissionArrows::AimPlayer(&entering.transform());
    if (OpponentManager* carrier = entering.GetComponentInParent<OpponentManager>()) {
        ShowFlag(carrier->flag, true);
        carrier->gotFlag = true;
    }
}

void TriggerObject::OpponentDrop(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering) {
    OpponentManager* carrier = entering.GetComponentInParent<OpponentManager>();
    if (!carrier || !carrier->gotFlag) return;
    // This also aims the player's arrow at the next pick-up point, which ends the chase begun in
    // OpponentPickUp.
    NextFlagPair(track, flags);
    ShowFlag(carrier->flag, false);
    carrier->gotFlag = false;
}

}  // namespace Trelvik
