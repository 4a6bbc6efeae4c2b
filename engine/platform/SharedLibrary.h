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

// Defines, in the namespace it is used in, a pointer for each function FUNCTIONS lists (named as the library
// names it) and `bool Load(std::string& error)`, which opens SONAME once and points them at its functions.
#define BR_RUNTIME_LIBRARY(SONAME, FUNCTIONS)                                      \
    FUNCTIONS(BR_RUNTIME_LIBRARY_DEFINE)                                           \
    bool Load(std::string& error) {                                                \
        static ::engine::SharedLibrary library;                                    \
        return library.Open(SONAME, {FUNCTIONS(BR_RUNTIME_LIBRARY_ENTRY)}, error); \
    }
#define BR_RUNTIME_LIBRARY_DEFINE(name) decltype(&::name) name = nullptr;
#define BR_RUNTIME_LIBRARY_ENTRY(name) {#name, reinterpret_cast<void**>(&name)},
