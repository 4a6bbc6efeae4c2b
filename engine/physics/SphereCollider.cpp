/*
 * Turns a sphere collider's radius, centre and the object's scale into a Bullet ball with its
 * offset and volume, and refuses non-finite sizes.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius)) {
        Log::Error("SphereCollider '" + gameObject().name() + "': ignored a non-finite radius");
        return;
    }
    radius_ = radius;
    MarkChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::BuildShape(const Vector3& scale, bool onBody) const {
    (void)onBody;
    const float grow = std::max(std::fabs(scale.x), std::max(std::fabs(scale.y), std::fabs(scale.z)));
    // Zero radius or scale still yields a ball of 2.5 mm. With radius 0.5 and scale (1, -3, 2) the
    // result is 1.5. A NaN radius passes through this max, so the check below catches it.
    const float r = std::max(std::fabs(radius_) * grow, 0.0025f);
    if (!std::isfinite(r)) {
        Log::Error("SphereCollider '" + gameObject().name() + "': its radius or scale is not a finite number");
        return nullptr;
    }
    auto s = std::make_unique<ColliderShape>();
    s->shape = std::make_unique<btSphereShape>(r);
    s->offset = ToBt(center() * scale);
    s->volume = 4.18879f * r * r * r;
    return s;
}

}  // namespace engine
