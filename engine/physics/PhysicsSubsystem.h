#pragma once
// PhysicsSubsystem: plugs the physics world into the frame loop. Each fixed step, after every FixedUpdate: the
// world picks up new, changed and teleported bodies and colliders, the wheels push their bodies, the world steps by
// the fixed step, and the transforms take the new poses; then the trigger and collision hooks of that step are
// delivered. Physics:: reads the most recently created subsystem that still exists.
#include <cstdint>
#include <memory>

#include "engine/core/Subsystem.h"

namespace engine {

class Engine;
class PhysicsWorld;

class PhysicsSubsystem final : public Subsystem {
public:
    PhysicsSubsystem();
    ~PhysicsSubsystem() override;

    void FixedStep(float dt) override;
    void DeliverContacts() override;
    void OnSceneChanged() override;

    PhysicsWorld& world() { return *world_; }

    // Adds a physics subsystem to `engine` and returns it.
    static PhysicsSubsystem& Install(Engine& engine);
    // The current one, or null.
    static PhysicsSubsystem* Current();
    // Makes this the current one (components that come alive join its world), as if it were the newest.
    void MakeCurrent();
    // Heap allocations the physics library has made in this process (a steady race adds none).
    static uint64_t LibraryAllocations();

private:
    std::unique_ptr<PhysicsWorld> world_;
    PhysicsSubsystem* previous_ = nullptr;
};

}  // namespace engine
