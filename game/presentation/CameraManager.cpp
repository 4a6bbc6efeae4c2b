#include "game/presentation/CameraManager.h"

namespace Trelvik {

void CameraManager::Awake() { instance = this; }

void CameraManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void CameraManager::ActivateStartingGridCamera() {}

void CameraManager::ActivatePlayerCamera() {}

}  // namespace Trelvik
