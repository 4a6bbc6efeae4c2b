/*
 * Keeps a renderer listed in RenderRegistry while it is enabled, and manages its materials. They
 * stay shared until material() or materials() first asks for private ones, which MakeOwnCopies
 * creates once. Mesh and bounds are looked up through the MeshFilter on every call.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// ownCopies_ is left out on purpose: it starts false, so the new renderer copies the materials
// before handing them out for editing.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other),
      sharedMaterials(other.sharedMaterials),
      castShadows(other.castShadows),
      receiveShadows(other.receiveShadows) {}

MeshRenderer::~MeshRenderer() {
    RenderRegistry::Remove(this);
}

void MeshRenderer::OnEnable() {
    RenderRegistry::Add(this);
}
void MeshRenderer::OnDisable() {
    RenderRegistry::Remove(this);
}

std::shared_ptr<Material> MeshRenderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials.front() = std::move(m);
    // Without this, material() would hand out the newly shared material itself for editing.
    ownCopies_ = false;
}

void MeshRenderer::MakeOwnCopies() {
    if (ownCopies_) return;
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
    // A null entry becomes a default material, so material() can dereference the first one.
    for (auto& m : sharedMaterials) m = std::make_shared<Material>(m ? *m : Material());
    ownCopies_ = true;
}

Material& MeshRenderer::material() {
    MakeOwnCopies();
    return *sharedMaterials.front();
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::materials() {
    MakeOwnCopies();
    return sharedMaterials;
}

MeshFilter* MeshRenderer::meshFilter() const {
    return GetComponent<MeshFilter>();
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* f = meshFilter();
    if (!f || !f->mesh) return Bounds(transform().position(), Vector3(0.0f));
    return f->mesh->bounds().Transformed(transform().localToWorldMatrix());
}

}  // namespace engine
