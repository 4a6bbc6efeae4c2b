#include "engine/store/KeyValueStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "engine/store/MemoryKeyValueBackend.h"
#include "engine/store/SqliteKeyValueBackend.h"

namespace engine {
namespace {

struct StoreState {
    std::unique_ptr<KeyValueBackend> backend;
    bool persistent = false;
};

StoreState& State() {
    static StoreState state;
    return state;
}

KeyValueBackend& Backend() {
    auto& state = State();
    if (!state.backend) state.backend = std::make_unique<MemoryKeyValueBackend>();
    return *state.backend;
}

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
    Backend().Set(key, StoredValue(std::in_place_type<std::string>, value));
}

bool KeyValueStore::HasKey(std::string_view key) {
    return Backend().Find(key) != nullptr;
}

void KeyValueStore::DeleteAll() {
    Backend().DeleteAll();
}

void KeyValueStore::UseMemory() {
    auto& state = State();
    state.backend.reset();  // close any file before the new store exists
    state.backend = std::make_unique<MemoryKeyValueBackend>();
    state.persistent = false;
}

bool KeyValueStore::OpenFile(const std::filesystem::path& dir) {
    auto& state = State();
    state.backend.reset();  // the same file must not be open twice
    state.persistent = false;
    if (auto file = SqliteKeyValueBackend::Open(dir)) {
        state.backend = std::move(file);
        state.persistent = true;
        return true;
    }
    state.backend = std::make_unique<MemoryKeyValueBackend>();
    return false;
}

void KeyValueStore::Close() {
    auto& state = State();
    state.backend.reset();
    state.persistent = false;
}

bool KeyValueStore::IsPersistent() {
    return State().persistent;
}

std::filesystem::path KeyValueStore::DefaultDirectory() {
    // Relative values of XDG_DATA_HOME are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return std::filesystem::path(xdg) / "brontal-race";
    std::filesystem::path home;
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
