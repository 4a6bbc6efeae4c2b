#include "engine/store/SqliteKeyValueBackend.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/platform/SqliteLibrary.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The version row written by MakeFile; bumped only if the table layout ever changes. A file with any
// other number is not read.
constexpr int kFormatVersion = 1;
// Another copy of the game holding the write lock gets this long before a write counts as failed.
constexpr int kBusyTimeoutMs = 250;

enum TypeCode { kInt = 1, kFloat = 2, kString = 3 };

// Faults of the medium or of the moment (no access, no space, another copy of the game holding the lock)
// say nothing about the file, which must then be left alone. Any other error reading a file of fixed
// queries is the file's own: garbage, damage, or a header or schema the game does not know.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
        case SQLITE_PROTOCOL:
        case SQLITE_INTERRUPT:
            return false;
        default:
            return true;
    }
}

// prefs.corrupt-<unix time>, with -2, -3 ... when that name is taken (two bad files in one second).
fs::path FreeAsideName(const fs::path& dir) {
    std::string base = "prefs.corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    fs::path candidate = dir / base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n)
        candidate = dir / (base + "-" + std::to_string(n));
    return candidate;
}

// Moves the file and its journal files out of the way; false when the file itself stays in place.
bool MoveAside(const fs::path& file, fs::path* movedTo) {
    *movedTo = FreeAsideName(file.parent_path());
    std::error_code ec;
    fs::rename(file, *movedTo, ec);
    if (ec) return false;
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, movedTo->string() + suffix, ec);
        // A journal left behind without its database must not be replayed into the fresh one.
        if (ec) fs::remove(side, ec);
    }
    return true;
}

std::int32_t MirroredInt(const MemoryKeyValueBackend& mirror, std::string_view key, std::int32_t def) {
    const StoredValue* value = mirror.Find(key);
    const std::int32_t* i = value ? std::get_if<std::int32_t>(value) : nullptr;
    return i ? *i : def;
}

// The name a new save file is made under before it is renamed into place.
fs::path NewFileName(const fs::path& file) {
    return file.string() + ".new";
}

void RemoveWithJournal(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix, ec);
}

// Makes a rename in dir survive a power cut.
void SyncFolder(const fs::path& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void WarnUnusable(const fs::path& where, const std::string& reason) {
    Log::Warning("Cannot use the save file " + where.string() + " (" + reason +
                 "); progress is kept only until the game closes.");
}

}  // namespace

SqliteKeyValueBackend::SqliteKeyValueBackend(fs::path path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteKeyValueBackend::~SqliteKeyValueBackend() {
    for (sqlite3_stmt* s : {upsert_, clear_, begin_, commit_, rollback_, select_}) sqlite::sqlite3_finalize(s);
    sqlite::sqlite3_close_v2(db_);
}

std::unique_ptr<SqliteKeyValueBackend> SqliteKeyValueBackend::Open(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        WarnUnusable(dir / kFileName, ec ? ec.message() : "not a folder");
        return nullptr;
    }
    const fs::path file = dir / kFileName;
    // What is left of a file being made when an earlier game was killed.
    RemoveWithJournal(NewFileName(file));

    // At most two rounds: the file as found, then (if it was damaged) a fresh one in its place, holding what
    // could still be read of the damaged one.
    MemoryKeyValueBackend salvaged;
    for (int round = 0; round < 2; ++round) {
        Verdict verdict = Verdict::Unusable;
        std::string reason;
        std::unique_ptr<SqliteKeyValueBackend> store = OpenAt(file, &verdict, &reason);
        if (verdict == Verdict::Ok) {
            if (!salvaged.entries().empty()) {
                for (const auto& [key, value] : salvaged.entries()) store->mirror_.Set(key, value);
                store->WriteAll();
            }
            return store;
        }
        if (store && store->salvageable_) salvaged = std::move(store->mirror_);
        store.reset();
        if (verdict == Verdict::Unusable || round == 1) {
            WarnUnusable(file, reason);
            return nullptr;
        }
        fs::path movedTo;
        if (!MoveAside(file, &movedTo)) {
            WarnUnusable(file, "damaged (" + reason + ") and cannot be moved aside");
            return nullptr;
        }
        const size_t kept = salvaged.entries().size();
        Log::Warning("The save file " + file.string() + " was damaged or not made by this game (" + reason +
                     "); moved it to " + movedTo.string() + " and started a fresh one" +
                     (kept ? ", keeping the " + std::to_string(kept) + " entries that could still be read." : "."));
    }
    return nullptr;
}

