// The race HUD's cost per frame: layout and pointer events for a screen of labels, gauges and buttons, and the
// drawing into the 2D canvas, with the labels rewritten every frame and a finger on a pedal — held still (the
// events need no layout then; drawing lays out) or sliding (a layout and a raycast every frame).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"

namespace {
using namespace engine;

// The HUD under test, built once per benchmark and then driven through Frame(). The constructor
// does the costly one-time work, so the timed loops see only a running screen.
struct Hud {
    Hud() : script(InputSubsystem::InstallScripted(engine)) {
        engine.AddSubsystem(std::make_unique<NullRenderer>(glm::ivec2{1920, 1080}));
        UiSubsystem::Install(engine);
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        Transform& root = canvas.transform();
        // The row count must match the size of rows and the loop in Frame(). Rows start 30 apart
        // and are 28 high, which leaves a gap of 2.
        for (int i = 0; i < 8; ++i) {
            Text& t = UiFactory::CreateText("Row", root, "", 22, Color::White(), TextAnchor::MiddleLeft);
            t.rectTransform()->Place(Anchor::TopLeft, {24, 160.0f + 30 * i}, {240, 28});
            rows[i] = &t;
        }
        speed = &UiFactory::CreateText("Speed", root, "0", 50, Color::White());
        speed->rectTransform()->Place(Anchor::BottomRight, {80, 80}, {140, 60});
        gauge = &UiFactory::CreateImage("Gauge", root, Sprite::Ring(0.14f), Color::White());
        gauge->type = Image::Type::Filled;
        gauge->fillMethod = Image::FillMethod::Radial360;
        gauge->rectTransform()->Place(Anchor::BottomRight, {24, 24}, {230, 230});
        // Steps of 150 against a width of 136 keep 14 between neighbouring pedals.
        for (int i = 0; i < 6; ++i)
            UiFactory::CreateButton("Button", root, "Pedal")
                .GetComponent<RectTransform>()
                ->Place(Anchor::BottomLeft, {24.0f + 150 * i, 24}, {136, 136});
        script.TouchDown(0, {90, 90});
        // Run after the touch goes down, so the press and the first frames are over before timing
        // starts.
        engine.RunFrames(30);
    }

    // One HUD frame: move the finger if asked, rewrite the texts and the gauge, step the engine,
    // then draw if asked. The caller passes a rising i, which keeps the texts changing.
    void Frame(int i, bool draw, bool slide = false) {
        // x cycles through 90 to 97, so from one call to the next the finger is always somewhere
        // new.
        if (slide) script.TouchMove(0, {90.0f + float(i % 8), 90});
        // The number contains i, so each row's text differs from the frame before: r = 2 and i = 5
        // give rank 3 and the number 2005.
        for (int r = 0; r < 8; ++r) {
            line.clear();
            TextFormat::AppendInt(line, r + 1);
            line += ". Racer ";
            TextFormat::AppendN0(line, 1000.0 * r + i);
            rows[r]->SetText(line);
        }
        line.clear();
        // Runs from 100 to 219, so the speed always has three digits.
        TextFormat::AppendInt(line, 100 + i % 120);
        speed->SetText(line);
        // Sweeps from 0 to 0.66 and starts again, so the ring is never full.
        gauge->fillAmount = (i % 100) / 150.0f;
        engine.Step();
        if (draw) {
            UiSubsystem::DrawCanvases(canvas2d);
            // Inside the timed frame, so clearing counts towards the drawing figure.
            canvas2d.Clear();
        }
    }

    // Declared before script because members are built in this order and script's initialiser
    // needs a live engine.
    Engine engine;
    ScriptedInputBackend& script;
    Text* rows[8] = {};
    Text* speed = nullptr;
    Image* gauge = nullptr;
    // Shared by all the labels, so one buffer is reused instead of a new string for each.
    std::string line;
    Canvas2D canvas2d;
};

void BM_HudFrameEventsAndLayout(benchmark::State& state) {
    Hud hud;
    int i = 0;
    for (auto _ : state) hud.Frame(i++, false);
    state.SetLabel("frame with a finger held still: events (no layout needed), no drawing");
}
BENCHMARK(BM_HudFrameEventsAndLayout)->Unit(benchmark::kMicrosecond);

// Differs from the benchmark above only in the draw flag, so the gap between the two results is
// the cost of drawing.
void BM_HudFrameWithDrawing(benchmark::State& state) {
    Hud hud;
    int i = 0;
    for (auto _ : state) hud.Frame(i++, true);
    state.SetLabel("frame with layout, events and canvas drawing");
}
BENCHMARK(BM_HudFrameWithDrawing)->Unit(benchmark::kMicrosecond);

void BM_HudFrameFingerSliding(benchmark::State& state) {
    Hud hud;
    int i = 0;
    for (auto _ : state) hud.Frame(i++, false, true);
    state.SetLabel("frame with a finger sliding on a pedal: layout, raycast and events, no drawing");
}
BENCHMARK(BM_HudFrameFingerSliding)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
