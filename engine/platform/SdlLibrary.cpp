/*
 * Defines the SDL function pointers and the Load that fills them.
 */
#include "engine/platform/SdlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::sdl {

BR_RUNTIME_LIBRARY("libSDL2-2.0.so.0", BR_SDL_FUNCTIONS)

}  // namespace engine::sdl
