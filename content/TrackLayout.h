#pragma once
// TrackLayout: the scene objects a built track is made of, under names the level and race code look for: the
// route's container, the grid, the checkpoint holders (time checkpoints and speed-trap gates apart, so a level
// switches on the ones its race type uses), the camera points and the minimap framing.
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SkyPresets.h"

namespace content {

struct TrackLayout {
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> mPathContainer;        // "Route": WaypointCircuit and its nodes "001", "002", ...
    engine::Ref<engine::SceneObject> SpawnPointObj;         // "Spawnpoints": SpawnpointContainer, pole slot first
    engine::Ref<engine::SceneObject> MainChecpointkParent;  // "Checkpoints": CheckpointContainer of the two below
    engine::Ref<engine::SceneObject> CheckPointObj;         // time checkpoints
    engine::Ref<engine::SceneObject> SpeedTrapObj;          // speed-trap gates
    engine::Ref<engine::SceneObject> CinematicCamParent;    // cinematic camera points
    engine::Ref<engine::SceneObject> timeTrialStartPoint;
    engine::Ref<engine::SceneObject> finishLine;  // trigger tagged "FinishLine"
    engine::Ref<engine::SceneObject> brakeZones;
    engine::Ref<engine::SceneObject> nitroPickups;  // triggers tagged "NitroTrigger"
    // Mission triggers, built switched off: only a mission level turns its holder on.
    engine::Ref<engine::SceneObject> missionCheckpoints;  // one trigger per mission checkpoint, in order
    engine::Ref<engine::SceneObject> flagPoints;          // "PickUp01".. and "Drop01".. triggers
    engine::Ref<engine::SceneObject> road;
    engine::Ref<engine::SceneObject> ground;
    engine::Ref<engine::SceneObject> barriers;
    engine::Ref<engine::SceneObject> scenery;
    engine::Ref<engine::SceneObject> skidmarks;       // the Skidmark every vehicle's tyre strips are drawn by
    engine::Ref<engine::SceneObject> surfaceManager;  // road and grass, and the tyre smoke

    int MiniMapCameraSize = 1000;
    engine::Vector3 MiniCamPos{241, 115, -372};
    int skyBox = 0;                    // 0 noon, 1 dusk, 2 overcast
    float initialCheckpointTime = 10;  // a fair starting clock for a checkpoint race on this track
    // Half the road's width where it is widest, from the centre line to the edge line; 0 for no road.
    float roadHalfWidth = 0;
};

// The sky a track's or a level's number names: 1 dusk, 2 overcast, anything else a clear noon.
inline engine::SkyKind SkyKindOf(int skyBox) {
    switch (skyBox) {
        case 1:
            return engine::SkyKind::Dusk;
        case 2:
            return engine::SkyKind::Overcast;
        default:
            return engine::SkyKind::ClearNoon;
    }
}

}  // namespace content
