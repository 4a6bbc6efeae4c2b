#pragma once
// The physics floor of a race: what the same track costs with nothing but Bullet. The track's static meshes (road,
// ground, barriers) go into a plain Bullet world as triangle meshes; eight btRaycastVehicles lap it, steered by a
// few lines of lane keeping along the route's points, and cast five probe rays each per step. No engine, no game:
// the least a race of eight cars on this track can cost per physics step.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/MathTypes.h"

namespace floorbench {

struct TrackMesh {
    std::vector<engine::Vector3> vertices;  // world space
    std::vector<int> indices;
};

struct FloorResult {
    double stepMicros = 0;      // wall-clock µs per physics step
    double realTimeFactor = 0;  // simulated seconds per wall-clock second
    double metresDriven = 0;    // mean per car, to show the cars really lapped
    int steps = 0;
};

class Floor {
public:
    static constexpr int kCars = 8;
    static constexpr float kStep = 0.02f;

    // meshes must outlive the floor: Bullet reads their triangles in place.
    Floor(const std::vector<TrackMesh>& meshes, std::vector<engine::Vector3> route) : route_(std::move(route)) {
        world_ = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher_, &broadphase_, &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        raycaster_ = std::make_unique<btDefaultVehicleRaycaster>(world_.get());
        cars_.reserve(kCars);
        for (const TrackMesh& m : meshes) AddStatic(m);
        for (int i = 0; i < kCars; ++i) AddCar(i);
    }
    ~Floor() {
        for (auto& c : cars_) {
            world_->removeVehicle(c.vehicle.get());
            world_->removeRigidBody(c.body.get());
        }
        for (auto& b : statics_) world_->removeRigidBody(b.get());
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Runs simulated seconds and times it.
    FloorResult Run(double seconds) {
        const int steps = static_cast<int>(seconds / kStep);
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < steps; ++s) Step();
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        FloorResult r;
        r.steps = steps;
        r.stepMicros = wall * 1e6 / steps;
        r.realTimeFactor = steps * kStep / wall;
        double metres = 0;
        for (const Car& c : cars_) metres += c.metres;
        r.metresDriven = metres / kCars;
        return r;
    }

    void Step() {
        for (Car& c : cars_) Drive(c);
        world_->stepSimulation(kStep, 0);
        for (Car& c : cars_) Probe(c);
    }

private:
    struct Car {
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        size_t next = 0;  // route point aimed for
        double metres = 0;
        btVector3 last{0, 0, 0};
        int hits = 0;
    };

    static btVector3 Bt(const engine::Vector3& v) { return btVector3(v.x, v.y, v.z); }

