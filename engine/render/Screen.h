#pragma once
// Screen: the size of what the game draws on, in pixels, and the full-screen switch. Without a renderer (or in
// headless runs) it reports the headless size, 1280 × 720 unless the null renderer was given another.
#include <glm/vec2.hpp>

namespace engine {

class Screen {
public:
    static glm::ivec2 size();
    static int width() { return size().x; }
    static int height() { return size().y; }
    static bool fullScreen();
    // Ignored without a window.
    static void SetFullScreen(bool fullscreen);
    // How long the screen may sit idle before the desktop blanks it: kNeverSleep keeps it on while the game runs
    // (the desktop's own timeout otherwise). Remembered without a window.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);

    static constexpr glm::ivec2 kHeadlessSize{1280, 720};
};

}  // namespace engine
