#pragma once
// KeyValueStore: the game's persistent settings and progress, a flat table of named int, float and string
// entries. Every call is static so any component can reach it; all calls come from the main thread.
//
// A value reads back only with the type it was written with; read with another type it counts as absent
// (HasKey still sees it). Absent reads give 0, 0.0f, "" or the caller's default.
//
// Until OpenFile succeeds the store lives in memory, so nothing here ever fails from the caller's side:
// problems with the save file are logged once and the game plays on.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class KeyValueBackend;

class KeyValueStore {
public:
    static std::int32_t GetInt(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t def);
    static float GetFloat(std::string_view key);
    static float GetFloat(std::string_view key, float def);
    static std::string GetString(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view def);

    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteAll();

    // Switches to a fresh, empty store kept in memory only.
    static void UseMemory();
    // Switches to the save file prefs.db in dir (created with dir when missing). A damaged or unknown file is
    // moved aside and a fresh one started. Returns false, after one logged warning, when no file can be used;
    // the store then lives in memory for the rest of the run.
    static bool OpenFile(const std::filesystem::path& dir);
    // Closes the current store; later calls use a fresh memory store.
    static void Close();
    // True while the entries go to a file.
    static bool IsPersistent();

    // $XDG_DATA_HOME/brontal-race, else ~/.local/share/brontal-race.
    static std::filesystem::path DefaultDirectory();
};

}  // namespace engine
