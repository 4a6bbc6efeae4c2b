// Trigger and collision hooks: who hears them, how often, and what they are told.
#include <gtest/gtest.h>

#include "PhysicsRig.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace rig;

namespace {
// A weightless crate of two boxes side by side, moving at `velocity`.
RigidBody& Crate(const Vector3& at, const Vector3& velocity, const char* name = "Crate") {
    SceneObject& root = CreateObject(name);
    root.transform().SetPosition(at);
    for (float x : {-0.6f, 0.6f}) {
        SceneObject& part = CreateObject(x < 0 ? "PartA" : "PartB", &root.transform());
        part.transform().SetLocalPosition(Vector3(x, 0, 0));
        part.AddComponent<BoxCollider>().SetSize(Vector3(1, 1, 1));
    }
    RigidBody& body = root.AddComponent<RigidBody>();
    body.SetUseGravity(false);
    body.SetVelocity(velocity);
    return body;
}

SceneObject& TriggerBox(const Vector3& at, float size, const char* name = "Zone") {
    SceneObject& zone = CreateObject(name);
    zone.transform().SetPosition(at);
    BoxCollider& box = zone.AddComponent<BoxCollider>();
    box.SetSize(Vector3(size));
    box.SetIsTrigger(true);
    return zone;
}
}  // namespace

TEST(ContactEventsTest, TriggerFiresOncePerEntryAndACompoundCountsOnce) {
    World w;
    SceneObject& zone = TriggerBox(Vector3(0.0f), 4);
    HookCounter& zoneHooks = zone.AddComponent<HookCounter>();
    HookCounter& switchedOff = zone.AddComponent<HookCounter>();
    switchedOff.SetEnabled(false);  // a disabled component gets no updates but still hears its object's hooks
    RigidBody& crate = Crate(Vector3(-8, 0, 0), Vector3(10, 0, 0));
    HookCounter& crateHooks = crate.gameObject().AddComponent<HookCounter>();
    w.Steps(100);  // through, out the far side
    EXPECT_EQ(switchedOff.triggerEnter, 1);
    EXPECT_EQ(switchedOff.triggerExit, 1);
    EXPECT_EQ(zoneHooks.triggerEnter, 1);
    EXPECT_EQ(zoneHooks.triggerExit, 1);
    EXPECT_GT(zoneHooks.triggerStay, 10);
    EXPECT_EQ(crateHooks.triggerEnter, 1);  // heard on the body's object, though the parts touched
    EXPECT_EQ(crateHooks.triggerExit, 1);
    ASSERT_EQ(zoneHooks.enteredBy.size(), 1u);
    EXPECT_EQ(zoneHooks.enteredBy[0], "PartB");  // the leading part
    EXPECT_EQ(crateHooks.enteredBy[0], "Zone");
    EXPECT_EQ(zoneHooks.collisionEnter + crateHooks.collisionEnter, 0);
    EXPECT_NEAR(crate.velocity().x, 10, 1e-3f);  // a trigger doesn't push

    crate.SetVelocity(Vector3(-10, 0, 0));  // and back again
    w.Steps(200);
    EXPECT_EQ(zoneHooks.triggerEnter, 2);
    EXPECT_EQ(zoneHooks.triggerExit, 2);
    EXPECT_EQ(crateHooks.triggerEnter, 2);
}

TEST(ContactEventsTest, TriggerOnAMovingBodyMeetsStaticTriggersAndGround) {
    // The player's car carries a trigger of its own that collects mission checkpoints.
    World w;
    BoxGround();
    SceneObject& checkpoint = TriggerBox(Vector3(0, 1, 10), 3, "Checkpoint");
    HookCounter& checkpointHooks = checkpoint.AddComponent<HookCounter>();
    Car car = MakeCar(Vector3(0, kRideHeight, 0));
    SceneObject& sensor = CreateObject("PlayerCollider", &car.root->transform());
    auto& sphere = sensor.AddComponent<SphereCollider>();
    sphere.SetRadius(1.5f);
    sphere.SetIsTrigger(true);
    HookCounter& carHooks = car.root->AddComponent<HookCounter>();
    car.Drive(1);
    w.Seconds(5);
    EXPECT_GT(car.position().z, 20);
    // Entered by the car's body and by its sensor: each once.
    EXPECT_EQ(checkpointHooks.triggerEnter, 2);
    EXPECT_EQ(checkpointHooks.triggerExit, 2);
    EXPECT_NE(std::find(checkpointHooks.enteredBy.begin(), checkpointHooks.enteredBy.end(), "PlayerCollider"),
              checkpointHooks.enteredBy.end());
    // The sensor rode along without touching its own car. It reaches into the ground (a trigger against static
    // geometry), then into the checkpoint, as does the body.
    EXPECT_EQ(carHooks.collisionEnter, 0);
    EXPECT_EQ(carHooks.triggerEnter, 3);
    EXPECT_EQ(carHooks.enteredBy.front(), "Ground");
}

