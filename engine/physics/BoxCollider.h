#pragma once
// BoxCollider: a box of the given size (metres along the object's x, y, z) around center.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
    BR_COMPONENT(BoxCollider)
public:
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

    std::unique_ptr<ColliderShape> BuildShape(const Vector3& scale, bool onBody) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
