// Bad numbers, bad frame times, fast bodies, and repeatability.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "PhysicsRig.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;
using namespace rig;

namespace {
// Puts the physics under conditions that could corrupt or confuse it: non-finite values, overflow,
// absurd time steps, very fast bodies, scene changes and copied cars. Each scenario builds its own
// World, disturbs it, runs on, and then checks that the bodies are finite, in the right place or
// still independent. Where messages matter, the log capture starts after the scene has been set
// up, so that only the disturbance is counted. The repeatability test instead runs one scripted
// scene twice and compares the final states.
RigidBody& Ball(const Vector3& at, float radius = 0.5f) {
    SceneObject& o = CreateObject("Ball");
    o.transform().SetPosition(at);
    o.AddComponent<SphereCollider>().SetRadius(radius);
    return o.AddComponent<RigidBody>();
}
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
}  // namespace

TEST(RobustnessTest, NonFiniteInputsAreRefusedWithOneError) {
    struct Case {
        const char* what;
        // Every case receives both the ball and the car and disturbs one of them, so a single loop
        // can check that neither is harmed.
        std::function<void(RigidBody&, Car&)> poke;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"force", [](RigidBody& b, Car&) { b.AddForce(Vector3(kNaN, 0, 0)); },
         "RigidBody 'Ball': ignored a non-finite force"},
        {"velocity", [](RigidBody& b, Car&) { b.SetVelocity(Vector3(0, kInf, 0)); },
         "RigidBody 'Ball': ignored a non-finite velocity"},
        {"position", [](RigidBody& b, Car&) { b.SetPosition(Vector3(kNaN)); },
         "RigidBody 'Ball': ignored a non-finite position"},
        {"torque", [](RigidBody& b, Car&) { b.AddRelativeTorque(Vector3(0, kNaN, 0)); },
         "RigidBody 'Ball': ignored a non-finite torque"},
        {"motor", [](RigidBody&, Car& c) { c.wheels[2]->motorTorque = kNaN; },
         "WheelCollider 'RL': ignored a non-finite motor torque"},
        {"steer", [](RigidBody&, Car& c) { c.wheels[0]->steerAngle = kInf; },
         "WheelCollider 'FL': ignored a non-finite steer angle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        BoxGround();
        RigidBody& ball = Ball(Vector3(5, 0.5f, 0));
        Car car = MakeCar(Vector3(0, kRideHeight, 0));
        w.Steps(2);
        LogCapture log;
        // Poking three times, with steps after each, shows that a repeated mistake is reported
        // once and not once per call or step. The steps also matter for the wheel cases, whose
        // values are assigned directly and have to be noticed when the physics uses them.
        for (int i = 0; i < 3; ++i) {
            c.poke(ball, car);
            w.Steps(5);
        }
        EXPECT_EQ(log.Count(c.message), 1);
        // The total is checked as well, so a bad value that slipped through and set off a
        // different message would fail here.
        EXPECT_EQ(log.entries().size(), 1u);
        EXPECT_TRUE(Finite(ball.position()) && Finite(ball.velocity()));
        EXPECT_TRUE(Finite(car.position()) && Finite(car.body->velocity()));
        EXPECT_TRUE(std::isfinite(car.wheels[2]->rpm()));
    }
}

TEST(RobustnessTest, BodyThatOverflowsGoesBackToItsLastGoodState) {
    World w;
    RigidBody& ball = Ball(Vector3(0, 3, 0));
    ball.SetUseGravity(false);
    w.Steps(3);
    LogCapture log;
    ball.AddForce(Vector3(3e38f, 0, 0));  // finite, but the sum overflows
    // Each push passes a finite check by itself, but 3e38 + 3e38 = 6e38 is beyond the float
    // maximum of about 3.4e38. The fault can therefore only show once the forces are summed.
    ball.AddForce(Vector3(3e38f, 0, 0));
    w.Steps(1);
    EXPECT_EQ(log.Count("RigidBody 'Ball': its motion stopped making sense (non-finite numbers); put back where it "
                        "last was, at rest"),
              1);
    // Exact equality is fair because the ball hung still without gravity, so its last good
    // position is its starting one.
    EXPECT_EQ(ball.position(), Vector3(0, 3, 0));
    EXPECT_EQ(ball.velocity(), Vector3(0.0f));
    ball.SetVelocity(Vector3(1, 0, 0));  // and it simulates on
    w.Steps(10);
    // 1 m/s for 10 steps of 0.02 s is 0.2 m. An overflowed force left in the accumulator would
    // spoil this run.
    EXPECT_NEAR(ball.position().x, 0.2f, 1e-3f);
}

