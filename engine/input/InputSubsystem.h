#pragma once
// InputSubsystem: polls the input back end once per frame, at the very start of the frame, and makes its state
// the one Input reads. Axes ease by the previous frame's unscaled time (input keeps working while the game is
// paused); headless runs step with a fixed frame time, so the easing is the same on every run.
#include <memory>

#include "engine/core/Subsystem.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputMapping.h"
#include "engine/input/InputSystem.h"

namespace engine {

class Engine;
class ScriptedInputBackend;

class InputSubsystem : public Subsystem {
public:
    explicit InputSubsystem(std::unique_ptr<InputBackend> backend, InputMapping mapping = InputMapping::Shipped());
    ~InputSubsystem() override;

    void PollInput() override;

    InputSystem& system() { return system_; }
    InputBackend& backend() { return *backend_; }

    // Adds an input subsystem reading a script to `engine` and returns the script (tests, headless runs).
    static ScriptedInputBackend& InstallScripted(Engine& engine);
    // Adds an input subsystem reading SDL's devices (the windowed game).
    static InputSubsystem& InstallSdl(Engine& engine);
    // The usual choice: a script for a headless engine, SDL's devices otherwise.
    static InputSubsystem& InstallDefault(Engine& engine);

private:
    std::unique_ptr<InputBackend> backend_;
    InputSystem system_;
};

}  // namespace engine
