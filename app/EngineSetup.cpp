#include "app/EngineSetup.h"

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"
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
    if (!renderer) return nullptr;
    return &static_cast<engine::Renderer&>(engine.AddSubsystem(std::move(renderer)));
}

}  // namespace app
