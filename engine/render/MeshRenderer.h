#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its object, submesh i with material i (the last material
// serves any submesh beyond the list), at the object's drawn pose (interpolated for rigid bodies). Nothing is
// drawn while it is disabled or its object inactive, or when the object's layer is not in a camera's mask.
//
// Materials are shared: sharedMaterials are the ones the template gave. material() and materials() give this
// renderer its own copies on first use (a ghost car turns its copy translucent without touching the car it
// was copied from).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Component {
    BR_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { sharedMaterials.push_back(std::move(m)); }
    // A copy shares the materials until it asks for its own.
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    // Kept for the scene's authors; the renderer draws no shadows.
    bool castShadows = true;
    bool receiveShadows = true;

    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of its first material (made from the shared one on first use).
    Material& material();
    // Own copies of every material.
    const std::vector<std::shared_ptr<Material>>& materials();

    MeshFilter* meshFilter() const;
    // The world box around the mesh at the object's current pose (empty at the object's position without one).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void MakeOwnCopies();
    bool ownCopies_ = false;
};

}  // namespace engine
