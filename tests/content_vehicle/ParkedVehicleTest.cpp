// A parked vehicle stands still: on level ground with no input it must not creep, and on a slope the handbrake
// holds it.
#include <gtest/gtest.h>

#include <cmath>

#include "VehicleRig.h"
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;
using namespace vehicletest;

namespace {

class ParkedVehicleTest : public ::testing::Test, public VehicleRig {};

TEST_F(ParkedVehicleTest, EveryVehicleParkedOnLevelGroundStaysPut) {
    for (const content::VehicleDesign& design : table.players) {
        SCOPED_TRACE(design.name);
        Trelvik::Car_Controller& car = Spawn(design);
        RunSeconds(2.0);  // settles on its springs
        const Vector3 start = car.transform().position();
        RunSeconds(10.0);
        const Vector3 end = car.transform().position();
        const float moved = std::hypot(end.x - start.x, end.z - start.z);
        EXPECT_LT(moved, 0.01f) << design.name << " crept " << moved << " m";
        Destroy(car.gameObject());
        engine.Step();
    }
}

}  // namespace

namespace {

// On a 10 % slope with the handbrake pulled the car stays where it was put.
TEST_F(ParkedVehicleTest, TheHandbrakeHoldsEveryVehicleOnATenPercentSlope) {
    const float pitch = std::atan(0.1f) * 57.29578f;  // degrees, uphill towards +z
    const Quaternion tilt = Quat::Euler(-pitch, 0, 0);
    SceneObject& slope = CreateObject("Slope");
    slope.SetLayer(LayerMask::NameToLayer("Ground"));
    auto& box = slope.AddComponent<BoxCollider>();
    box.SetSize(Vector3(40.0f, 1.0f, 200.0f));
    slope.transform().SetPositionAndRotation(Vector3(100.0f, 10.0f, 0), tilt);
    for (const content::VehicleDesign& design : table.players) {
        SCOPED_TRACE(design.name);
        Trelvik::Car_Controller& car = Spawn(design);
        car.handbrakeInput = 1.0f;
        car.transform().SetPositionAndRotation(Vector3(100.0f, 12.0f, 0), tilt);
        RunSeconds(3.0);  // lands and settles
        const Vector3 start = car.transform().position();
        RunSeconds(10.0);
        const Vector3 end = car.transform().position();
        const float moved = Vec::Distance(start, end);
        EXPECT_LT(moved, 0.05f) << design.name << " slid " << moved << " m";
        EXPECT_NEAR(end.y, 11.0f, 1.5f) << design.name << " is not on the slope";  // resting on it, not fallen off
        Destroy(car.gameObject());
        engine.Step();
    }
}

}  // namespace
