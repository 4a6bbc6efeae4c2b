#pragma once
// SphereCollider: a ball around center. The object's largest scale axis scales the radius.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
    BR_COMPONENT(SphereCollider)
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

    std::unique_ptr<ColliderShape> BuildShape(const Vector3& scale, bool onBody) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
