#pragma once
// The renderer's demo: a sunny clearing with a loop of road, coloured boxes, trees, rocks, a puff of smoke,
// a floating sign and a camera circling it all. It doubles as the renderer's smoke test and benchmark scene.
namespace engine {
class Scene;
}

namespace app {

// Fills the scene (lights, sky, ground, props, camera).
void BuildDemoScene(engine::Scene& scene);

// Opens a window and runs the demo. frames > 0: that many frames with a fixed 1/60 s step (the same picture every
// run), then the screenshot (when a path is given) and exit; frames <= 0: real time until the window is closed.
// Returns the exit status (1 when the window or the screenshot failed).
int RunDemo(int frames, const char* screenshotPath, int width = 1280, int height = 720, bool fullscreen = false);

}  // namespace app
