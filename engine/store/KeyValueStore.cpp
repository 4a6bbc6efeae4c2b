/*
 * Routes static calls to one process-wide backend, which is either a map in memory or the SQLite
 * save file. Getters look an entry up and check its type, while setters, adds and batches pass
 * straight through. Opening, closing or switching replaces the backend in the shared state, and
 * whichever call next finds none there creates an empty memory one.
 */
#include "engine/store/KeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Log.h"
#include "engine/store/FolderLock.h"
#include "engine/store/MemoryKeyValueBackend.h"
#include "engine/store/SqliteKeyValueBackend.h"

namespace engine {
namespace {

struct StoreState {
    std::unique_ptr<KeyValueBackend> backend;
    std::unique_ptr<FolderLock> lock;  // released after the backend is closed
    bool persistent = false;
};

// A function-local static is built on first use, so the store also works when called during
// another file's static initialisation.
StoreState& State() {
    static StoreState state;
    return state;
}

KeyValueBackend& Backend() {
    auto& state = State();
    if (!state.backend) state.backend = std::make_unique<MemoryKeyValueBackend>();
    return *state.backend;
}

// A type mismatch gives nullptr just as a missing key does: after SetInt("a", 5), GetFloat("a",
// 1.0f) returns 1.0f.
template <typename T>
const T* FindTyped(std::string_view key) {
    const StoredValue* value = Backend().Find(key);
    return value ? std::get_if<T>(value) : nullptr;
}

}  // namespace

std::int32_t KeyValueStore::GetInt(std::string_view key) {
    return GetInt(key, 0);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t def) {
    const auto* v = FindTyped<std::int32_t>(key);
    return v ? *v : def;
}

float KeyValueStore::GetFloat(std::string_view key) {
    return GetFloat(key, 0.0f);
}

float KeyValueStore::GetFloat(std::string_view key, float def) {
    const auto* v = FindTyped<float>(key);
    return v ? *v : def;
}

std::string KeyValueStore::GetString(std::string_view key) {
    return GetString(key, {});
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) {
    const auto* v = FindTyped<std::string>(key);
    return v ? *v : std::string(def);
}

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Backend().Set(key, StoredValue(value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Backend().Set(key, StoredValue(value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // The string is built in place because string_view converts to std::string only explicitly, so
    // the variant would not accept the view itself.
    Backend().Set(key, StoredValue(std::in_place_type<std::string>, value));
}

std::int32_t KeyValueStore::AddInt(std::string_view key, std::int32_t delta, std::int32_t def, std::int32_t lo,
                                   std::int32_t hi) {
    return Backend().AddInt(key, delta, def, lo, hi);
}

KeyValueStore::Batch::Batch() {
    Backend().BeginBatch();
}

// The backend is looked up afresh here, so the store must not be switched while a Batch lives, or
// begin and end would reach different backends.
KeyValueStore::Batch::~Batch() {
    Backend().EndBatch();
}

bool KeyValueStore::HasKey(std::string_view key) {
    return Backend().Find(key) != nullptr;
}

void KeyValueStore::DeleteAll() {
    Backend().DeleteAll();
}

void KeyValueStore::UseMemory() {
    Close();  // close any file before the new store exists
    State().backend = std::make_unique<MemoryKeyValueBackend>();
}

bool KeyValueStore::OpenFile(const std::filesystem::path& dir) {
    Close();  // the same file must not be open twice
    auto& state = State();
    std::error_code ec;
    // The error is not checked here: SqliteKeyValueBackend::Open tests the folder again and logs
    // the reason.
    std::filesystem::create_directories(dir, ec);
    FolderLock::Result locked = FolderLock::Result::NotPossible;
    state.lock = FolderLock::Acquire(dir, &locked);
    if (locked == FolderLock::Result::HeldByAnother) {
        Log::Warning("Another copy of the game is using the save folder " + dir.string() +
                     "; this copy keeps its progress only until it closes.");
    } else if (auto file = SqliteKeyValueBackend::Open(dir)) {
        state.backend = std::move(file);
        state.persistent = true;
        return true;
    }
    // Also reached when the file could not be opened with the lock taken; letting go leaves the
    // folder to another copy.
    state.lock.reset();
    state.backend = std::make_unique<MemoryKeyValueBackend>();
    return false;
}

void KeyValueStore::Close() {
    auto& state = State();
    // The backend goes first, because closing the database can still write to the file and that
    // has to happen under the lock.
    state.backend.reset();
    state.lock.reset();
    state.persistent = false;
}

bool KeyValueStore::IsPersistent() {
    return State().persistent;
}

bool KeyValueStore::IsSaved() {
    // A memory backend reports no unsaved changes, so that answer counts only for a persistent
    // store.
    return State().persistent && !Backend().HasUnsavedChanges();
}

std::filesystem::path KeyValueStore::DefaultDirectory() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "brontal-race";
    std::filesystem::path home;
    // An unset or empty HOME falls back to the user's password entry, then to the current
    // directory.
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = ".";
    }
    return home / ".local" / "share" / "brontal-race";
}

}  // namespace engine
