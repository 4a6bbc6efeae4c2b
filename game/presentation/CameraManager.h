#pragma once
// CameraManager: switches between the race's cameras (starting grid, player, cinematic) and keeps the one
// audio listener on the active camera, so the race is always heard from where it is seen. The minimap camera
// draws only while the race is on.
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"

namespace Trelvik {

class CameraManager : public engine::Behaviour {
    BR_COMPONENT(CameraManager)
public:
    static inline engine::Ref<CameraManager> instance;

    std::vector<engine::Ref<engine::Camera>> cameraList;  // the cameras that take turns
    engine::Ref<engine::AudioListener> audioListener;     // the scene's only listener
    engine::Ref<engine::Camera> startingGridCamera;
    engine::Ref<engine::Camera> playerCamera;
    engine::Ref<engine::Camera> cinematicCamera;
    engine::Ref<engine::Camera> minimapCamera;
    engine::Ref<engine::Camera> StartingGridCamera2;
    engine::Ref<engine::Camera> StartingGridCamera3;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    void ActivateStartingGridCamera();
    void ActivatePlayerCamera();
    void ActivateCinematicCamera();
    // Hand-overs along the starting grid: camera 1 to 2, and 2 to 3 (the listener stays where it is).
    void ActivateSecondStartingGridCamera();
    void ActivateThirdStartingGridCamera();
    // Replay panel: from the cinematic camera to the player camera, then through the player camera's views.
    void SwicthBetweenReplayCameras();

private:
    // Enables chosen, disables every other listed camera and moves the listener onto chosen.
    void ActivateCamera(const engine::Camera* chosen);
    void AddToList(const engine::Ref<engine::Camera>& camera);
};

}  // namespace Trelvik
