#pragma once
// SqliteKeyValueBackend: the save file. One row per key in an SQLite database (WAL journal, full sync), each
// change its own transaction, so a change is on disk when the call returns and a crash or power cut never
// leaves a half-written entry. Reads come from an in-memory mirror loaded at open.
//
// A write that fails (disk full, read-only medium) is logged once; memory keeps the value, and the next
// write tries to bring the whole file up to date again in one transaction.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/KeyValueBackend.h"
#include "engine/store/MemoryKeyValueBackend.h"

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

class SqliteKeyValueBackend final : public KeyValueBackend {
public:
    static constexpr const char* kFileName = "prefs.db";

    // Opens dir/prefs.db, creating the folder and the file when missing. A damaged file, or one the game did
    // not make, is moved aside to prefs.corrupt-<unix time> (with its -wal/-shm files) and a fresh one is
    // started, with one warning. Returns nullptr after one warning when no file can be used.
    static std::unique_ptr<SqliteKeyValueBackend> Open(const std::filesystem::path& dir);

    ~SqliteKeyValueBackend() override;
    SqliteKeyValueBackend(const SqliteKeyValueBackend&) = delete;
    SqliteKeyValueBackend& operator=(const SqliteKeyValueBackend&) = delete;

    const StoredValue* Find(std::string_view key) const override;
    void Set(std::string_view key, StoredValue value) override;
    void DeleteAll() override;

    const std::filesystem::path& path() const { return path_; }

private:
    enum class Verdict { Ok, Damaged, Unusable };

    SqliteKeyValueBackend(std::filesystem::path path, sqlite3* db);

    // Start-up: a new file gets its tables; an existing one is checked and read into the mirror.
    Verdict CreateTables();
    Verdict VerifyAndLoad();
    Verdict Failure(int rc);
    void DropEntries(const std::vector<sqlite3_value*>& keys);
    bool PrepareStatements();
    // These return the SQLite result code of the step (SQLITE_DONE when it worked).
    int WriteEntry(std::string_view key, const StoredValue& value);
    int Run(sqlite3_stmt* statement);
    void WriteAll();
    void OnWriteFailed(int rc);

    std::filesystem::path path_;
    std::string openError_;  // why the last start-up step failed, for the warning
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    MemoryKeyValueBackend mirror_;
    bool fileBehind_ = false;  // some change since the last good write reached memory only
    bool warned_ = false;
};

}  // namespace engine
