/*
 * Defines the SQLite function pointers and the Load that fills them.
 */
#include "engine/platform/SqliteLibrary.h"

#include "engine/platform/SharedLibrary.h"

namespace engine::sqlite {

BR_RUNTIME_LIBRARY("libsqlite3.so.0", BR_SQLITE_FUNCTIONS)

}  // namespace engine::sqlite