TEST(RobustnessTest, OddFrameAndStepTimesNeverBreakTheWorld) {
    World w;
    BoxGround();
    Car car = MakeCar(Vector3(0, kRideHeight, 0));
    RigidBody& ball = Ball(Vector3(3, 2, 0));
    w.Seconds(1);
    LogCapture log;
    // These go through the engine's frame loop, while the steps below go straight to the physics,
    // so each entry point has to cope by itself.
    for (double frame : {0.0, -1.0, std::nan(""), 5.0, std::numeric_limits<double>::infinity(), 1e-9})
        w.engine.Frame(frame);
    for (float step : {0.0f, -0.02f, kNaN, 5.0f, kInf}) w.physics.FixedStep(step);
    // Ordinary time afterwards lets both bodies come to rest, so the heights below show that the
    // world recovered and did not merely stay finite.
    w.Seconds(2);
    EXPECT_TRUE(Finite(car.position()) && Finite(ball.position()));
    EXPECT_NEAR(car.position().y, 0.83f, 0.05f);
    EXPECT_NEAR(ball.position().y, 0.5f, 0.02f);
    EXPECT_LE(log.entries().size(), 1u);  // one warning about the skipped or cut step at most
}

TEST(RobustnessTest, FastBodiesDoNotTunnel) {
    struct Case {
        const char* what;
        Vector3 start, velocity;
        bool meshGround, barrier;
    };
    // Starts chosen so that 2 m steps jump clean over the obstacle: only the sweep can catch them.
    for (const Case& c : {Case{"into a thin barrier", {0, 1, -20.9f}, {0, 0, 100}, false, true},
                          Case{"over the road mesh into a thin barrier", {0, 1, -20.9f}, {0, 0, 100}, true, true},
                          Case{"down onto the road mesh", {0, 30.9f, 0}, {0, -100, 0}, true, false},
                          Case{"slanting into the road mesh", {0, 10.9f, 0}, {0, -100, 100}, true, false}}) {
        SCOPED_TRACE(c.what);
        World w;
        if (c.meshGround) GridGround(50, -50, 200, 4);
        if (c.barrier) {
            SceneObject& barrier = CreateObject("Barrier");
            barrier.SetLayer(Layer("Ground"));
            barrier.AddComponent<BoxCollider>().SetSize(Vector3(20, 20, 0.2f));
        }
        RigidBody& ball = Ball(c.start, 0.3f);
        ball.SetUseGravity(false);
        // At 100 m/s a step covers 2 m. From z = -20.9 the ball reaches -0.9 after ten steps and
        // would next be at 1.1; with a radius of 0.3 it overlaps the barrier, which spans -0.1 to
        // 0.1, at neither place. The drop from 30.9 passes y = 0 in the same way, from 0.9 to
        // -1.1.
        ball.SetVelocity(c.velocity);
        // Thirty steps would carry an unstopped ball 60 m, far past the obstacle, so a miss can't
        // go unnoticed.
        w.Steps(30);
        if (c.barrier)
            EXPECT_LT(ball.position().z, 0.0f);
        else
            EXPECT_GT(ball.position().y, 0.0f);
    }
    // A whole car, thrown at a barrier.
    World w;
    BoxGround();
    SceneObject& barrier = CreateObject("Barrier");
    barrier.SetLayer(Layer("Ground"));
    barrier.transform().SetPosition(Vector3(0, 1, 30));
    barrier.AddComponent<BoxCollider>().SetSize(Vector3(20, 2, 0.3f));
    Car car = MakeCar(Vector3(0, kRideHeight, 0));
    w.Steps(5);
    car.body->SetVelocity(Vector3(0, 0, 100));
    // At this speed the barrier is about 0.3 s away, which leaves time to pass it if the sweep
    // failed.
    w.Seconds(1);
    EXPECT_LT(car.position().z, 30.0f);
}

