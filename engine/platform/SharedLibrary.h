#pragma once
// SharedLibrary: a platform library opened at run time, for the ones only some runs need (a window, a sound
// device): a run that never needs one never pays for loading it and what it brings along.
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>

namespace engine {

class SharedLibrary {
public:
    using Functions = std::initializer_list<std::pair<const char*, void**>>;
    // The first call opens `soname` and stores the address of each named function in the pointer beside it;
    // later calls answer as the first did. False, with the reason in `error`, when the library cannot be opened
    // or lacks one of them (then none may be called).
    bool Open(const char* soname, Functions functions, std::string& error);

private:
    std::once_flag once_;
    std::string failure_;
};

}  // namespace engine
