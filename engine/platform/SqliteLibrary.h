#pragma once
// SqliteLibrary: SQLite, opened when a save file is first opened. A run that keeps its progress in memory (a
// headless run without --data-dir) never loads it.
//
// The engine calls SQLite through these pointers, named as SQLite names its functions: sqlite::sqlite3_step(s).
#include <sqlite3.h>

#include <string>

namespace engine::sqlite {

// Opens the library and finds every function below; false, with the reason in `error`, when it cannot (then
// none of them may be called). Later calls answer at once.
bool Load(std::string& error);

// clang-format off
#define BR_SQLITE_FUNCTIONS(X) \
    X(sqlite3_bind_double) \
    X(sqlite3_bind_int) \
    X(sqlite3_bind_text) \
    X(sqlite3_bind_value) \
    X(sqlite3_busy_timeout) \
    X(sqlite3_clear_bindings) \
    X(sqlite3_close) \
    X(sqlite3_close_v2) \
    X(sqlite3_column_bytes) \
    X(sqlite3_column_double) \
    X(sqlite3_column_int64) \
    X(sqlite3_column_text) \
    X(sqlite3_column_type) \
    X(sqlite3_column_value) \
    X(sqlite3_db_config) \
    X(sqlite3_errmsg) \
    X(sqlite3_errstr) \
    X(sqlite3_exec) \
    X(sqlite3_extended_result_codes) \
    X(sqlite3_finalize) \
    X(sqlite3_get_autocommit) \
    X(sqlite3_open_v2) \
    X(sqlite3_prepare_v2) \
    X(sqlite3_prepare_v3) \
    X(sqlite3_reset) \
    X(sqlite3_step) \
    X(sqlite3_value_dup) \
    X(sqlite3_value_free)
// clang-format on

#define BR_SQLITE_DECLARE(name) extern decltype(&::name) name;
BR_SQLITE_FUNCTIONS(BR_SQLITE_DECLARE)
#undef BR_SQLITE_DECLARE

}  // namespace engine::sqlite
