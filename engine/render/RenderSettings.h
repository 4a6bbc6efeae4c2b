#pragma once
// RenderSettings: the scene-wide look — ambient light, distance fog, the sky material and which light is the sun.
// Scene builders set them; the renderer resets them to these defaults when it starts.
#include <memory>

#include "engine/core/Object.h"
#include "engine/render/Color.h"

namespace engine {

class Light;
class Material;

class RenderSettings {
public:
    // Light every lit surface gets from all around (brighter from above).
    static inline Color ambientLight = Color(0.45f, 0.47f, 0.52f);

    // Linear fog by distance from the camera: none before fogStartDistance, all fog colour at fogEndDistance.
    static inline bool fog = true;
    static inline Color fogColor = Color(0.72f, 0.82f, 0.93f);
    static inline float fogStartDistance = 60.0f;
    static inline float fogEndDistance = 400.0f;

    // Drawn behind everything by cameras that clear to the sky; without one they clear to the fog colour.
    static inline std::shared_ptr<Material> skybox;
    // The sun; when unset (or gone) the first enabled directional light is used.
    static inline Ref<Light> sun;

    static void Reset();
    // The light that lights the scene now (nullptr when there is none).
    static Light* ActiveSun();
};

}  // namespace engine
