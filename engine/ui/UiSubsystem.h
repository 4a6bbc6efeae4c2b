#pragma once
// UiSubsystem: runs the canvas UI in the frame loop — pointer and text events right after the input poll (install
// it after the input subsystem), and drawing into the renderer's 2D canvas before the frame is drawn. Under the
// null renderer nothing is drawn; layout and events work the same.
#include "engine/core/Subsystem.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Engine;
class Canvas2D;

class UiSubsystem : public Subsystem {
public:
    // Adds the UI to `engine` (after its input subsystem) and returns it.
    static UiSubsystem& Install(Engine& engine);

    EventSystem& events() { return events_; }

    void PollInput() override;
    void LateFrame() override;
    void OnSceneChanged() override;

    // Lays out every canvas and draws them into `canvas`, bottom canvas first.
    static void DrawCanvases(Canvas2D& canvas);

private:
    EventSystem events_;
};

}  // namespace engine
