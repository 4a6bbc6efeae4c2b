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

void Screen::SetFullScreen(bool fullscreen) {
    Renderer* r = Renderer::Current();
    if (r && r->window()) r->window()->SetFullscreen(fullscreen);
}

}  // namespace engine
