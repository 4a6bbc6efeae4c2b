/*
 * Adds a light to RenderRegistry when enabled and removes it when disabled or destroyed; the
 * registry gets a raw pointer.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

Light::~Light() {
    RenderRegistry::Remove(this);
}

Vector3 Light::direction() const {
    return transform().forward();
}

void Light::OnEnable() {
    RenderRegistry::Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Remove(this);
}

}  // namespace engine
