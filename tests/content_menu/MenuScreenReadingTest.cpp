// Every page of the menu on the screens of phones and the desktop, opened as a player opens them: texts at least
// 16 pixels high, buttons at least 64 pixels, all on the screen, no button on another.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "MenuFixture.h"
#include "ScreenReading.h"
#include "engine/render/NullRenderer.h"

namespace menutest {
namespace {

class MenuScreens : public MenuFixture, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(MenuScreens, EveryPageIsReadableAndOnScreen) {
    const glm::ivec2 screen = GetParam();
    engine.AddSubsystem(std::make_unique<engine::NullRenderer>(screen));
    OpenMenu();
    MenuManager& menu = Menu();
    engine::SceneObject* canvas = engine.scene().Find(content::MenuScene::kCanvasName);
    ASSERT_NE(canvas, nullptr);
    const auto check = [&](const char* page) {
        SCOPED_TRACE(page);
        Settle();
        screenreading::CheckScreen(*canvas, screen);
    };
    check("front page");
    menu.VehicleSelect();
    check("garage");
    menu.NextArrow();
    check("garage, a vehicle for sale");
    menu.PreviousArrow();
    Settle();
    menu.Customize();
    check("paint");
    menu.Back();
    Settle();
    menu.TrackSelect();
    check("levels");
    menu.Back();
    Settle();
    menu.Settings();
    check("settings");
    menu.OpenControls();
    {
        // Over the settings page, which takes no taps while it is dimmed.
        SCOPED_TRACE("keys and gamepad");
        Settle();
        screenreading::CheckScreen(menu.controlsPage->gameObject(), screen);
    }
    menu.controlsPage->Close();
    Settle();
    menu.Back();
    Settle();
    menu.AskQuit();
    check("quit?");
    menu.CancelQuit();
    Settle();
    menu.loadingPanel->SetActive(true);
    check("loading");
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuScreens,
                         ::testing::Values(glm::ivec2(1280, 720), glm::ivec2(720, 1280), glm::ivec2(1080, 2340),
                                           glm::ivec2(2340, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace menutest