std::unique_ptr<SqliteKeyValueBackend> SqliteKeyValueBackend::OpenAt(const fs::path& file, Verdict* verdict,
                                                                     std::string* error) {
    if (!sqlite::Load(*error)) {
        *verdict = Verdict::Unusable;
        return nullptr;
    }
    std::error_code ec;
    if (fs::symlink_status(file, ec).type() == fs::file_type::not_found && !MakeFile(file, error)) {
        *verdict = Verdict::Unusable;
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite::sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        *error = db ? sqlite::sqlite3_errmsg(db) : sqlite::sqlite3_errstr(rc);
        sqlite::sqlite3_close_v2(db);
        *verdict = Verdict::Unusable;
        return nullptr;
    }
    std::unique_ptr<SqliteKeyValueBackend> store(new SqliteKeyValueBackend(file, db));
    sqlite::sqlite3_extended_result_codes(db, 1);
    sqlite::sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // While the file is unproven, closing it must not fold its journal into it: a damaged file is kept
    // exactly as found.
    sqlite::sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    *verdict = store->VerifyAndLoad();
    if (*verdict == Verdict::Ok && !store->PrepareStatements()) *verdict = Verdict::Unusable;
    if (*verdict == Verdict::Ok) sqlite::sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    *error = store->openError_;
    return store;
}

bool SqliteKeyValueBackend::MakeFile(const fs::path& file, std::string* error) {
    // WAL keeps the last committed state whole whenever the game dies mid-write; FULL syncs the log on
    // every commit, so an acknowledged write survives a power cut too.
    static constexpr const char* kCreate =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "BEGIN IMMEDIATE;"
        "CREATE TABLE meta(name TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
        "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
        "INSERT INTO meta(name, value) VALUES('version', 1);"
        "COMMIT;";
    if (!sqlite::Load(*error)) return false;
    const fs::path temp = NewFileName(file);
    RemoveWithJournal(temp);
    sqlite3* db = nullptr;
    int rc = sqlite::sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite::sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) *error = db ? sqlite::sqlite3_errmsg(db) : sqlite::sqlite3_errstr(rc);
    // Closing folds the journal into the file, so the file alone is the whole new store.
    if (sqlite::sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
        rc = SQLITE_ERROR;
        *error = "the new file could not be closed";
    }
    std::error_code ec;
    if (rc == SQLITE_OK && fs::exists(temp.string() + "-wal", ec)) {
        rc = SQLITE_ERROR;
        *error = "the new file kept its journal";
    }
    if (rc == SQLITE_OK) {
        fs::rename(temp, file, ec);
        if (ec) {
            rc = SQLITE_ERROR;
            *error = ec.message();
        }
    }
    if (rc != SQLITE_OK) {
        RemoveWithJournal(temp);
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

SqliteKeyValueBackend::Verdict SqliteKeyValueBackend::Failure(int rc) {
    openError_ = sqlite::sqlite3_errmsg(db_);
    if (openError_.empty() || openError_ == "not an error") openError_ = sqlite::sqlite3_errstr(rc);
    return IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
}

SqliteKeyValueBackend::Verdict SqliteKeyValueBackend::VerifyAndLoad() {
    sqlite3_stmt* s = nullptr;

    // A file of garbage fails here already (not a database); a damaged one reports its first fault. Damage
    // found here still lets the rows that can be read be kept (salvageable_), once the file is known to be
    // this game's.
    int rc = sqlite::sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &s, nullptr);
    if (rc != SQLITE_OK) return Failure(rc);
    rc = sqlite::sqlite3_step(s);
    std::string check = rc == SQLITE_ROW && sqlite::sqlite3_column_text(s, 0)
                            ? reinterpret_cast<const char*>(sqlite::sqlite3_column_text(s, 0))
                            : "";
    sqlite::sqlite3_finalize(s);
    bool damaged = false;
    if (rc != SQLITE_ROW) {
        if (Failure(rc) != Verdict::Damaged) return Verdict::Unusable;
        damaged = true;
    } else if (check != "ok") {
        openError_ = "integrity check: " + check;
        damaged = true;
    }

    // Any readable database passes the check above, an empty file included; only our version row tells a
    // save file of this game from someone else's database.
    rc = sqlite::sqlite3_prepare_v2(db_, "SELECT value FROM meta WHERE name = 'version'", -1, &s, nullptr);
    if (rc != SQLITE_OK) return damaged ? Verdict::Damaged : Failure(rc);
    rc = sqlite::sqlite3_step(s);
    bool ours = rc == SQLITE_ROW && sqlite::sqlite3_column_type(s, 0) == SQLITE_INTEGER &&
                sqlite::sqlite3_column_int64(s, 0) == kFormatVersion;
    sqlite::sqlite3_finalize(s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return damaged ? Verdict::Damaged : Failure(rc);
    if (!ours) {
        if (!damaged) openError_ = "no save data version of this game";
        return Verdict::Damaged;
    }
    salvageable_ = true;

    rc = sqlite::sqlite3_prepare_v2(db_, "SELECT key, type, value FROM entries", -1, &s, nullptr);
    if (rc != SQLITE_OK) return damaged ? Verdict::Damaged : Failure(rc);
    // Keys of rows the game cannot read (a type code or value the damage changed); they read as absent and
    // are dropped below so the file heals.
    std::vector<sqlite3_value*> unreadable;
    while ((rc = sqlite::sqlite3_step(s)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite::sqlite3_column_text(s, 0));
        std::string_view key(keyText ? keyText : "", static_cast<size_t>(sqlite::sqlite3_column_bytes(s, 0)));
        const sqlite3_int64 type = sqlite::sqlite3_column_int64(s, 1);
        const int column = sqlite::sqlite3_column_type(s, 2);
        if (type == kInt && column == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite::sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                mirror_.Set(key, StoredValue(static_cast<std::int32_t>(v)));
                continue;
            }
        } else if (type == kFloat && (column == SQLITE_FLOAT || column == SQLITE_INTEGER)) {
            mirror_.Set(key, StoredValue(static_cast<float>(sqlite::sqlite3_column_double(s, 2))));
            continue;
        } else if (type == kFloat && column == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            mirror_.Set(key, StoredValue(std::numeric_limits<float>::quiet_NaN()));
            continue;
        } else if (type == kString && column == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite::sqlite3_column_text(s, 2));
            // Whatever the file holds, the game only ever sees valid UTF-8.
            mirror_.Set(key, StoredValue(Utf8::MakeValid(std::string_view(
                                 text ? text : "", static_cast<size_t>(sqlite::sqlite3_column_bytes(s, 2))))));
            continue;
        }
        unreadable.push_back(sqlite::sqlite3_value_dup(sqlite::sqlite3_column_value(s, 0)));
    }
    sqlite::sqlite3_finalize(s);
    if (damaged) {
        // The fresh file that replaces this one gets what was read; the unreadable rows stay behind with it.
        for (sqlite3_value* key : unreadable) sqlite::sqlite3_value_free(key);
        return Verdict::Damaged;
    }
    if (rc == SQLITE_DONE) {
        // Files of this game are in WAL mode already; the pragma matters only for one converted by hand. On a
        // read-only medium it fails, and the first write reports that.
        rc = sqlite::sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;", nullptr, nullptr, nullptr);
        rc = rc == SQLITE_OK || !IsDamage(rc) ? SQLITE_DONE : rc;
    }
    if (rc == SQLITE_DONE && !unreadable.empty()) DropEntries(unreadable);
    for (sqlite3_value* key : unreadable) sqlite::sqlite3_value_free(key);
    return rc == SQLITE_DONE ? Verdict::Ok : Failure(rc);
}

