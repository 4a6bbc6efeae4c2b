#pragma once
// Test scenery for the physics tests: flat ground (a box or a triangle grid), a plain four-wheeled car, and small
// components that count the hooks they receive.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace rig {

using namespace engine;

inline bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline int Layer(const char* name) {
    return LayerMask::NameToLayer(name);
}

// A flat box whose top is at y = top.
inline SceneObject& BoxGround(float halfSize = 500.0f, float top = 0.0f, const char* layer = "Ground") {
    SceneObject& g = CreateObject("Ground");
    g.SetLayer(Layer(layer));
    g.transform().SetPosition(Vector3(0, top - 0.5f, 0));
    g.AddComponent<BoxCollider>().SetSize(Vector3(2 * halfSize, 1, 2 * halfSize));
    return g;
}

// A triangle grid in the x-z plane at height 0, cells of `cell` metres, x in [-halfWidth, halfWidth] and
// z in [zStart, zStart + length].
inline SceneObject& GridGround(float halfWidth, float zStart, float length, float cell = 2.0f) {
    const int nx = static_cast<int>(std::ceil(2 * halfWidth / cell));
    const int nz = static_cast<int>(std::ceil(length / cell));
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    for (int j = 0; j <= nz; ++j)
        for (int i = 0; i <= nx; ++i) vertices.push_back(Vector3(-halfWidth + i * cell, 0, zStart + j * cell));
    for (int j = 0; j < nz; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, c = a + nx + 1, d = c + 1;
            // Counter-clockwise seen from above (+y).
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    SceneObject& g = CreateObject("Road");
    g.SetLayer(Layer("Ground"));
    g.AddComponent<MeshCollider>().SetTriangles(std::move(vertices), std::move(indices));
    return g;
}

// The vehicle controller's defaults.
constexpr float kEngineTorque = 800.0f;
constexpr float kBrakeTorque = 2000.0f;
constexpr float kHandbrakeTorque = 6000.0f;
constexpr float kMaxSteerAngle = 30.0f;
constexpr float kKmh = 1.0f / 3.6f;

// A plain 1200 kg car: a 2 × 1.4 × 4.2 m body box, centre of mass lowered, four wheels of radius 0.35 with the
// suspension the vehicle controller sets up (spring 25000, damper 2000, wheel mass 50). Rear-wheel drive.
struct Car {
    SceneObject* root = nullptr;
    RigidBody* body = nullptr;
    WheelCollider* wheels[4] = {};  // FL, FR, RL, RR

    // Throttle 0..1 on the rear pair, brake 0..1 on all four, steer -1..1 on the front pair, handbrake on the rear.
    void Drive(float throttle, float brake = 0, float steer = 0, float handbrake = 0) {
        for (int i = 0; i < 4; ++i) {
            WheelCollider& w = *wheels[i];
            const bool rear = i >= 2;
            w.motorTorque = rear ? throttle * kEngineTorque : 0.0f;
            w.brakeTorque = brake * kBrakeTorque + (rear ? handbrake * kHandbrakeTorque : 0.0f);
            w.steerAngle = rear ? 0.0f : steer * kMaxSteerAngle;
        }
    }
    float speed() const { return glm::length(body->velocity()); }
    float forwardSpeed() const { return glm::dot(body->velocity(), root->transform().forward()); }
    Vector3 position() const { return root->transform().position(); }
};

inline Car MakeCar(const Vector3& position, float yawDegrees = 0.0f, const std::string& name = "Car") {
    Car car;
    SceneObject& root = CreateObject(name);
    root.transform().SetPositionAndRotation(position, Quat::Euler(0, yawDegrees, 0));
    car.root = &root;
    SceneObject& shell = CreateObject("Body", &root.transform());
    shell.AddComponent<BoxCollider>().SetSize(Vector3(2.0f, 1.4f, 4.2f));
    const char* names[4] = {"FL", "FR", "RL", "RR"};
    const Vector3 at[4] = {
        {-0.85f, -0.35f, 1.35f}, {0.85f, -0.35f, 1.35f}, {-0.85f, -0.35f, -1.35f}, {0.85f, -0.35f, -1.35f}};
    for (int i = 0; i < 4; ++i) {
        SceneObject& w = CreateObject(names[i], &root.transform());
        w.transform().SetLocalPosition(at[i]);
        WheelCollider& wc = w.AddComponent<WheelCollider>();
        wc.radius = 0.35f;
        wc.mass = 50.0f;
        wc.suspensionDistance = 0.35f;
        wc.suspensionSpring = SuspensionSpring{25000.0f, 2000.0f, 0.3f};
        wc.wheelDampingRate = 1.0f;
        car.wheels[i] = &wc;
    }
    RigidBody& body = root.AddComponent<RigidBody>();
    body.SetMass(1200.0f);
    body.SetCenterOfMass(Vector3(0, -0.3f, 0));
    body.SetDrag(0.01f);
    body.SetAngularDrag(0.0f);
    car.body = &body;
    return car;
}

// Where a car spawned on ground at y = 0 has its origin at rest, roughly.
constexpr float kRideHeight = 0.9f;

// Counts every trigger and collision hook it receives.
class HookCounter : public Behaviour {
    BR_COMPONENT(HookCounter)
public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    std::vector<std::string> enteredBy;  // other collider's object names, per trigger entry
    Collision firstCollision;
    bool destroySelfOnTrigger = false;

    void OnTriggerEnter(Collider& other) override {
        ++triggerEnter;
        enteredBy.push_back(other.gameObject().name());
        if (destroySelfOnTrigger) Destroy(gameObject());
    }
    void OnTriggerStay(Collider&) override { ++triggerStay; }
    void OnTriggerExit(Collider&) override { ++triggerExit; }
    void OnCollisionEnter(const Collision& c) override {
        if (collisionEnter++ == 0) firstCollision = c;
    }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

// Runs a test's driver code every fixed step, before the physics (like the game's vehicle controller).
class StepDriver : public Behaviour {
    BR_COMPONENT(StepDriver)
public:
    std::function<void()> onStep;
    void FixedUpdate() override {
        if (onStep) onStep();
    }
};

// An engine with physics installed.
struct World {
    Engine engine;
    PhysicsSubsystem& physics;
    World() : physics(PhysicsSubsystem::Install(engine)) {}
    StepDriver& EveryStep(std::function<void()> fn) {
        StepDriver& d = CreateObject("Driver").AddComponent<StepDriver>();
        d.onStep = std::move(fn);
        return d;
    }
    // One fixed step per call (the headless frame is shorter than a step, so frames are stepped until one ran).
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            const double before = Time::fixedTime();
            while (Time::fixedTime() == before) engine.Step();
        }
    }
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / Time::fixedDeltaTime()))); }
};

}  // namespace rig
