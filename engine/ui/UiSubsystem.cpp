/*
 * Runs UI events at the input poll, clears their state on a scene change, and late in the frame
 * lays out and draws the sorted canvases when the current renderer draws frames.
 */
#include "engine/ui/UiSubsystem.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

namespace engine {

UiSubsystem& UiSubsystem::Install(Engine& engine) {
    return static_cast<UiSubsystem&>(engine.AddSubsystem(std::make_unique<UiSubsystem>()));
}

void UiSubsystem::PollInput() {
    events_.Process();
}

void UiSubsystem::LateFrame() {
    Renderer* renderer = Renderer::Current();
    if (renderer && renderer->drawsFrames()) DrawCanvases(renderer->canvas());
}

void UiSubsystem::OnSceneChanged() {
    events_.Reset();
}

void UiSubsystem::DrawCanvases(Canvas2D& canvas) {
    for (Canvas* c : Canvas::Sorted()) {
        // Layout goes first, so Draw works from this frame's positions.
        c->Layout();
        c->Draw(canvas);
    }
}

}  // namespace engine
