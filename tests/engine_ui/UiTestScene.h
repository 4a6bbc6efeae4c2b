#pragma once
// A running engine with scripted input, the null renderer (at a chosen screen size) and the UI, plus a canvas
// to build on. Fingers go through the scripted input back end; the driver plays scripted pointers.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"

namespace uitest {

struct UiScene {
    explicit UiScene(glm::ivec2 screen = {1280, 720})
        : script(engine::InputSubsystem::InstallScripted(engine)),
          renderer(
              static_cast<engine::NullRenderer&>(engine.AddSubsystem(std::make_unique<engine::NullRenderer>(screen)))),
          ui(engine::UiSubsystem::Install(engine)),
          driver(engine),
          canvas(engine::UiFactory::CreateCanvas("Canvas")) {
        engine::WindowEvents::Reset();
    }

    engine::Transform& root() { return canvas.transform(); }
    void Frames(int n = 1) { engine.RunFrames(n); }
    // A real finger (through Input's touches): down, a frame, up, a frame.
    void FingerTap(int finger, glm::vec2 at) {
        script.TouchDown(finger, at);
        Frames();
        script.TouchUp(finger);
        Frames();
    }
    // A button of the given size at a canvas position (centre, from the canvas centre), counting its clicks.
    engine::Button& CountingButton(const char* name, engine::Vector2 at, engine::Vector2 size, int& clicks,
                                   engine::Transform* parent = nullptr) {
        engine::Button& b = engine::UiFactory::CreateButton(name, parent ? *parent : root(), name);
        b.GetComponent<engine::RectTransform>()->anchoredPosition = at;
        b.GetComponent<engine::RectTransform>()->sizeDelta = size;
        b.onClick.AddListener([&clicks] { ++clicks; });
        return b;
    }

    engine::Engine engine;
    engine::ScriptedInputBackend& script;
    engine::NullRenderer& renderer;
    engine::UiSubsystem& ui;
    engine::UiDriver driver;
    engine::Canvas& canvas;
};

}  // namespace uitest