TEST(ContactEventsTest, DestroyedOrDeactivatedInsideATriggerJustStopsOverlapping) {
    World w;
    SceneObject& zone = TriggerBox(Vector3(0.0f), 6);
    HookCounter& zoneHooks = zone.AddComponent<HookCounter>();

    RigidBody& doomed = Crate(Vector3(0.0f), Vector3(0.0f), "Doomed");
    RigidBody& hidden = Crate(Vector3(0, 2, 0), Vector3(0.0f), "Hidden");
    // One destroys itself from its own enter hook; the destroy waits for the end of the frame.
    RigidBody& selfish = Crate(Vector3(0, -2, 0), Vector3(0.0f), "Selfish");
    HookCounter& selfishHooks = selfish.gameObject().AddComponent<HookCounter>();
    selfishHooks.destroySelfOnTrigger = true;
    Ref<SceneObject> selfishRef = &selfish.gameObject();

    w.Steps(3);
    EXPECT_EQ(zoneHooks.triggerEnter, 3);
    EXPECT_FALSE(selfishRef);
    Destroy(doomed.gameObject());
    hidden.gameObject().SetActive(false);
    w.engine.Step();  // the destroy takes effect at the end of this frame
    const int staysBefore = zoneHooks.triggerStay;
    w.Steps(5);
    EXPECT_EQ(zoneHooks.triggerExit, 0);
    EXPECT_EQ(zoneHooks.triggerStay, staysBefore);  // nobody left inside

    hidden.gameObject().SetActive(true);  // back inside: a new entry
    w.Steps(2);
    EXPECT_EQ(zoneHooks.triggerEnter, 4);
    EXPECT_EQ(zoneHooks.enteredBy.back(), "PartA");
}

TEST(ContactEventsTest, CollisionReportsTheOtherSideAndTheClosingVelocity) {
    World w;
    RigidBody& a = Crate(Vector3(-3, 0, 0), Vector3(5, 0, 0), "Left");
    RigidBody& b = Crate(Vector3(3, 0, 0), Vector3(-3, 0, 0), "Right");
    HookCounter& ha = a.gameObject().AddComponent<HookCounter>();
    HookCounter& hb = b.gameObject().AddComponent<HookCounter>();
    hb.SetEnabled(false);  // switched off, still told of its collisions
    w.Steps(60);
    ASSERT_EQ(ha.collisionEnter, 1);
    ASSERT_EQ(hb.collisionEnter, 1);
    const Collision& ca = ha.firstCollision;
    EXPECT_NEAR(ca.relativeVelocity.x, 8, 1e-3f);  // 5 - (-3), as they closed
    EXPECT_NEAR(hb.firstCollision.relativeVelocity.x, -8, 1e-3f);
    EXPECT_EQ(ca.rigidbody.get(), &b);
    EXPECT_EQ(ca.gameObject->name(), "PartA");  // b's left part met a
    EXPECT_EQ(&ca.collider->gameObject(), ca.gameObject.get());
    ASSERT_GT(ca.contactCount(), 0);
    EXPECT_NEAR(ca.GetContact(0).normal.x, -1, 1e-3f);     // from the other towards this one
    EXPECT_NEAR(ca.GetContact(0).point.x, 0.475f, 0.05f);  // where their faces met
    EXPECT_LT(ca.impulse.x, 0);                            // a was pushed back
    // They bounced apart: contact over.
    EXPECT_EQ(ha.collisionExit, 1);
    EXPECT_EQ(hb.collisionExit, 1);
}

TEST(ContactEventsTest, RestingContactStaysWhileAsleepAndStaticGroundHearsIt) {
    World w;
    SceneObject& ground = BoxGround();
    HookCounter& groundHooks = ground.AddComponent<HookCounter>();
    SceneObject& box = CreateObject("Box");
    box.transform().SetPosition(Vector3(0, 0.6f, 0));
    box.AddComponent<BoxCollider>();
    RigidBody& body = box.AddComponent<RigidBody>();
    HookCounter& boxHooks = box.AddComponent<HookCounter>();
    w.Seconds(4);
    EXPECT_TRUE(body.IsSleeping());
    EXPECT_EQ(boxHooks.collisionEnter, 1);
    EXPECT_EQ(groundHooks.collisionEnter, 1);
    EXPECT_FALSE(groundHooks.firstCollision.rigidbody.get() == nullptr);
    EXPECT_EQ(boxHooks.firstCollision.rigidbody.get(), nullptr);  // the ground has no body
    const int stays = boxHooks.collisionStay;
    w.Steps(10);
    EXPECT_EQ(boxHooks.collisionStay, stays + 10);
    EXPECT_EQ(boxHooks.collisionExit, 0);
    EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
    // Stays nobody listened for were left out; a listener that comes later hears them at once.
    SceneObject& quiet = CreateObject("Quiet");
    quiet.transform().SetPosition(Vector3(3, 0.6f, 0));
    quiet.AddComponent<BoxCollider>();
    quiet.AddComponent<RigidBody>();
    w.Seconds(1);
    HookCounter& late = quiet.AddComponent<HookCounter>();
    w.Steps(5);
    EXPECT_EQ(late.collisionStay, 5);
    EXPECT_EQ(late.collisionEnter, 0);
}
