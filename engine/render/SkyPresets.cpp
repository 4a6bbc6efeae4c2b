/*
 * Turns a sky kind into a matching set of colours and numbers and spreads it over the scene. Look
 * holds the values; Make writes the sky's share into a new gradient material, and Apply puts that
 * material, the fog colour and the ambient light into the global RenderSettings. The sun's angles
 * go both to the material and to the light, so they must come from the same record.
 */
#include "engine/render/SkyPresets.h"

#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
// Filled by position in Look: seven colours, then six numbers. Swapping two fields of one type
// still compiles but silently exchanges their values in each preset.
struct SkyLook {
    Color top, horizon, bottom, sun, fog, ambient, light;
    float sunSize, sunGlow, sunEdge, sunPitch, sunYaw, lightIntensity;
};

SkyLook Look(SkyKind kind) {
    switch (kind) {
        case SkyKind::Dusk:
            return {Color::FromHex(0x34498a),
                    Color::FromHex(0xf79a4c),
                    Color::FromHex(0x5a3a3a),
                    Color::FromHex(0xffd890),
                    Color::FromHex(0xe8a272),
                    Color::FromHex(0x948090),
                    Color::FromHex(0xffb874),
                    3.2f,
                    0.6f,
                    0.0f,
                    14.0f,
                    250.0f,
                    1.05f};
        case SkyKind::Overcast:
            return {Color::FromHex(0x8d949c),
                    Color::FromHex(0xc3c8cc),
                    Color::FromHex(0x8a8f92),
                    Color::FromHex(0xd6d9dc),
                    Color::FromHex(0xb8bdc2),
                    Color::FromHex(0x9298a0),
                    Color::FromHex(0xd0d4d8),
                    7.0f,
                    0.1f,
                    1.0f,
                    55.0f,
                    30.0f,
                    0.6f};
        // Shares its branch with default, so a value outside the enum gets the noon look too.
        case SkyKind::ClearNoon:
        default:
            return {Color::FromHex(0x2f7de0),
                    Color::FromHex(0xb8dcf5),
                    Color::FromHex(0x6f8aa0),
                    Color::FromHex(0xfffbe8),
                    Color::FromHex(0xb8d4ec),
                    Color::FromHex(0xa2a9b6),
                    Color::FromHex(0xfff0d4),
                    1.6f,
                    0.35f,
                    0.0f,
                    50.0f,
                    35.0f,
                    0.62f};
    }
}
}  // namespace

std::shared_ptr<Material> SkyPresets::Make(SkyKind kind) {
    const SkyLook l = Look(kind);
    // A new material on every call, so changing one returned sky leaves the others as they are.
    auto m = std::make_shared<Material>("Skybox/Gradient");
    m->name = kind == SkyKind::ClearNoon ? "Sky Clear Noon" : kind == SkyKind::Dusk ? "Sky Dusk" : "Sky Overcast";
    m->SetColor("_SkyTop", l.top);
    m->SetColor("_SkyHorizon", l.horizon);
    m->SetColor("_SkyBottom", l.bottom);
    m->SetColor("_SunColor", l.sun);
    m->SetFloat("_SunSize", l.sunSize);
    m->SetFloat("_SunGlow", l.sunGlow);
    m->SetFloat("_SunEdge", l.sunEdge);
    // Where the sun stands, so the disc and the light agree.
    m->SetFloat("_SunPitch", l.sunPitch);
    m->SetFloat("_SunYaw", l.sunYaw);
    return m;
}

std::shared_ptr<Material> SkyPresets::ClearNoon() {
    return Make(SkyKind::ClearNoon);
}
std::shared_ptr<Material> SkyPresets::Dusk() {
    return Make(SkyKind::Dusk);
}
std::shared_ptr<Material> SkyPresets::Overcast() {
    return Make(SkyKind::Overcast);
}

void SkyPresets::Apply(SkyKind kind, Light* sun) {
    const SkyLook l = Look(kind);
    // Replaces the skybox with a fresh material, dropping changes made to the previous one. Of the
    // fog, just the colour is set here.
    RenderSettings::skybox = Make(kind);
    RenderSettings::fogColor = l.fog;
    RenderSettings::ambientLight = l.ambient;
    // Without a light the sky, fog and ambient colour are already in place, and existing lights
    // keep their colour and angle. With one, Dusk turns it to pitch 14 and yaw 250, the same
    // angles its material carries.
    if (!sun) return;
    sun->color = l.light;
    sun->intensity = l.lightIntensity;
    // Light travels from the sun down into the scene: pitch down, facing away from where the sun stands.
    sun->transform().SetRotation(Quat::Euler(l.sunPitch, l.sunYaw, 0));
}

}  // namespace engine
