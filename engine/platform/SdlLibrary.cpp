#include "engine/platform/SdlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::sdl {

#define BR_SDL_DEFINE(name) decltype(&::name) name = nullptr;
BR_SDL_FUNCTIONS(BR_SDL_DEFINE)
#undef BR_SDL_DEFINE

bool Load(std::string& error) {
    static SharedLibrary library;
#define BR_SDL_ENTRY(name) {#name, reinterpret_cast<void**>(&name)},
    return library.Open("libSDL2-2.0.so.0", {BR_SDL_FUNCTIONS(BR_SDL_ENTRY)}, error);
#undef BR_SDL_ENTRY
}

}  // namespace engine::sdl
