/*
 * Holds a shader and a short list of named properties, searched in order by name. Setters go
 * through Slot, which adds a missing entry, while getters go through FindProperty and add nothing.
 * A null shader is replaced in the constructors and ignored by the setters, because renderQueue()
 * dereferences shader_ unchecked.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material() : shader_(Shader::Standard()) {}

Material::Material(std::shared_ptr<const Shader> shader) : shader_(shader ? std::move(shader) : Shader::Standard()) {}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

void Material::SetShader(std::shared_ptr<const Shader> shader) {
    if (shader) shader_ = std::move(shader);
}

bool Material::SetShader(std::string_view name) {
    auto s = Shader::Find(name);
    if (!s) return false;
    shader_ = std::move(s);
    return true;
}

const Material::Property* Material::FindProperty(std::string_view name) const {
    for (const auto& p : properties_)
        if (p.name == name) return &p;
    return nullptr;
}

// The reference points into properties_, so a later call that appends a name may invalidate it;
// finish writing through it first.
Material::Property& Material::Slot(std::string_view name) {
    for (auto& p : properties_)
        if (p.name == name) return p;
    properties_.push_back(Property{std::string(name), Color::White(), 0, true});
    return properties_.back();
}

void Material::SetColor(std::string_view property, const Color& c) {
    Property& p = Slot(property);
    p.color = c;
    p.isColor = true;
}

Color Material::GetColor(std::string_view property, const Color& fallback) const {
    const Property* p = FindProperty(property);
    // An entry holds one kind at a time: after SetFloat("_SunSize", 2), GetColor("_SunSize") gives
    // the fallback although HasProperty is true.
    return p && p->isColor ? p->color : fallback;
}

void Material::SetFloat(std::string_view property, float v) {
    Property& p = Slot(property);
    p.value = v;
    p.isColor = false;
}

float Material::GetFloat(std::string_view property, float fallback) const {
    const Property* p = FindProperty(property);
    return p && !p->isColor ? p->value : fallback;
}

bool Material::HasProperty(std::string_view property) const {
    return FindProperty(property) != nullptr;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName, const Color& color) {
    auto m = std::make_shared<Material>(shaderName);
    m->color = color;
    return m;
}

}  // namespace engine
