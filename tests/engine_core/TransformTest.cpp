// Transform hierarchy and the axis conventions: x right, y up, z forward, positive yaw turns forward to the right.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Poses objects through their transforms and compares the resulting directions and positions with
// values worked out by hand, component by component within a small tolerance, since rotations
// leave rounding errors.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(TransformTest, EulerConventionsAndRoundTrip) {
    Engine engine;
    auto& o = CreateObject("o");
    Transform& t = o.transform();
    t.SetEulerAngles(Vector3(0, 90, 0));
    ExpectNear(t.forward(), Vector3(1, 0, 0));
    t.SetEulerAngles(Vector3(90, 0, 0));
    ExpectNear(t.forward(), Vector3(0, -1, 0));  // pitch down
    t.SetEulerAngles(Vector3(0, 0, 90));
    ExpectNear(t.right(), Vector3(0, 1, 0));
    const Vector3 cases[] = {{10, 20, 30}, {350, 5, 359}, {45, 270, 180}, {300, 123, 17}};
    for (const Vector3& e : cases) {
        t.SetEulerAngles(e);
        Quaternion q = t.rotation();
        t.SetEulerAngles(t.eulerAngles());
        // q and -q are the same rotation, so the sign of the dot product is dropped; 1 means the
        // angles read back give the same pose, even if they differ from those set.
        EXPECT_NEAR(std::abs(glm::dot(q, t.rotation())), 1.0f, 1e-5f);
        Vector3 r = t.eulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(r[i], 0.0f);
            EXPECT_LT(r[i], 360.0f);
        }
    }
}

TEST(TransformTest, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    Engine engine;
    auto& car = CreateObject("car");
    auto& wheel = CreateObject("wheel", &car.transform());
    wheel.transform().SetLocalPosition(Vector3(1, 0, 2));
    car.transform().SetPosition(Vector3(10, 0, 0));
    car.transform().SetEulerAngles(Vector3(0, 90, 0));
    // With a yaw of 90 the car's forward is world +x and its right is world -z, so the local (1,
    // 0, 2) becomes (2, 0, -1), and adding the car's (10, 0, 0) gives (12, 0, -1).
    ExpectNear(wheel.transform().position(), Vector3(12, 0, -1));
    ExpectNear(car.transform().InverseTransformPoint(wheel.transform().position()), Vector3(1, 0, 2));

    wheel.transform().SetParent(nullptr);  // world pose stays
    ExpectNear(wheel.transform().position(), Vector3(12, 0, -1));
    EXPECT_EQ(car.transform().childCount(), 0);
    // Attaching keeps the world pose as well, so the local position is worked out anew and comes
    // back to the first one.
    wheel.transform().SetParent(&car.transform());
    ExpectNear(wheel.transform().localPosition(), Vector3(1, 0, 2));
    // A parent can't become a child of its own child.
    car.transform().SetParent(&wheel.transform());
    // The refused call leaves the car a root; a loop of parents would have no top to work out
    // world poses from.
    EXPECT_EQ(car.transform().parent(), nullptr);
}
