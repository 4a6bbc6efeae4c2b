#pragma once
// Light: the sun. A directional light shines along its object's forward axis with a colour and intensity; the
// renderer lights surfaces with it by Lambert's law on top of the ambient light.
#include "engine/core/Component.h"
#include "engine/render/Color.h"

namespace engine {

enum class LightType { Directional };
enum class LightShadows { None, Hard, Soft };

class Light final : public Component {
    BR_COMPONENT(Light)
public:
    Light() = default;
    Light(const Light&) = default;
    ~Light() override;

    LightType type = LightType::Directional;
    Color color = Color(1.0f, 0.96f, 0.88f);
    float intensity = 1.0f;
    // Kept for the scene's authors; the renderer draws no shadows.
    LightShadows shadows = LightShadows::None;

    // The direction the light travels (world space).
    Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
