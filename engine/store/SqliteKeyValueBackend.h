#pragma once
// SqliteKeyValueBackend: the save file. One row per key in an SQLite database (WAL journal, full sync), each
// change its own transaction, so a change is on disk when the call returns and a crash or power cut never
// leaves a half-written entry. Reads come from an in-memory mirror loaded at open.
//
// A write that fails (disk full, read-only medium) is logged once; memory keeps the value, and the next
// write tries to bring the whole file up to date again in one transaction.
//
// A new file is made under a temporary name and renamed into place once whole, so a game killed while
// making it leaves either no save file or a complete one. A damaged file keeps every entry that can still
// be read: those go into the fresh file that replaces it.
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
    std::int32_t AddInt(std::string_view key, std::int32_t delta, std::int32_t def, std::int32_t lo,
                        std::int32_t hi) override;
    void BeginBatch() override;
    void EndBatch() override;
    bool HasUnsavedChanges() const override { return fileBehind_; }

    const std::filesystem::path& path() const { return path_; }

private:
    enum class Verdict { Ok, Damaged, Unusable };

    SqliteKeyValueBackend(std::filesystem::path path, sqlite3* db);

    // Opens file (making it first when missing) and reads it. The store comes back on Damaged too, holding
    // in its mirror what could still be read, when salvageable_ says the file is this game's.
    static std::unique_ptr<SqliteKeyValueBackend> OpenAt(const std::filesystem::path& file, Verdict* verdict,
                                                         std::string* error);
    // Makes a complete, empty save file at file (through a temporary name); false with error when it cannot.
    static bool MakeFile(const std::filesystem::path& file, std::string* error);

    // Start-up: the file is checked and read into the mirror.
    Verdict VerifyAndLoad();
    Verdict Failure(int rc);
    void DropEntries(const std::vector<sqlite3_value*>& keys);
    bool PrepareStatements();
    // These return the SQLite result code of the step (SQLITE_DONE when it worked).
    int WriteEntry(std::string_view key, const StoredValue& value);
    int Run(sqlite3_stmt* statement);
    // The batch's failure code after a step that returned rc: its first failure, or 0 while all went well.
    int Settle(int rc) const;
    void WriteAll();
    void OnWriteFailed(int rc);
    // The int under key as the file holds it now (def when absent or of another type).
    std::int32_t StoredInt(std::string_view key, std::int32_t def, int* rc);
    // True while a batch's transaction is open on the file.
    bool InTransaction() const { return batchDepth_ > 0 && batchRc_ == 0 && !fileBehind_; }

    std::filesystem::path path_;
    std::string openError_;  // why the last start-up step failed, for the warning
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    MemoryKeyValueBackend mirror_;
    bool salvageable_ = false;  // a damaged file of this game: what the mirror holds of it can be kept
    int batchDepth_ = 0;
    int batchRc_ = 0;          // the first failure inside the open batch (0: none)
    bool fileBehind_ = false;  // some change since the last good write reached memory only
    bool warned_ = false;
};

}  // namespace engine
