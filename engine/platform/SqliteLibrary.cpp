#include "engine/platform/SqliteLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::sqlite {

#define BR_SQLITE_DEFINE(name) decltype(&::name) name = nullptr;
BR_SQLITE_FUNCTIONS(BR_SQLITE_DEFINE)
#undef BR_SQLITE_DEFINE

bool Load(std::string& error) {
    static SharedLibrary library;
#define BR_SQLITE_ENTRY(name) {#name, reinterpret_cast<void**>(&name)},
    return library.Open("libsqlite3.so.0", {BR_SQLITE_FUNCTIONS(BR_SQLITE_ENTRY)}, error);
#undef BR_SQLITE_ENTRY
}

}  // namespace engine::sqlite
