#include "engine/platform/SdlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::sdl {

#define BR_SDL_DEFINE(name) decltype(&::name) name = nullptr;
BR_SDL_FUNCTIONS(BR_SDL_DEFINE)
#undef BR_SDL_DEFINE

bool Load(std::string& error) {
    static std::once_flag once;
    static std::string failure;
    std::call_once(once, [] {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            const char* why = dlerror();
            failure = std::string("SDL2 (libSDL2-2.0.so.0) could not be loaded: ") + (why ? why : "not found");
            return;
        }
#define BR_SDL_FIND(name)                                           \
    name = reinterpret_cast<decltype(name)>(dlsym(library, #name)); \
    if (!name) {                                                    \
        failure = "SDL2 (libSDL2-2.0.so.0) lacks " #name;           \
        return;                                                     \
    }
        BR_SDL_FUNCTIONS(BR_SDL_FIND)
#undef BR_SDL_FIND
    });
    error = failure;
    return failure.empty();
}

}  // namespace engine::sdl
