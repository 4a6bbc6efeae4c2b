#pragma once
// CameraManager: switches between the race's cameras (starting grid, player, cinematic) and keeps the one
// audio listener on the active camera.
#include "engine/core/Component.h"

namespace Trelvik {

class CameraManager : public engine::Behaviour {
    BR_COMPONENT(CameraManager)
public:
    static inline engine::Ref<CameraManager> instance;

    void Awake() override;
    void OnDestroy() override;

    void ActivateStartingGridCamera();
    void ActivatePlayerCamera();
};

}  // namespace Trelvik
