#pragma once
// TrackManager: one level's layout in the race scene. It holds what the level manager wires into the race (route,
// grid, checkpoints, speed-trap gates, camera points, minimap framing), the level's sky, and the state of the
// collecting missions: the target, the live checkpoint or flag pair and what the player has collected. All
// layouts but the chosen level's are switched off; the live one is `_instance` from its first frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"

namespace Trelvik {

class TrackManager : public engine::Behaviour {
    BR_COMPONENT(TrackManager)
public:
    enum class skyBoxes { skybox1 = 0, skybox2 = 1, skybox3 = 2 };

    // ---- layout ----------------------------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> mPathContainer;        // route waypoints
    engine::Ref<engine::SceneObject> SpawnPointObj;         // grid spawn points
    engine::Ref<engine::SceneObject> MainChecpointkParent;  // lap checkpoints
    engine::Ref<engine::SceneObject> SpeedTrapObj;          // on only in speed-trap races
    engine::Ref<engine::SceneObject> CheckPointObj;         // on in every other race type
    engine::Ref<engine::SceneObject> CinematicCamParent;    // cinematic camera positions
    std::int32_t MiniMapCameraSize = 1000;
    engine::Vector3 MiniCamPos{241.0f, 115.0f, -372.0f};

    // ---- sky and missions ------------------------------------------------------------------------------------
    skyBoxes _skyBox = skyBoxes::skybox1;
    std::int32_t totalCheckPointsToCollect = 0;  // checkpoint mission target
    std::int32_t currentCheckPoint = 0;          // the live checkpoint
    std::int32_t checkPointCollected = 0;        // collected by the player
    std::int32_t totalFlagsToCollect = 0;        // flag mission target
    std::int32_t currentFlagPoint = 0;           // the live pick-up and drop pair
    std::int32_t flagsCollected = 0;             // delivered by the player
    std::int32_t totalMinutes = 0;               // the mission's time limit
    std::int32_t totalSeconds = 0;

    static inline engine::Ref<TrackManager> _instance;

    TrackManager();

    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // The level manager's sky material for `_skyBox`.
    void SetSkyBox();
    // Aims both mission arrows at the live checkpoint or pick-up point and checks the target.
    void SetCheckPointArrow();
    // Shows the counter; at the target the player wins the level. Checking again after the win changes nothing.
    void CheckPointCollectingTarget();
    void FlagCollectingTarget();
};

}  // namespace Trelvik
