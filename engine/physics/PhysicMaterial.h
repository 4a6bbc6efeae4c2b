#pragma once
// PhysicMaterial: the surface a collider is made of. Tracks mark special surfaces (grass, sand, penalty strips) by
// giving their colliders a material; the wheels read it from their ground hit. Friction and bounciness of two
// touching bodies combine as their product.
#include <memory>
#include <string>

namespace engine {

struct PhysicMaterial {
    std::string name;
    float friction = 0.6f;
    float bounciness = 0.0f;

    static std::shared_ptr<const PhysicMaterial> Make(std::string name, float friction = 0.6f,
                                                      float bounciness = 0.0f) {
        return std::make_shared<const PhysicMaterial>(PhysicMaterial{std::move(name), friction, bounciness});
    }
};

}  // namespace engine
