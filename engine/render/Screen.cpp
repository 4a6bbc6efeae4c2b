/*
 * Answers screen questions by asking the current renderer and its window, looked up afresh on
 * every call, and falls back to fixed answers when either is absent.
 */
#include "engine/render/Screen.h"

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace engine {

glm::ivec2 Screen::size() {
    if (Renderer* r = Renderer::Current()) return r->screenSize();
    return kHeadlessSize;
}

bool Screen::fullScreen() {
    Renderer* r = Renderer::Current();
    return r && r->window() && r->window()->fullscreen();
}

namespace {
int sleepTimeout_ = Screen::kSystemSetting;
}

int Screen::sleepTimeout() {
    return sleepTimeout_;
}

void Screen::SetSleepTimeout(int timeout) {
    // Stored before the window check, so sleepTimeout() reports the request even when no window
    // could take it.
    sleepTimeout_ = timeout;
    Renderer* r = Renderer::Current();
    if (r && r->window()) r->window()->SetScreenSaverAllowed(timeout != kNeverSleep);
}

void Screen::SetFullScreen(bool fullscreen) {
    Renderer* r = Renderer::Current();
    if (r && r->window()) r->window()->SetFullscreen(fullscreen);
}

}  // namespace engine
