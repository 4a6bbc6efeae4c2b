/*
 * Ties the BR_AL_FUNCTIONS list to the library name libopenal.so.1.
 */
#include "engine/platform/OpenAlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::al {

BR_RUNTIME_LIBRARY("libopenal.so.1", BR_AL_FUNCTIONS)

}  // namespace engine::al
