#pragma once
// RaceRig: the parts of a race scene that let the player drive and see: the input manager, the camera manager
// with its one audio listener, the three starting-grid cameras, the player's chase camera, the replay's cinematic
// camera and the minimap camera.
//
// Built after the track and the race manager, the grid cameras frame the pole slot and the cinematic camera
// starts from the track's camera points; built before them, the grid cameras look at the origin and the
// cinematic camera waits for the level's points.
#include "engine/core/Scene.h"

namespace content {

// The camera rig's objects, under these names.
inline constexpr const char* kInputManagerName = "InputManager";
inline constexpr const char* kCameraManagerName = "CameraManager";
inline constexpr const char* kPlayerCameraName = "PlayerCamera";
inline constexpr const char* kCinematicCameraName = "CinematicCamera";
inline constexpr const char* kMinimapCameraName = "MinimapCamera";

void BuildRaceRig(engine::Scene& scene);

}  // namespace content
