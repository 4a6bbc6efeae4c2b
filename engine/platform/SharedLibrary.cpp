/*
 * Opens a library once, resolves the listed symbols into the caller's pointers, and repeats the
 * stored outcome on later calls.
 */
#include "engine/platform/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

bool SharedLibrary::Open(const char* soname, Functions functions, std::string& error) {
    // Threads arriving during the first call wait here, so none reads failure_ while it is being
    // written.
    std::call_once(once_, [&] {
        void* library = dlopen(soname, RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            const char* why = dlerror();
            failure_ = std::string(soname) + " could not be loaded: " + (why ? why : "not found");
            return;
        }
        for (const auto& [name, address] : functions) {
            *address = dlsym(library, name);
            if (!*address) {
                failure_ = std::string(soname) + " lacks " + name;
                return;
            }
        }
    });
    error = failure_;
    return failure_.empty();
}

}  // namespace engine
