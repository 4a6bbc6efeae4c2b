// Bodies: forces, placement, constraints, kinematic moves, mass properties, interpolation.
#include <gtest/gtest.h>

#include "PhysicsRig.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace rig;

namespace {
// Checks rigid bodies by building a small scene, running a known number of fixed steps and
// comparing the outcome with numbers worked out by hand. Each test opens a World before it creates
// objects, changes a body between steps and then reads back its velocity, position or attachment.
// The ball helper switches angular drag off, and gravity too unless asked, so that the change
// under test is what moves the body. Several checks read a value with no step in between, which
// pins down what must take effect at once.
RigidBody& Ball(const Vector3& at, float mass = 2.0f, bool gravity = false) {
    SceneObject& o = CreateObject("Ball");
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(0.5f);
    RigidBody& b = o.AddComponent<RigidBody>();
    b.SetMass(mass);
    b.SetUseGravity(gravity);
    b.SetAngularDrag(0);
    return b;
}
}  // namespace

TEST(RigidBodyTest, ForceModes) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // after one step of (10, 0, 0) on 2 kg
    };
    const float dt = 0.02f;
    // Force is divided by mass and scaled by the step: 10 / 2 * 0.02 = 0.1 m/s. Acceleration
    // leaves out the mass (0.2), Impulse leaves out the step (5), and VelocityChange leaves out
    // both (10).
    for (const Case& c : {Case{ForceMode::Force, 10 / 2.0f * dt}, Case{ForceMode::Acceleration, 10 * dt},
                          Case{ForceMode::Impulse, 10 / 2.0f}, Case{ForceMode::VelocityChange, 10}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        World w;
        RigidBody& b = Ball(Vector3(0.0f));
        w.Steps(1);
        b.AddForce(Vector3(10, 0, 0), c.mode);
        w.Steps(1);
        EXPECT_NEAR(b.velocity().x, c.expectedSpeed, 1e-4f);
        // The same push at the side of the ball also sets it spinning; a relative force follows the rotation.
        b.SetVelocity(Vector3(0.0f));
        // The offset crossed with the push, (0, 0.5, 0) x (10, 0, 0) = (0, 0, -5), gives the sign
        // of the spin. The linear result must equal that of a central push.
        b.AddForceAtPosition(Vector3(10, 0, 0), b.position() + Vector3(0, 0.5f, 0), c.mode);
        w.Steps(1);
        EXPECT_NEAR(b.velocity().x, c.expectedSpeed, 1e-3f);
        EXPECT_LT(b.angularVelocity().z, -1e-3f);  // pushed at the top towards +x: rolls about -z
    }
}

TEST(RigidBodyTest, TorquesAndRelativeDirections) {
    World w;
    RigidBody& b = Ball(Vector3(0.0f));
    b.transform().SetRotation(Quat::Euler(0, 90, 0));  // facing +x
    w.Steps(1);
    // Turned 90 degrees, the body's +z is world +x. No step runs before the check, so a
    // VelocityChange must show in the velocity straight away.
    b.AddRelativeForce(Vector3(0, 0, 1), ForceMode::VelocityChange);
    EXPECT_NEAR(b.velocity().x, 1, 1e-4f);
    b.AddTorque(Vector3(0, 2, 0), ForceMode::VelocityChange);
    EXPECT_NEAR(b.angularVelocity().y, 2, 1e-4f);
    // Clears the spin about y so that the next torque alone accounts for what is measured: 1
    // rad/s² over 0.02 s is 0.02 rad/s.
    b.SetAngularVelocity(Vector3(0.0f));
    b.AddRelativeTorque(Vector3(0, 0, 1), ForceMode::Acceleration);  // about the body's forward = world +x
    w.Steps(1);
    EXPECT_NEAR(b.angularVelocity().x, 0.02f, 1e-4f);
    // Spin adds w x r: (0.02, 0, 0) x (0, 1, 0) = (0, 0, 0.02). The body's own 1 m/s runs along x
    // and leaves z alone.
    EXPECT_NEAR(b.GetPointVelocity(b.position() + Vector3(0, 1, 0)).z, 0.02f, 1e-4f);
}

TEST(RigidBodyTest, GravityFallAndSleep) {
    World w;
    BoxGround();
    RigidBody& b = Ball(Vector3(0, 20, 0), 1, true);
    w.Seconds(1);
    // In one second the ball drops about 4.9 m of its 20, so it is still in free fall here.
    EXPECT_NEAR(b.velocity().y, -9.81f, 0.05f);
    EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
    // It lands about two seconds after the start, which leaves some five seconds to settle and
    // fall asleep.
    w.Seconds(6);
    EXPECT_NEAR(b.position().y, 0.5f, 0.02f);
    EXPECT_TRUE(b.IsSleeping());
    b.AddForce(Vector3(0, 100, 0), ForceMode::Impulse);  // a push wakes it
    EXPECT_FALSE(b.IsSleeping());
    w.Steps(1);
    EXPECT_GT(b.position().y, 0.6f);
}

