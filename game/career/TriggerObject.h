#pragma once
// TriggerObject: the trigger volume of one mission object — a checkpoint of the checkpoint mission, or a pick-up
// or drop point of the flag mission. Whoever drives through the live object moves the mission on; only the
// player's passages and deliveries count towards the target. The player is recognised by its trigger collider
// (tag "PlayerCollider"), an opponent by the tag "Opponent"; anything else is ignored.
#include "engine/core/Component.h"

namespace Trelvik {

class CheckPointCollectingContainer;
class FlagCollectingContainer;
class TrackManager;

class TriggerObject : public engine::Behaviour {
    BR_COMPONENT(TriggerObject)
public:
    enum class triggerType { isCheckPointCollector = 0, isFlagColletor = 1, isFlagDrop = 2 };

    triggerType Type = triggerType::isCheckPointCollector;

    void OnTriggerEnter(engine::Collider& other) override;
    // A drop point delivers the flag of a carrier inside it, too: one that took the flag by ramming there, or
    // drove in before the point came live.
    void OnTriggerStay(engine::Collider& other) override;

private:
    void PlayerCheckPoint(TrackManager& track, CheckPointCollectingContainer& checkpoints);
    void PlayerPickUp(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering);
    void PlayerDrop(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering);
    void OpponentCheckPoint(TrackManager& track, CheckPointCollectingContainer& checkpoints);
    void OpponentPickUp(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering);
    void OpponentDrop(TrackManager& track, FlagCollectingContainer& flags, engine::SceneObject& entering);
};

}  // namespace Trelvik
