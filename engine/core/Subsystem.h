#pragma once
// Subsystem: how the platform services (input, physics, audio, rendering, canvas UI) plug into the frame loop
// without the core knowing any of their libraries. The engine owns its subsystems and calls these hooks in the
// order the subsystems were added, at the points of the frame named below.
namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;

    // Frame step 1: poll devices and platform events.
    virtual void PollInput() {}
    // Inside each fixed step, after every FixedUpdate: advance the simulation by dt (the fixed step).
    virtual void FixedStep(float dt) { (void)dt; }
    // Inside each fixed step, after FixedStep: deliver collected trigger and collision events.
    virtual void DeliverContacts() {}
    // After LateUpdate and tweens, before rendering (audio listener, skid-mesh uploads, ...).
    virtual void LateFrame() {}
    // Draw the frame. alpha = fixed-step accumulator / fixed step, for interpolating simulated poses.
    virtual void Render(float alpha) { (void)alpha; }
    // The active scene has just been replaced (objects of the old one are gone).
    virtual void OnSceneChanged() {}
};

}  // namespace engine