TEST(RigidBodyTest, TransformMovedByGameCodeTeleportsKeepingVelocity) {
    World w;
    RigidBody& b = Ball(Vector3(0.0f));
    b.SetVelocity(Vector3(1, 0, 0));
    w.Steps(5);
    EXPECT_TRUE(b.transform().hasPreviousWorldPose());
    // This moves the transform, not the body. The next step must adopt the new place and still add
    // 1 m/s * 0.02 s, hence 100.02.
    b.transform().SetPosition(Vector3(100, 0, 0));
    w.Steps(1);
    EXPECT_NEAR(b.position().x, 100.02f, 1e-3f);
    EXPECT_NEAR(b.velocity().x, 1, 1e-4f);
    EXPECT_FALSE(b.transform().hasPreviousWorldPose());  // not drawn sweeping across the map
    w.Steps(1);
    EXPECT_TRUE(b.transform().hasPreviousWorldPose());

    b.SetPosition(Vector3(-5, 0, 0));  // the body's own teleport is immediate
    EXPECT_EQ(b.transform().position(), Vector3(-5, 0, 0));
    // Cast without a step in between, so queries must see the teleported collider at once.
    EXPECT_TRUE(Physics::Raycast(Vector3(-5, 5, 0), Vector3(0, -1, 0)));
}

TEST(RigidBodyTest, PositionConstraintsHoldAnAxis) {
    World w;
    RigidBody& b = Ball(Vector3(0.0f), 1, true);
    b.SetVelocity(Vector3(1, 0, 3));
    b.SetConstraints(RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezePositionY);
    // Freezing an axis drops the speed already along it, here from 3 to 0, before any step runs.
    EXPECT_EQ(b.velocity().z, 0);
    b.AddForce(Vector3(0, 0, 50));
    w.Seconds(1);
    EXPECT_NEAR(b.position().z, 0, 1e-5f);
    EXPECT_NEAR(b.position().y, 0, 1e-5f);  // gravity held too
    EXPECT_NEAR(b.position().x, 1, 0.02f);
    b.SetConstraints(RigidbodyConstraints::None);
    b.AddForce(Vector3(0, 0, 50));
    w.Steps(1);
    // Once released, 50 N on 1 kg for 0.02 s gives 1 m/s.
    EXPECT_GT(b.velocity().z, 0.5f);
}

TEST(RigidBodyTest, KinematicMoveSweepsAndPushes) {
    World w;
    SceneObject& pusher = CreateObject("Pusher");
    pusher.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
    RigidBody& k = pusher.AddComponent<RigidBody>();
    k.SetIsKinematic(true);
    RigidBody& ball = Ball(Vector3(3, 0, 0));
    w.Steps(1);
    int step = 0;
    // The target advances 0.1 m a step and the callback stays in force for later runs: x = 1 after
    // 10 steps, 4 after 40.
    w.EveryStep([&] { k.MovePosition(Vector3(0.1f * ++step, 0, 0)); });
    w.Steps(10);
    EXPECT_NEAR(k.position().x, 1.0f, 1e-4f);
    EXPECT_NEAR(k.velocity().x, 5.0f, 1e-3f);  // 0.1 m per 0.02 s
    EXPECT_TRUE(k.transform().hasPreviousWorldPose());
    // The box's front face is 0.5 m ahead of its centre, so it meets the ball's near side at x =
    // 2.5 around step 20.
    w.Steps(30);
    EXPECT_GT(ball.velocity().x, 4.0f);        // shoved along
    EXPECT_NEAR(k.position().x, 4.0f, 1e-4f);  // never pushed back
}

TEST(RigidBodyTest, CentreOfMassAndInertiaFromColliders) {
    World w;
    SceneObject& root = CreateObject("Dumbbell");
    SceneObject& big = CreateObject("Big", &root.transform());
    big.transform().SetLocalPosition(Vector3(1, 0, 0));
    big.AddComponent<BoxCollider>().SetSize(Vector3(2, 2, 2));  // 8 m³
    SceneObject& small = CreateObject("Small", &root.transform());
    small.transform().SetLocalPosition(Vector3(-1, 0, 0));
    small.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));  // 1 m³
    RigidBody& b = root.AddComponent<RigidBody>();
    b.SetMass(9);
    b.SetUseGravity(false);
    w.Steps(1);
    // The centre is weighted by volume, (8 - 1) / 9 = 0.778, whatever mass is set.
    EXPECT_NEAR(b.centerOfMass().x, (8 * 1.0f + 1 * -1.0f) / 9, 1e-4f);
    EXPECT_NEAR(b.worldCenterOfMass().x, 7.0f / 9, 1e-4f);
    const Vector3 inertia = b.inertiaTensor();
    // Worked as solid boxes of 1 kg/m³, the offsets from the common centre add 8 * 0.222² + 1 *
    // 1.778², about 3.56, about y and nothing about x.
    EXPECT_GT(inertia.y, inertia.x);  // spread out along x: harder to turn about y than about x
    b.SetCenterOfMass(Vector3(0, -1, 0));
    w.Steps(1);
    EXPECT_NEAR(b.worldCenterOfMass().y, -1, 1e-4f);
    EXPECT_NEAR(root.transform().position().y, 0, 1e-4f);  // the object didn't jump
}

TEST(RigidBodyTest, BodyAddedAboveExistingStaticCollidersTakesThemAlong) {
    World w;
    SceneObject& crate = CreateObject("Crate");
    crate.AddComponent<BoxCollider>();
    w.Steps(1);  // a static box for now
    RigidBody& b = crate.AddComponent<RigidBody>();
    // Nothing lies below, so one second of free fall covers about 4.9 m.
    w.Seconds(1);
    EXPECT_LT(crate.transform().position().y, -4);  // falls, with its collider
    EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), &b);
    // Only the body goes. The collider stays on the crate and must be detached, yet still be found
    // by a raycast.
    DestroyImmediate(b);
    w.Steps(1);
    EXPECT_EQ(crate.GetComponent<Collider>()->attachedRigidbody(), nullptr);
    EXPECT_TRUE(Physics::Raycast(crate.transform().position() + Vector3(0, 5, 0), Vector3(0, -1, 0)));
}
