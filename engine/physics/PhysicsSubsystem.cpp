/*
 * Owns one PhysicsWorld and passes the frame loop's calls on to it. A process-wide list holds
 * every living subsystem; its last entry is the current one, so creating, destroying or promoting
 * a subsystem is only a matter of editing that list.
 */
#include "engine/physics/PhysicsSubsystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
// Live subsystems, newest last (tests may hold more than one engine).
std::vector<PhysicsSubsystem*>& Live() {
    static std::vector<PhysicsSubsystem*> live;
    return live;
}
}  // namespace

PhysicsSubsystem::PhysicsSubsystem() : world_(std::make_unique<PhysicsWorld>()) {
    Live().push_back(this);
}

PhysicsSubsystem::~PhysicsSubsystem() {
    // Leaves the list before the world goes, so nothing running during the world's teardown can
    // reach it through Current().
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    world_.reset();
}

void PhysicsSubsystem::FixedStep(float dt) {
    world_->Step(dt);
}
void PhysicsSubsystem::DeliverContacts() {
    world_->DeliverContacts();
}
void PhysicsSubsystem::OnSceneChanged() {
    world_->OnSceneChanged();
}

PhysicsSubsystem& PhysicsSubsystem::Install(Engine& engine) {
    return static_cast<PhysicsSubsystem&>(engine.AddSubsystem(std::make_unique<PhysicsSubsystem>()));
}

uint64_t PhysicsSubsystem::LibraryAllocations() {
    return PhysicsWorld::LibraryAllocations();
}

void PhysicsSubsystem::MakeCurrent() {
    auto& live = Live();
    // Erasing first keeps one entry per subsystem.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    live.push_back(this);
}

PhysicsSubsystem* PhysicsSubsystem::Current() {
    auto& live = Live();
    return live.empty() ? nullptr : live.back();
}

}  // namespace engine