TEST(RobustnessTest, TwoRunsAreBitIdentical) {
    // The world is built and torn down inside the lambda, so anything left over from the first run
    // would show up as a difference in the second.
    auto run = [] {
        World w;
        GridGround(30, -30, 120);
        Car a = MakeCar(Vector3(-1, kRideHeight, 0), 0, "A");
        Car b = MakeCar(Vector3(1.5f, kRideHeight, 12), -20, "B");
        RigidBody& ball = Ball(Vector3(0, 6, 20));
        int step = 0;
        // Inputs depend on the step count alone, never on a clock. Car B gets its handbrake from
        // step 151 and its brake from step 201, so sliding and braking are covered too.
        w.EveryStep([&] {
            ++step;
            a.Drive(1, 0, std::sin(step * 0.05f));
            b.Drive(0.3f, step > 200 ? 1.0f : 0.0f, -0.4f, step > 150 ? 1.0f : 0.0f);
        });
        w.Steps(400);
        std::vector<float> state;
        for (RigidBody* body : {a.body, b.body, &ball})
            for (const Vector3& v : {body->position(), body->velocity(), body->angularVelocity()})
                state.insert(state.end(), {v.x, v.y, v.z});
        for (WheelCollider* wheel : a.wheels) state.push_back(wheel->rpm());
        return state;
    };
    const std::vector<float> first = run(), second = run();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes is stricter than comparing floats, since 0.0 and -0.0 are equal as numbers
    // but differ in their bits. The size check above must come first because one length serves
    // both buffers.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(RobustnessTest, SceneLoadTakesTheOldSceneOutAndKeepsSurvivors) {
    World w;
    // The next scene's floor lies 3 m lower than the old ground: its top is at y = -2.5.
    w.engine.scenes().Register("Next", [](Scene& scene) {
        SceneObject& floor = scene.CreateObject("NextFloor");
        floor.transform().SetPosition(Vector3(0, -3, 0));
        floor.AddComponent<BoxCollider>().SetSize(Vector3(50, 1, 50));
    });
    BoxGround();
    MakeCar(Vector3(0, kRideHeight, 0));
    SceneObject& zone = CreateObject("Zone");
    // The trigger reaches 5 m each way from the origin, so it holds the car but not the ball at x
    // = 10. The scene is thus replaced while an overlap is live.
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.SetSize(Vector3(10));
    trigger.SetIsTrigger(true);
    zone.AddComponent<HookCounter>();
    RigidBody& keeper = Ball(Vector3(10, 0.5f, 0));
    DontDestroyOnLoad(keeper.gameObject());
    w.Seconds(1);  // the car inside the zone, the ball resting on the ground beside it
    ASSERT_NEAR(keeper.position().y, 0.5f, 0.02f);
    ASSERT_TRUE(w.engine.scenes().LoadScene("Next"));
    // The ball drops 2.5 m in about 0.7 s and has the rest of the time to settle at -2.5 + 0.5 =
    // -2.
    w.Seconds(2);
    RaycastHit hit;
    // Cast down through the spot where the car and the old ground were, so either of them, if left
    // behind, would be hit before the new floor.
    ASSERT_TRUE(Physics::Raycast(Vector3(0, 5, 0), Vector3(0, -1, 0), hit));
    EXPECT_EQ(hit.gameObject->name(), "NextFloor");  // the old ground and the car are gone
    EXPECT_EQ(Find("Zone"), nullptr);
    EXPECT_NEAR(keeper.position().y, -2.0f, 0.02f);  // the survivor fell onto the new floor and rests there
    EXPECT_LT(glm::length(keeper.velocity()), 0.05f);
}

TEST(RobustnessTest, CopiesOfACarAreBodiesOfTheirOwn) {
    World w;
    BoxGround();
    Car original = MakeCar(Vector3(0, kRideHeight, 0));
    w.Seconds(1);
    SceneObject& copy = Instantiate(*original.root, Vector3(10, kRideHeight, 0), Quat::Identity());
    auto* copyBody = copy.GetComponent<RigidBody>();
    auto wheels = copy.GetComponentsInChildren<WheelCollider>();
    ASSERT_EQ(wheels.size(), 4u);
    EXPECT_EQ(copyBody->mass(), 1200.0f);
    EXPECT_EQ(wheels[0]->suspensionSpring.spring, 25000.0f);
    // Only the wheels whose names start with R are driven, and only on the copy. Any movement of
    // the original would mean that the two share state.
    for (WheelCollider* wheel : wheels)
        if (wheel->gameObject().name()[0] == 'R') wheel->motorTorque = kEngineTorque;
    w.Seconds(2);
    EXPECT_GT(glm::dot(copyBody->velocity(), copy.transform().forward()), 5.0f);
    EXPECT_LT(original.speed(), 0.05f);  // the original stood still
    // Removing the copy must not take away the original's body or wheel contacts.
    Destroy(copy);
    w.Seconds(1);
    EXPECT_LT(original.speed(), 0.05f);
    EXPECT_TRUE(original.wheels[0]->isGrounded());
}
