#pragma once
// CapsuleCollider: a cylinder with round ends along one of the object's axes. height is the whole length, ends
// included; a height below two radii makes a ball.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
    BR_COMPONENT(CapsuleCollider)
public:
    enum class Direction { X = 0, Y = 1, Z = 2 };

    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    Direction direction() const { return direction_; }
    void SetDirection(Direction direction);

    std::unique_ptr<ColliderShape> BuildShape(const Vector3& scale, bool onBody) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Direction direction_ = Direction::Y;
};

}  // namespace engine
