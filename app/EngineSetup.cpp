/*
 * Installs input and audio on an engine, or real input plus a window renderer for a showcase, then
 * steps that showcase until its frame count or a quit request ends it.
 */
#include "app/EngineSetup.h"

#include <chrono>

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/Window.h"

namespace app {

void InstallPlatform(engine::Engine& engine) {
    engine::InputSubsystem::InstallDefault(engine);
    engine::AudioSubsystem::InstallDefault(engine);
}

engine::Renderer* OpenShowcaseWindow(engine::Engine& engine, const std::string& title, int width, int height,
                                     bool fullscreen, int frames) {
    engine::InputSubsystem::InstallSdl(engine);
    engine::WindowConfig window;
    window.title = title;
    window.width = width;
    window.height = height;
    window.fullscreen = fullscreen;
    window.vsync = frames <= 0;
    auto renderer = engine::RenderSubsystem::Create(window);
    // Input stays installed on the engine even when this gives up.
    if (!renderer) return nullptr;
    // The engine takes over the renderer here, so callers only borrow the pointer.
    return &static_cast<engine::Renderer&>(engine.AddSubsystem(std::move(renderer)));
}

void RunShowcaseFrames(engine::Engine& engine, int frames) {
    if (frames > 0) {
        for (int i = 0; i < frames && !engine::WindowEvents::QuitRequested(); ++i) engine.Step();
        return;
    }
    auto last = std::chrono::steady_clock::now();
    while (!engine::WindowEvents::QuitRequested()) {
        const auto now = std::chrono::steady_clock::now();
        engine.Frame(std::chrono::duration<double>(now - last).count());
        // Reusing now, not a fresh reading, counts the time spent inside Frame: a 20 ms pass hands
        // the next one about 0.02.
        last = now;
    }
}

}  // namespace app
