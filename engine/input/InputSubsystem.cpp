/*
 * Owns a back end and the InputSystem it feeds, and ties both to the engine's frame. Constructing
 * one makes its system the active one that Input reads; PollInput then advances it by one step,
 * and destruction withdraws it. The Install functions hand ownership to the engine.
 */
#include "engine/input/InputSubsystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/WindowEvents.h"

namespace engine {

InputSubsystem::InputSubsystem(std::unique_ptr<InputBackend> backend, InputMapping mapping)
    : backend_(std::move(backend)), system_(std::move(mapping)) {
    InputSystem::SetActive(&system_);
}

InputSubsystem::~InputSubsystem() {
    // Withdraws only itself: if a newer subsystem has taken over, that one stays active.
    if (&InputSystem::Active() == &system_) InputSystem::SetActive(nullptr);
}

void InputSubsystem::PollInput() {
    // This frame's time is measured after the poll; the previous frame's is the best estimate. The very first
    // frame has none yet and uses the engine's frame time.
    float dt = Time::unscaledDeltaTime();
    if (dt <= 0.0f && Engine::HasCurrent() && Time::frameCount() <= 1)
        dt = static_cast<float>(Engine::Current().config().headlessFrameTime);
    WindowEvents::BeginFrame();
    system_.Update(backend_.get(), dt);
}

ScriptedInputBackend& InputSubsystem::InstallScripted(Engine& engine) {
    auto backend = std::make_unique<ScriptedInputBackend>();
    // Taken before the move: only the pointer changes owner, so the reference stays good as long
    // as the subsystem lives.
    ScriptedInputBackend& script = *backend;
    engine.AddSubsystem(std::make_unique<InputSubsystem>(std::move(backend)));
    return script;
}

InputSubsystem& InputSubsystem::InstallSdl(Engine& engine) {
    return static_cast<InputSubsystem&>(
        engine.AddSubsystem(std::make_unique<InputSubsystem>(std::make_unique<SdlInputBackend>())));
}

InputSubsystem& InputSubsystem::InstallDefault(Engine& engine) {
    if (!engine.headless()) return InstallSdl(engine);
    InstallScripted(engine);
    return *engine.GetSubsystem<InputSubsystem>();
}

}  // namespace engine
