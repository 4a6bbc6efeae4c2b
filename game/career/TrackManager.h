#pragma once
// TrackManager: one career level's layout in the race scene — where its route, grid and checkpoints are, which
// gates a speed-trap race uses, its camera points and minimap framing, its sky, and the targets and time limit
// of a mission. Every level of the table has one; only the chosen level's is switched on, by the level manager.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class TrackManager : public engine::Behaviour {
    BR_COMPONENT(TrackManager)
public:
    // Index into the level manager's three skies.
    enum class skyBoxes { skybox1 = 0, skybox2 = 1, skybox3 = 2 };

    TrackManager();

    engine::Ref<engine::SceneObject> mPathContainer;
    engine::Ref<engine::SceneObject> SpawnPointObj;
    engine::Ref<engine::SceneObject> MainChecpointkParent;
    // Speed-trap gates for a speed-trap race; the time checkpoints for every other race type.
    engine::Ref<engine::SceneObject> SpeedTrapObj;
    engine::Ref<engine::SceneObject> CheckPointObj;
    engine::Ref<engine::SceneObject> CinematicCamParent;
    std::int32_t MiniMapCameraSize = 1000;
    engine::Vector3 MiniCamPos{241.0f, 115.0f, -372.0f};

    skyBoxes _skyBox = skyBoxes::skybox1;
    // The checkpoint mission: its target, the live checkpoint and the player's count.
    std::int32_t totalCheckPointsToCollect = 0;
    std::int32_t currentCheckPoint = 0;
    std::int32_t checkPointCollected = 0;
    // The flag mission: its target, the live pick-up and drop pair and the player's deliveries.
    std::int32_t totalFlagsToCollect = 0;
    std::int32_t currentFlagPoint = 0;
    std::int32_t flagsCollected = 0;
    // Time limit of a mission.
    std::int32_t totalMinutes = 0;
    std::int32_t totalSeconds = 0;

    // The layout of the running level.
    static inline engine::Ref<TrackManager> _instance;

    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Puts up the level's sky from the level manager's three.
    void SetSkyBox();
    // Aims both mission arrows at the live checkpoint or pick-up point, then checks the target; nothing in an
    // ordinary race.
    void SetCheckPointArrow();
    // Counter "collected/target"; at the target the player has won the mission.
    void CheckPointCollectingTarget();
    void FlagCollectingTarget();
};

}  // namespace Trelvik
