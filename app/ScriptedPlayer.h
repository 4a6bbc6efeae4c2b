#pragma once
// ScriptedPlayer: what a player does at the start of a career race when nobody is at the keyboard — headless
// runs and the autopilot. It closes each help panel as it comes up and, once the grid has been on show for a
// moment, declines the starting-grid offer, always by pressing the panel's own button, so the run goes through
// the same handlers a tap would. Each panel stays up for a few frames first, as long as a glance at it takes.
// While a full-screen ad is up (the grid's video offer taken) it leaves the grid alone, as a player must.
namespace engine {
class SceneObject;
}

namespace app {

class ScriptedPlayer {
public:
    // Called once a frame, after the frame.
    void Act();

private:
    // Presses the panel's button once it has been up for the reading frames.
    bool Read(engine::SceneObject& panel);

    float gridShownAt_ = -1.0f;
    const void* reading_ = nullptr;
    int readFrames_ = 0;
};

}  // namespace app
