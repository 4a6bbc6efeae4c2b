/*
 * Switches the frame on while at least one camera is active and enabled, and off otherwise.
 */
#include "game/presentation/MinimapPicture.h"

namespace Trelvik {

void MinimapPicture::RemapRefs(engine::RefRemap& remap) {
    for (engine::Ref<engine::Camera>& camera : cameras) remap(camera);
    remap(frame);
}

// An unset camera counts as not drawing, so with both unset the frame is hidden.
bool MinimapPicture::drawing() const {
    for (const engine::Ref<engine::Camera>& ref : cameras)
        if (const engine::Camera* camera = ref.get(); camera && camera->isActiveAndEnabled()) return true;
    return false;
}

void MinimapPicture::LateUpdate() {
    engine::SceneObject* shown = frame.get();
    if (!shown) return;
    const bool wanted = drawing();
    if (shown->activeSelf() != wanted) shown->SetActive(wanted);
}

}  // namespace Trelvik
