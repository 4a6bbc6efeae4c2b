#pragma once
// Shader: how a material is drawn, chosen by name. The built-in shaders:
//   "Standard"               lit by the sun and the ambient light, fogged, opaque
//   "Unlit"                  colour × texture × vertex colour, fogged, opaque (signs, the sky dome, glows)
//   "Transparent/Diffuse"    lit like Standard, blended by alpha (ghost cars, glass)
//   "Particles"              unlit, blended by alpha (smoke)
//   "Particles/Additive"     unlit, added to what is behind (flames, sparks)
//   "Skybox/Gradient"        the sky: vertical gradient with a sun disc (RenderSettings::skybox)
// Find logs one error for an unknown name and gives nothing.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class ShaderKind { Standard, Unlit, TransparentDiffuse, Particles, ParticlesAdditive, Skybox };
enum class BlendMode { Opaque, Alpha, Additive };

class Shader {
public:
    static std::shared_ptr<const Shader> Find(std::string_view name);
    static std::shared_ptr<const Shader> Standard();

    const std::string& name() const { return name_; }
    ShaderKind kind() const { return kind_; }
    bool lit() const { return kind_ == ShaderKind::Standard || kind_ == ShaderKind::TransparentDiffuse; }
    BlendMode blend() const { return blend_; }
    // Opaque things draw first (2000), then translucent ones far to near (3000).
    int renderQueue() const { return blend_ == BlendMode::Opaque ? 2000 : 3000; }

    Shader(std::string name, ShaderKind kind, BlendMode blend) : name_(std::move(name)), kind_(kind), blend_(blend) {}

private:
    std::string name_;
    ShaderKind kind_;
    BlendMode blend_;
};

}  // namespace engine
