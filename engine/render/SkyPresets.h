#pragma once
// SkyPresets: the game's three skies as "Skybox/Gradient" materials, each with the fog and light that go with it.
// Apply sets RenderSettings (sky, fog colour, ambient) and the sun's colour and angle.
#include <memory>

#include "engine/render/Material.h"

namespace engine {

class Light;

enum class SkyKind { ClearNoon, Dusk, Overcast };

class SkyPresets {
public:
    static std::shared_ptr<Material> ClearNoon();
    static std::shared_ptr<Material> Dusk();
    static std::shared_ptr<Material> Overcast();
    static std::shared_ptr<Material> Make(SkyKind kind);

    // The sky, fog and ambient light of the kind; the sun (when given) gets the matching colour and direction.
    static void Apply(SkyKind kind, Light* sun = nullptr);
};

}  // namespace engine
