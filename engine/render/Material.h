#pragma once
// Material: how a surface looks — a shader (looked up by name), a colour, an optional texture with its scale and
// offset, vertex colours on or off, flat shading, and an emission colour for things that glow (brake lights).
// Materials are shared resources: every renderer holding the same one changes with it. A renderer's own copy
// comes from MeshRenderer::material().
//
// Sky materials ("Skybox/Gradient") read their colours from named properties: "_SkyTop", "_SkyHorizon",
// "_SkyBottom", "_SunColor" and the floats "_SunSize" (angular radius in degrees), "_SunGlow" (0 .. 1) and
// "_SunEdge" (0 a sharp disc .. 1 a bright patch of haze).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {

class Material {
public:
    // "Standard" when no shader is given.
    Material();
    explicit Material(std::shared_ptr<const Shader> shader);
    // An unknown shader name logs an error and falls back to "Standard".
    explicit Material(std::string_view shaderName);
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    std::string name = "Material";
    Color color = Color::White();
    std::shared_ptr<Texture> mainTexture;
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};
    bool useVertexColors = true;
    bool flatShading = false;
    // Added after lighting and unaffected by it.
    Color emission = Color::Black();

    const std::shared_ptr<const Shader>& shader() const { return shader_; }
    void SetShader(std::shared_ptr<const Shader> shader);
    // Unknown names log an error and keep the current shader; returns whether it changed.
    bool SetShader(std::string_view name);

    // 2000 opaque, 3000 translucent, from the shader unless set here (-1 goes back to the shader's).
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue; }
    bool translucent() const { return renderQueue() >= 2500; }

    // Named extra properties (sky colours).
    void SetColor(std::string_view property, const Color& c);
    Color GetColor(std::string_view property, const Color& fallback = Color::White()) const;
    void SetFloat(std::string_view property, float v);
    float GetFloat(std::string_view property, float fallback = 0) const;
    bool HasProperty(std::string_view property) const;

    static std::shared_ptr<Material> Create(std::string_view shaderName, const Color& color = Color::White());

private:
    struct Property {
        std::string name;
        Color color;
        float value = 0;
        bool isColor = true;
    };
    const Property* FindProperty(std::string_view name) const;
    Property& Slot(std::string_view name);

    std::shared_ptr<const Shader> shader_;
    int renderQueue_ = -1;
    std::vector<Property> properties_;
};

}  // namespace engine
