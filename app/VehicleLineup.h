#pragma once
// The vehicle line-up: every vehicle of the vehicle table parked side by side on a pad in the sun, the player's
// garage first, then the computer drivers' vehicles, each with its name on the ground in front of it and its
// nitro burning. A look at all the bodies at once, in a window; the renderer's benchmark draws it too.
#include <string>

namespace engine {
class Scene;
}

namespace app {

// Fills the scene (sun, sky, pad, vehicles, camera) for a screen of this shape (width / height): four vehicles to
// a row on a wide screen, two on an upright one. Returns false after one logged error when the vehicle table
// cannot be read.
bool BuildVehicleLineup(engine::Scene& scene, float aspect);

// Opens a window and shows the line-up. frames > 0: that many frames, then the screenshot (when a path is given)
// and exit; frames <= 0: until the window is closed. Returns the exit status.
int RunVehicleLineup(int frames, const char* screenshotPath, int width, int height, bool fullscreen);

}  // namespace app
