#pragma once
// The canvas UI's demo: a race HUD in the screen's corners (position, lap, lap times, minimap, speedometer with
// needle and nitro arc, pedals) around a settings card with every widget — text field, slider, drop-down,
// toggle group, toggle, fill bar and buttons. A short script plays a player on it (types a name, drags the
// slider, picks a steering method and a graphics level) through the event system, then the layout checks
// itself: no two blocks overlap and all stay on screen.
namespace app {

// Opens a window of w × h and runs the demo. frames > 0: that many fixed 1/60 s frames, the screenshot (when a
// path is given) and exit; frames <= 0: real time until the window is closed. Returns the exit status (1 when
// the window or the screenshot failed or the layout overlaps).
int RunUiDemo(int frames, const char* screenshotPath, int w = 1280, int h = 720);

}  // namespace app
