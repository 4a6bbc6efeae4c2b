// The layer collision matrix: ghosts and respawning racers drive on the ground through everyone.
#include <gtest/gtest.h>

#include "PhysicsRig.h"
#include "engine/physics/Physics.h"

using namespace engine;
using namespace rig;

namespace {
// What the race manager does to a racer: every descendant, not the racer itself.
void ChangeLayer(Transform& racer, int layer) {
    for (Transform* child : racer.children()) child->gameObject().SetLayerRecursively(layer);
}

SceneObject& Platform(const Vector3& at, const char* layer) {
    SceneObject& p = CreateObject(std::string("Platform ") + layer);
    p.SetLayer(Layer(layer));
    p.transform().SetPosition(at);
    p.AddComponent<BoxCollider>().SetSize(Vector3(4, 1, 4));
    return p;
}

// A box with the collider's default size. Resting on a Platform at height 0 its centre is expected
// at y = 1.0: 0.5 for the slab's top and 0.5 for half the box.
RigidBody& DropBox(const Vector3& at, const char* layer) {
    SceneObject& o = CreateObject("Box");
    o.SetLayer(Layer(layer));
    o.transform().SetPosition(at);
    o.AddComponent<BoxCollider>();
    return o.AddComponent<RigidBody>();
}
}  // namespace

TEST(LayerTest, DefaultMatrix) {
    World w;
    struct Case {
        const char* a;
        const char* b;
        bool ignored;
    };
    for (const Case& c : {Case{"IgnoreCollision", "Default", true}, Case{"IgnoreCollision", "IgnoreCollision", true},
                          Case{"IgnoreCollision", "Ground", false}, Case{"IgnoreCollision", "Water", false},
                          Case{"Default", "Default", false}, Case{"Default", "Ground", false}}) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(Layer(c.a), Layer(c.b)), c.ignored);
        // Asked in both orders, since a pair of layers has one setting whichever comes first.
        EXPECT_EQ(Physics::GetIgnoreLayerCollision(Layer(c.b), Layer(c.a)), c.ignored);
    }
    // Set in one order and read back in the other; the mask must agree too, where a cleared bit
    // means the layers ignore each other.
    Physics::IgnoreLayerCollision(Layer("Default"), Layer("Water"));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layer("Water"), Layer("Default")));
    EXPECT_EQ(Physics::GetLayerCollisionMask(Layer("Default")) & (1u << Layer("Water")), 0u);
}

TEST(LayerTest, IgnoreCollisionRacerDrivesOnTheGroundThroughAnotherRacer) {
    // The solid run is the control: it shows that the same drive does hit the parked car, so the
    // ghost's zero collisions mean something.
    for (bool ghost : {true, false}) {
        SCOPED_TRACE(ghost ? "ghost" : "solid");
        World w;
        BoxGround(200);
        Car parked = MakeCar(Vector3(0, kRideHeight, 20), 0, "Parked");
        Car runner = MakeCar(Vector3(0, kRideHeight, 0), 0, "Runner");
        if (ghost) ChangeLayer(runner.root->transform(), Layer("IgnoreCollision"));
        HookCounter& parkedHooks = parked.root->AddComponent<HookCounter>();
        HookCounter& runnerHooks = runner.root->AddComponent<HookCounter>();
        // Both cars settle on their springs first, so the parked car's reference position and the
        // runner's lowest height leave out the initial drop.
        w.Seconds(0.5f);
        const Vector3 parkedAt = parked.position();
        runner.Drive(1);
        float lowest = 1e9f;
        w.EveryStep([&] { lowest = std::min(lowest, runner.position().y); });
        w.Seconds(5);
        if (ghost) {
            // The parked car stands at z = 20, so passing 40 means the runner went beyond it.
            EXPECT_GT(runner.position().z, 40);  // straight through
            EXPECT_LT(glm::length(parked.position() - parkedAt), 0.01f);
            EXPECT_EQ(parkedHooks.collisionEnter + runnerHooks.collisionEnter, 0);
            EXPECT_GT(lowest, 0.7f);  // on its wheels on the ground all the way
            EXPECT_TRUE(runner.wheels[0]->isGrounded());
        } else {
            EXPECT_EQ(parkedHooks.collisionEnter, 1);
            EXPECT_EQ(runnerHooks.collisionEnter, 1);
            EXPECT_GT(glm::length(parked.position() - parkedAt), 1.0f);  // shoved
        }
    }
}

// Both boxes start on the Default layer and get the same new one; only the platforms' layers
// differ. IgnoreCollision ignores Default but not Ground, so one box falls and the other stays.
TEST(LayerTest, ChangingALayerAtRunTimeTakesEffectAtTheNextStep) {
    World w;
    Platform(Vector3(0, 0, 0), "Default");
    Platform(Vector3(10, 0, 0), "Ground");
    RigidBody& onDefault = DropBox(Vector3(0, 1.2f, 0), "Default");
    RigidBody& onGround = DropBox(Vector3(10, 1.2f, 0), "Default");
    w.Seconds(3);
    EXPECT_NEAR(onDefault.position().y, 1.0f, 0.05f);
    // Asleep matters here: a sleeping body isn't simulated, so the layer change itself has to wake
    // it.
    EXPECT_TRUE(onDefault.IsSleeping());
    onDefault.gameObject().SetLayer(Layer("IgnoreCollision"));
    onGround.gameObject().SetLayer(Layer("IgnoreCollision"));
    w.Seconds(1);
    // The slab's underside is at -0.5, so a box centre below -2 is well clear of it.
    EXPECT_LT(onDefault.position().y, -2.0f);         // fell through the racers' layer
    EXPECT_NEAR(onGround.position().y, 1.0f, 0.05f);  // still stands on the ground
}

// Here neither object is touched: the box is asleep in an existing contact when the matrix
// changes, so the change has to reach pairs already made and wake the box as well.
TEST(LayerTest, ChangingTheMatrixRefiltersExistingPairsAndWakesSleepers) {
    World w;
    Platform(Vector3(0, 0, 0), "Water");
    RigidBody& box = DropBox(Vector3(0, 1.2f, 0), "Default");
    w.Seconds(3);
    EXPECT_NEAR(box.position().y, 1.0f, 0.05f);
    EXPECT_TRUE(box.IsSleeping());
    Physics::IgnoreLayerCollision(Layer("Default"), Layer("Water"));
    w.Seconds(1);
    EXPECT_LT(box.position().y, -2.0f);
}