void SqliteKeyValueBackend::DropEntries(const std::vector<sqlite3_value*>& keys) {
    sqlite3_stmt* s = nullptr;
    int rc = sqlite::sqlite3_prepare_v2(db_, "DELETE FROM entries WHERE key = ?1", -1, &s, nullptr);
    for (size_t i = 0; rc == SQLITE_OK && i < keys.size(); ++i) {
        if (!keys[i]) continue;  // out of memory copying the key; the next start tries again
        sqlite::sqlite3_bind_value(s, 1, keys[i]);
        rc = Run(s) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    }
    sqlite::sqlite3_finalize(s);
    // If they cannot be dropped now, the next start tries again; the warning says what happened either way.
    Log::Warning("Dropped " + std::to_string(keys.size()) + " unreadable entries from the save file " + path_.string() +
                 ".");
}

bool SqliteKeyValueBackend::PrepareStatements() {
    struct Text {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Text texts[] = {
        {&upsert_,
         "INSERT INTO entries(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&clear_, "DELETE FROM entries"},
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&select_, "SELECT type, value FROM entries WHERE key = ?1"},
    };
    for (const Text& t : texts) {
        int rc = sqlite::sqlite3_prepare_v3(db_, t.sql, -1, SQLITE_PREPARE_PERSISTENT, t.statement, nullptr);
        if (rc != SQLITE_OK) {
            Failure(rc);
            return false;
        }
    }
    return true;
}

const StoredValue* SqliteKeyValueBackend::Find(std::string_view key) const {
    return mirror_.Find(key);
}

void SqliteKeyValueBackend::Set(std::string_view key, StoredValue value) {
    BeginBatch();
    if (InTransaction()) batchRc_ = Settle(WriteEntry(key, value));
    mirror_.Set(key, std::move(value));
    EndBatch();
}

void SqliteKeyValueBackend::DeleteAll() {
    BeginBatch();
    if (InTransaction()) batchRc_ = Settle(Run(clear_));
    mirror_.DeleteAll();
    EndBatch();
}

std::int32_t SqliteKeyValueBackend::AddInt(std::string_view key, std::int32_t delta, std::int32_t def, std::int32_t lo,
                                           std::int32_t hi) {
    BeginBatch();
    std::int32_t sum;
    if (InTransaction()) {
        // Inside the write lock the file is the truth: another copy of the game may have changed it since
        // this one read it.
        int rc = SQLITE_DONE;
        const std::int32_t stored = StoredInt(key, def, &rc);
        sum = SaturatingAdd(rc == SQLITE_DONE ? stored : MirroredInt(mirror_, key, def), delta, lo, hi);
        if (rc == SQLITE_DONE) rc = WriteEntry(key, StoredValue(sum));
        batchRc_ = Settle(rc);
        mirror_.Set(key, StoredValue(sum));
    } else {
        sum = mirror_.AddInt(key, delta, def, lo, hi);
    }
    EndBatch();
    return sum;
}

void SqliteKeyValueBackend::BeginBatch() {
    if (batchDepth_++ > 0 || fileBehind_) return;
    batchRc_ = Settle(Run(begin_));
}

void SqliteKeyValueBackend::EndBatch() {
    if (batchDepth_ == 0 || --batchDepth_ > 0) return;
    if (fileBehind_) {
        // Memory holds changes the file missed: bring it up to date in one transaction.
        WriteAll();
        return;
    }
    int rc = batchRc_ ? batchRc_ : Run(commit_);
    batchRc_ = 0;
    if (rc == SQLITE_DONE) return;
    if (!sqlite::sqlite3_get_autocommit(db_)) Run(rollback_);
    OnWriteFailed(rc);
}

std::int32_t SqliteKeyValueBackend::StoredInt(std::string_view key, std::int32_t def, int* rc) {
    sqlite::sqlite3_bind_text(select_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    std::int32_t value = def;
    int step = sqlite::sqlite3_step(select_);
    if (step == SQLITE_ROW) {
        const sqlite3_int64 v = sqlite::sqlite3_column_int64(select_, 1);
        if (sqlite::sqlite3_column_int64(select_, 0) == kInt &&
            sqlite::sqlite3_column_type(select_, 1) == SQLITE_INTEGER &&
            v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max())
            value = static_cast<std::int32_t>(v);
        step = SQLITE_DONE;
    }
    sqlite::sqlite3_reset(select_);
    sqlite::sqlite3_clear_bindings(select_);
    *rc = step;
    return value;
}

int SqliteKeyValueBackend::WriteEntry(std::string_view key, const StoredValue& value) {
    // The texts outlive the step, so SQLite need not copy them.
    // An empty view may carry no pointer at all, which SQLite would bind as NULL rather than as "".
    sqlite::sqlite3_bind_text(upsert_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite::sqlite3_bind_int(upsert_, 2, static_cast<int>(value.index()) + 1);
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite::sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite::sqlite3_bind_double(upsert_, 3, static_cast<double>(*f));
    } else {
        const auto& text = std::get<std::string>(value);
        sqlite::sqlite3_bind_text(upsert_, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    int rc = Run(upsert_);
    sqlite::sqlite3_clear_bindings(upsert_);
    return rc;
}

int SqliteKeyValueBackend::Settle(int rc) const {
    // Keeps the batch's first failure; SQLITE_DONE (0 here) while all went well.
    if (batchRc_) return batchRc_;
    return rc == SQLITE_DONE ? 0 : rc;
}

int SqliteKeyValueBackend::Run(sqlite3_stmt* statement) {
    int rc = sqlite::sqlite3_step(statement);
    sqlite::sqlite3_reset(statement);
    return rc;
}

void SqliteKeyValueBackend::WriteAll() {
    // One transaction takes the file from its last good state straight to what memory holds now.
    int rc = Run(begin_);
    if (rc == SQLITE_DONE) rc = Run(clear_);
    for (const auto& [key, value] : mirror_.entries()) {
        if (rc != SQLITE_DONE) break;
        rc = WriteEntry(key, value);
    }
    if (rc == SQLITE_DONE) rc = Run(commit_);
    if (rc == SQLITE_DONE) {
        fileBehind_ = false;
        return;
    }
    if (!sqlite::sqlite3_get_autocommit(db_)) Run(rollback_);
    OnWriteFailed(rc);
}

void SqliteKeyValueBackend::OnWriteFailed(int rc) {
    fileBehind_ = true;
    if (warned_) return;
    warned_ = true;
    Log::Warning("Cannot save to " + path_.string() + " (" + sqlite::sqlite3_errstr(rc) +
                 "); changes are kept only until the game closes.");
}

}  // namespace engine
