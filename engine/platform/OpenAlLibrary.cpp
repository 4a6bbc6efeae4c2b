#include "engine/platform/OpenAlLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::al {

#define BR_AL_DEFINE(name) decltype(&::name) name = nullptr;
BR_AL_FUNCTIONS(BR_AL_DEFINE)
#undef BR_AL_DEFINE

bool Load(std::string& error) {
    static SharedLibrary library;
#define BR_AL_ENTRY(name) {#name, reinterpret_cast<void**>(&name)},
    return library.Open("libopenal.so.1", {BR_AL_FUNCTIONS(BR_AL_ENTRY)}, error);
#undef BR_AL_ENTRY
}

}  // namespace engine::al
