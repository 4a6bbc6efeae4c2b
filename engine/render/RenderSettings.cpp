/*
 * Restores the shared scene look and picks the sun afresh on every call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// These values repeat the header's initialisers, so change both together.
void RenderSettings::Reset() {
    ambientLight = Color(0.45f, 0.47f, 0.52f);
    fog = true;
    fogColor = Color(0.72f, 0.82f, 0.93f);
    fogStartDistance = 60.0f;
    fogEndDistance = 400.0f;
    skybox.reset();
    sun.reset();
}

Light* RenderSettings::ActiveSun() {
    // A sun that is set but disabled falls through to the search.
    if (Light* l = sun.get(); l && l->isActiveAndEnabled()) return l;
    for (Light* l : RenderRegistry::lights())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

}  // namespace engine
