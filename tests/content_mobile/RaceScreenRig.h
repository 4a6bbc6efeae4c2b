#pragma once
// The race display with its on-screen controls, built headless on a screen of a given size, and the screens of
// phones and the desktop the layout tests run on.
#include <functional>
#include <memory>
#include <string>

#include "content/MobileControlsBuilder.h"
#include "content/RaceDisplayBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/UiSubsystem.h"
#include "game/control/MobileControlManager.h"
#include "game/presentation/RaceUI.h"

namespace racescreen {

struct Rig {
    // more: builds more into the scene while it is being built (the level's help cards).
    explicit Rig(glm::ivec2 screen, const std::function<void(engine::Scene&, Trelvik::RaceUI&)>& more = {}) {
        engine::Log::SetStderrEnabled(false);
        engine::InputSubsystem::InstallScripted(engine);
        engine.AddSubsystem(std::make_unique<engine::NullRenderer>(screen));
        engine::UiSubsystem::Install(engine);
        engine::Scene& scene = engine.scene();
        scene.BeginBuild();
        display = &content::RaceDisplayBuilder::Build(scene);
        controls = &content::MobileControlsBuilder::Build(display->transform(), true, display->racePanel.get());
        if (more) more(scene, *display);
        scene.EndBuild();
        engine.RunFrames(2);
    }
    ~Rig() { engine::Log::SetStderrEnabled(true); }

    engine::Engine engine;
    Trelvik::RaceUI* display = nullptr;
    Trelvik::MobileControlManager* controls = nullptr;
};

inline const auto kScreens =
    ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(1080, 2340), glm::ivec2(2340, 1080));
inline std::string ScreenName(const ::testing::TestParamInfo<glm::ivec2>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

}  // namespace racescreen