    void AddStatic(const TrackMesh& m) {
        auto mesh = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m.indices.size() / 3), const_cast<int*>(m.indices.data()), 3 * sizeof(int),
            static_cast<int>(m.vertices.size()), const_cast<btScalar*>(&m.vertices[0].x), sizeof(engine::Vector3));
        auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape.get());
        auto body = std::make_unique<btRigidBody>(info);
        body->setFriction(1.0f);
        world_->addRigidBody(body.get());
        meshes_.push_back(std::move(mesh));
        shapes_.push_back(std::move(shape));
        statics_.push_back(std::move(body));
    }

    void AddCar(int i) {
        // Spread along the first stretch of the route, alternating sides, each on the road and heading along it.
        const size_t k = (static_cast<size_t>(i) * 2) % route_.size();
        const engine::Vector3 a = route_[k], b = route_[(k + 1) % route_.size()];
        engine::Vector3 fwd = b - a;
        fwd.y = 0;
        fwd /= std::max(1e-3f, std::sqrt(fwd.x * fwd.x + fwd.z * fwd.z));
        const engine::Vector3 right(fwd.z, 0, -fwd.x);
        const engine::Vector3 at = a + right * (i % 2 == 0 ? 2.0f : -2.0f) + engine::Vector3(0, 1.2f, 0);
        Car c;
        c.shape = std::make_unique<btBoxShape>(btVector3(0.9f, 0.35f, 2.1f));
        btTransform pose;
        pose.setIdentity();
        pose.setOrigin(Bt(at));
        pose.setRotation(btQuaternion(btVector3(0, 1, 0), std::atan2(fwd.x, fwd.z)));
        c.motion = std::make_unique<btDefaultMotionState>(pose);
        btVector3 inertia;
        c.shape->calculateLocalInertia(1200.0f, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(1200.0f, c.motion.get(), c.shape.get(), inertia);
        c.body = std::make_unique<btRigidBody>(info);
        c.body->setActivationState(DISABLE_DEACTIVATION);
        world_->addRigidBody(c.body.get());
        c.vehicle = std::make_unique<btRaycastVehicle>(tuning_, c.body.get(), raycaster_.get());
        c.vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            const btVector3 p(w % 2 == 0 ? -0.8f : 0.8f, 0.0f, w < 2 ? 1.3f : -1.3f);
            btWheelInfo& info =
                c.vehicle->addWheel(p, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.3f, 0.34f, tuning_, w < 2);
            info.m_suspensionStiffness = 30.0f;
            info.m_wheelsDampingRelaxation = 2.3f;
            info.m_wheelsDampingCompression = 4.4f;
            info.m_frictionSlip = 1.6f;
            info.m_rollInfluence = 0.1f;
        }
        world_->addVehicle(c.vehicle.get());
        c.last = c.body->getCenterOfMassPosition();
        c.next = (k + 1) % route_.size();
        cars_.push_back(std::move(c));
    }

    // Aim 12 m down the route; hold about 30 m/s.
    void Drive(Car& c) {
        const btVector3 p = c.body->getCenterOfMassPosition();
        c.metres += (p - c.last).length();
        c.last = p;
        for (int guard = 0; guard < 4; ++guard) {
            const btVector3 to = Bt(route_[c.next]) - p;
            if (btVector3(to.x(), 0, to.z()).length() > 12.0f) break;
            c.next = (c.next + 1) % route_.size();
        }
        const btTransform& t = c.body->getCenterOfMassTransform();
        const btVector3 local = t.inverse() * Bt(route_[c.next]);
        const float angle = std::atan2(local.x(), local.z());
        const float steer = std::clamp(angle, -0.5f, 0.5f);
        // Slower where the route ahead turns away.
        const btVector3 farLocal = t.inverse() * Bt(route_[(c.next + 2) % route_.size()]);
        const float turn = std::fabs(std::atan2(farLocal.x(), farLocal.z()));
        const float wanted = std::clamp(30.0f - 40.0f * turn, 9.0f, 30.0f);
        const float speed = c.vehicle->getCurrentSpeedKmHour() / 3.6f;
        const float force = speed < wanted ? 3000.0f : 0.0f;
        const float brake = speed > wanted + 2.0f ? 60.0f : 0.0f;
        for (int w = 0; w < 4; ++w) c.vehicle->setBrake(brake, w);
        for (int w = 0; w < 2; ++w) c.vehicle->setSteeringValue(steer, w);
        for (int w = 2; w < 4; ++w) c.vehicle->applyEngineForce(force, w);
    }

    // Five probes: ahead, 30° either side, 90° either side.
    void Probe(Car& c) {
        const btTransform& t = c.body->getCenterOfMassTransform();
        const btVector3 from = t.getOrigin();
        static const float angles[5] = {0.0f, 0.52f, -0.52f, 1.57f, -1.57f};
        static const float reach[5] = {18.0f, 8.0f, 8.0f, 2.5f, 2.5f};
        for (int k = 0; k < 5; ++k) {
            const btVector3 dir = t.getBasis() * btVector3(std::sin(angles[k]), 0, std::cos(angles[k]));
            const btVector3 to = from + dir * reach[k];
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world_->rayTest(from, to, cb);
            c.hits += cb.hasHit() ? 1 : 0;
        }
    }

    std::vector<engine::Vector3> route_;
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    btRaycastVehicle::btVehicleTuning tuning_;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster_;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btRigidBody>> statics_;
    std::vector<Car> cars_;
};

}  // namespace floorbench
