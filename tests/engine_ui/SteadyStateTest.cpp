// A running HUD rewritten every frame allocates nothing once it has settled: labels set from reused buffers,
// gauges filling, a finger held on a button, layout, events and drawing included.
#include <string>

#include "AllocationCounter.h"
#include "UiTestScene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/TextFormat.h"

using namespace engine;
using uitest::UiScene;

// Rewrites a small HUD every frame and proves that, after a warm-up, whole frames make no heap
// allocation. One lambda fills the labels through a single reused buffer, moves the gauges, runs
// the engine frame and draws the canvases. It runs first to settle and then under an allocation
// counter.
TEST(SteadyState, HudFramesAllocateNothing) {
    UiScene s;
    Text& speed = UiFactory::CreateText("Speed", s.root(), "0", 48, Color::White());
    speed.rectTransform()->Place(Anchor::BottomRight, {40, 40}, {200, 80});
    Text& standings = UiFactory::CreateText("Standings", s.root(), "", 22, Color::White(), TextAnchor::UpperLeft);
    standings.rectTransform()->Place(Anchor::Left, {20, 0}, {240, 300});
    Image& nitro = UiFactory::CreateImage("Nitro", s.root(), Sprite::Ring(0.2f), Color::Cyan());
    nitro.type = Image::Type::Filled;
    nitro.fillMethod = Image::FillMethod::Radial360;
    Slider& slider = UiFactory::CreateSlider("Volume", s.root(), 0, 1, 0.5f);
    slider.GetComponent<RectTransform>()->anchoredPosition = {0, 200};
    int clicks = 0;
    s.CountingButton("Gas", {400, -200}, {160, 160}, clicks);
    // This is the middle of the Gas button, 640 + 400 by 360 - 200. The finger never lifts, so
    // clicks must end at 0.
    s.script.TouchDown(0, {1040, 160});

    std::string buffer;
    // The standings need 6 lines of 15 characters, 90 in all, so the buffer never grows.
    buffer.reserve(256);
    Canvas2D canvas;
    const auto frame = [&](int i) {
        buffer.clear();
        TextFormat::AppendInt(buffer, 100 + i % 50);
        speed.SetText(buffer);
        buffer.clear();
        for (int r = 1; r <= 6; ++r) {
            TextFormat::AppendInt(buffer, r);
            buffer += ". Racer ";
            TextFormat::AppendN0(buffer, 1000.0 * r + i);
            buffer += '\n';
        }
        standings.SetText(buffer);
        nitro.fillAmount = (i % 100) / 100.0f;
        slider.SetValue((i % 10) / 10.0f);
        s.Frames();
        UiSubsystem::DrawCanvases(canvas);
        canvas.Clear();
    };
    for (int i = 0; i < 120; ++i) frame(i);
    // Counting starts after 120 frames, when every repeating value has been through its full
    // cycle.
    testalloc::Scope steady;
    for (int i = 120; i < 240; ++i) frame(i);
    EXPECT_EQ(steady.allocations(), 0u);
    EXPECT_EQ(clicks, 0);
}
