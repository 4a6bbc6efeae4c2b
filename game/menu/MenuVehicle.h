#pragma once
// MenuVehicle: one vehicle of the garage as the menu scene holds it — its showroom model, price and ownership,
// the materials the customise screen repaints, its stats display and the values of its four stat bars.
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace Trelvik {

struct MenuVehicle {
    std::string name;
    // Written to "PlayerVehicle" when a race starts, and the key of the vehicle's ownership flag.
    std::string resourceName;
    // The showroom model in the menu scene.
    engine::Ref<engine::Transform> vehicle;
    int price = 0;
    // Owned; worked out at menu start from the stored flag (or given away by the scene).
    bool unlocked = false;
    std::shared_ptr<engine::Material> PersonBody, vehicleBody, VehicleRims;
    engine::Ref<engine::SceneObject> stats;
    float speed = 0.0f, acceleration = 0.0f, handling = 0.0f, braking = 0.0f;
    // The paint the vehicle leaves the factory in (the first colour of the customise screen).
    engine::Color factoryPaint = engine::Color::White();
};

}  // namespace Trelvik
