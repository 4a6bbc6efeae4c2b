/*
 * Holds one table of shared, immutable shader objects and hands out pointers into it, by name or
 * by position.
 */
#include "engine/render/Shader.h"

#include <array>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Built on the first call and kept until the program ends, so two lookups of one name give the
// same object.
const std::array<std::shared_ptr<const Shader>, 6>& BuiltIns() {
    static const std::array<std::shared_ptr<const Shader>, 6> shaders = {
        std::make_shared<const Shader>("Standard", ShaderKind::Standard, BlendMode::Opaque),
        std::make_shared<const Shader>("Unlit", ShaderKind::Unlit, BlendMode::Opaque),
        std::make_shared<const Shader>("Transparent/Diffuse", ShaderKind::TransparentDiffuse, BlendMode::Alpha),
        std::make_shared<const Shader>("Particles", ShaderKind::Particles, BlendMode::Alpha),
        std::make_shared<const Shader>("Particles/Additive", ShaderKind::ParticlesAdditive, BlendMode::Additive),
        std::make_shared<const Shader>("Skybox/Gradient", ShaderKind::Skybox, BlendMode::Opaque),
    };
    return shaders;
}
}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
    for (const auto& s : BuiltIns())
        if (s->name() == name) return s;
    Log::Error("Shader \"" + std::string(name) + "\" does not exist");
    return nullptr;
}

std::shared_ptr<const Shader> Shader::Standard() {
    // Depends on the lit opaque shader being the first table entry; reordering the table would
    // change the result here.
    return BuiltIns()[0];
}

}  // namespace engine
