#pragma once
// The true floor of a race: our own physics world and vehicle solver stepping the race's own cars on the race's own
// track, with no game code at all. Every solid static collider of the race scene and every car (its body, solid
// colliders and wheel colliders, copied with their settings) is copied into a second physics world in a scene of
// its own. While the race runs, a recorder installed just before the race's physics step writes down, for every
// step, what the game asked of each car: each wheel's motor torque, brake torque and steering angle, and the forces
// and torques the game put on the body. The floor then replays those steps: it takes each car's pose and velocities
// as they were at the first recorded step (once per chunk, so the copies do not drift off the road) and, step by
// step, hands the recorded inputs to its own cars and steps its world. Cars whose bodies left the race (finished)
// leave the floor too. So the floor does exactly the physics the race needs and nothing the game adds: no driver,
// no race rules, no triggers, no scene updates, no display, no sound.
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Vec.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace truefloor {

// One step of one car, as the game left it just before the physics step.
struct CarStep {
    bool present = false;  // the car's body was in the race world
    engine::Vector3 position{0, 0, 0}, velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    engine::Quaternion rotation{1, 0, 0, 0};
    btVector3 force{0, 0, 0}, torque{0, 0, 0};
    std::vector<float> motor, brake, steer;  // per wheel, in the body's wheel order
};

// Written by the race (the recorder subsystem), read by the floor. Sized once; steps are reused chunk after chunk.
struct Recording {
    std::vector<engine::RigidBody*> cars;     // the race's car bodies (compared as keys only, never followed)
    std::vector<std::vector<CarStep>> steps;  // [step][car]
    int count = 0;                            // steps recorded in the current chunk
    bool on = false;
    // Wall-clock seconds spent writing the steps down: the race's frames include them, and the race's own
    // figures leave them out (the game does not record for a floor).
    double seconds = 0;

    void Start(engine::PhysicsWorld& race, int chunk) {
        cars.clear();
        for (const engine::BodyRecord* b : race.bodies())
            if (!b->wheels.empty() && b->proxy.inWorld) cars.push_back(b->body);
        steps.assign(static_cast<size_t>(chunk), std::vector<CarStep>(cars.size()));
        for (auto& step : steps)
            for (size_t i = 0; i < cars.size(); ++i) {
                const size_t wheels = WheelsOf(race, cars[i]);
                step[i].motor.resize(wheels);
                step[i].brake.resize(wheels);
                step[i].steer.resize(wheels);
            }
        count = 0;
        on = true;
    }
    static size_t WheelsOf(engine::PhysicsWorld& race, const engine::RigidBody* body) {
        for (const engine::BodyRecord* b : race.bodies())
            if (b->body == body) return b->wheels.size();
        return 0;
    }

    // Just before the race's physics step.
    void Record(engine::PhysicsWorld& race) {
        if (!on || count >= static_cast<int>(steps.size())) return;
        std::vector<CarStep>& step = steps[static_cast<size_t>(count++)];
        for (CarStep& c : step) c.present = false;
        for (const engine::BodyRecord* b : race.bodies()) {
            if (!b->proxy.inWorld || !b->rigid) continue;
            for (size_t i = 0; i < cars.size(); ++i) {
                if (cars[i] != b->body) continue;
                CarStep& c = step[i];
                c.present = true;
                c.position = b->body->position();
                c.rotation = b->body->rotation();
                c.velocity = b->body->velocity();
                c.angularVelocity = b->body->angularVelocity();
                c.force = b->rigid->getTotalForce();
                c.torque = b->rigid->getTotalTorque();
                for (size_t w = 0; w < b->wheels.size() && w < c.motor.size(); ++w) {
                    c.motor[w] = b->wheels[w]->motorTorque;
                    c.brake[w] = b->wheels[w]->brakeTorque;
                    c.steer[w] = b->wheels[w]->steerAngle;
                }
            }
        }
    }
};

// Installed in the race engine just before the physics subsystem.
class Recorder final : public engine::Subsystem {
public:
    explicit Recorder(Recording& recording) : recording_(recording) {}
    void FixedStep(float) override {
        const auto start = std::chrono::steady_clock::now();
        if (engine::PhysicsSubsystem* physics = engine::PhysicsSubsystem::Current())
            recording_.Record(physics->world());
        recording_.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    Recording& recording_;
};

class Floor {
public:
    // Copies the race's statics and cars once the racers stand on the grid; `race` stays the current physics.
    Floor(engine::PhysicsSubsystem& race, const Recording& recording) : race_(race), recording_(recording) {
        physics_.MakeCurrent();
        physics_.world().layers() = race.world().layers();
        physics_.world().SetGravity(race.world().gravity());
        scene_.BeginBuild();
        for (engine::Collider* c : engine::FindObjectsOfType<engine::Collider>()) {
            if (c->isTrigger() || !c->enabled() || c->attachedRigidbody()) continue;
            const engine::Transform& from = c->transform();
            engine::SceneObject& o = scene_.CreateObject(c->gameObject().name());
            o.transform().SetPositionAndRotation(from.position(), from.rotation());
            o.transform().SetLocalScale(from.lossyScale());
            o.SetLayer(c->gameObject().layer());
            o.AddComponentCopy(*c);
        }
        for (engine::RigidBody* body : recording.cars) cars_.push_back(CopyCar(*body));
        scene_.EndBuild();
        race.MakeCurrent();
        for (Car& car : cars_)
            for (const engine::BodyRecord* b : physics_.world().bodies())
                if (b->body == car.body) car.record = b;
    }
    Floor(const Floor&) = delete;
    Floor& operator=(const Floor&) = delete;

    // Replays the chunk just recorded; returns the wall-clock seconds it took.
    double Replay(float dt) {
        const auto start = std::chrono::steady_clock::now();
        for (int s = 0; s < recording_.count; ++s) {
            const std::vector<CarStep>& step = recording_.steps[static_cast<size_t>(s)];
            for (size_t i = 0; i < cars_.size(); ++i) {
                Car& car = cars_[i];
                const CarStep& c = step[i];
                if (car.active != c.present) {
                    car.body->gameObject().SetActive(c.present);
                    car.active = c.present;
                    car.placed = false;
                    if (c.present)
                        for (const engine::BodyRecord* b : physics_.world().bodies())
                            if (b->body == car.body) car.record = b;
                }
                if (!c.present) continue;
                if (s == 0 && car.placed) {
                    drift_ += engine::Vec::Distance(car.body->position(), c.position);
                    ++drifts_;
                }
                if (s == 0 || !car.placed) {
                    car.body->SetPosition(c.position);
                    car.body->SetRotation(c.rotation);
                    car.body->SetVelocity(c.velocity);
                    car.body->SetAngularVelocity(c.angularVelocity);
                    car.placed = true;
                }
                for (size_t w = 0; w < car.wheels.size() && w < c.motor.size(); ++w) {
                    if (!car.wheels[w]) continue;
                    car.wheels[w]->motorTorque = c.motor[w];
                    car.wheels[w]->brakeTorque = c.brake[w];
                    car.wheels[w]->steerAngle = c.steer[w];
                }
                if (car.record && car.record->rigid) {
                    car.record->rigid->applyCentralForce(c.force);
                    car.record->rigid->applyTorque(c.torque);
                }
            }
            physics_.FixedStep(dt);
            physics_.DeliverContacts();
            ++steps_;
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        wall_ += wall;
        return wall;
    }

    int steps() const { return steps_; }
    double wall() const { return wall_; }
    // How far a floor car ended from where its race car was, after a chunk (mean, metres): the copies follow.
    double meanDrift() const { return drifts_ ? drift_ / drifts_ : 0; }

private:
    struct Car {
        engine::RigidBody* body = nullptr;
        const engine::BodyRecord* record = nullptr;
        std::vector<engine::WheelCollider*> wheels;  // in the race body's wheel order
        bool active = true, placed = false;
    };

    // The car's body on a root of its own, each solid collider and wheel on a child at the same pose relative to it.
    Car CopyCar(engine::RigidBody& body) {
        const engine::Transform& root = body.transform();
        engine::SceneObject& car = scene_.CreateObject(body.gameObject().name());
        car.transform().SetPositionAndRotation(root.position(), root.rotation());
        car.SetLayer(body.gameObject().layer());
        Car out;
        out.body = &static_cast<engine::RigidBody&>(car.AddComponentCopy(body));
        const engine::Quaternion unrotate = engine::Quat::Inverse(root.rotation());
        // Wheels in the race body's own order, so recorded inputs line up.
        std::vector<const engine::WheelCollider*> raceWheels;
        for (const engine::BodyRecord* b : race_.world().bodies())
            if (b->body == &body) raceWheels.assign(b->wheels.begin(), b->wheels.end());
        std::vector<const engine::Transform*> stack{&root};
        while (!stack.empty()) {
            const engine::Transform* t = stack.back();
            stack.pop_back();
            for (const engine::Transform* child : t->children())
                if (child->gameObject().activeInHierarchy()) stack.push_back(child);
            std::vector<const engine::Component*> parts;
            for (const auto& comp : t->gameObject().components()) {
                const auto* collider = dynamic_cast<const engine::Collider*>(comp.get());
                const bool solid = collider && !collider->isTrigger() && collider->enabled();
                const auto* wheel = dynamic_cast<const engine::WheelCollider*>(comp.get());
                if (solid || (wheel && wheel->enabled())) parts.push_back(comp.get());
            }
            if (parts.empty()) continue;
            engine::SceneObject* o = &car;
            if (t != &root) {
                o = &scene_.CreateObject(t->gameObject().name(), &car.transform());
                o->transform().SetLocalPosition(root.InverseTransformPoint(t->position()));
                o->transform().SetLocalRotation(unrotate * t->rotation());
                o->transform().SetLocalScale(t->lossyScale());
                o->SetLayer(t->gameObject().layer());
            }
            for (const engine::Component* part : parts) {
                engine::Component& copy = o->AddComponentCopy(*part);
                if (const auto* wheel = dynamic_cast<const engine::WheelCollider*>(part))
                    for (size_t w = 0; w < raceWheels.size(); ++w)
                        if (raceWheels[w] == wheel) {
                            if (out.wheels.size() <= w) out.wheels.resize(raceWheels.size());
                            out.wheels[w] = &static_cast<engine::WheelCollider&>(copy);
                        }
            }
        }
        return out;
    }

    engine::PhysicsSubsystem& race_;
    const Recording& recording_;
    engine::PhysicsSubsystem physics_;  // declared before the scene: the scene's colliders leave it as they go
    engine::Scene scene_{"True floor"};
    std::vector<Car> cars_;
    int steps_ = 0;
    double wall_ = 0;
    double drift_ = 0;
    int drifts_ = 0;
};

}  // namespace truefloor
