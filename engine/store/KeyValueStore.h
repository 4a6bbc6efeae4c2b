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
#include <limits>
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

    // Adds delta to the int under key and returns the sum, saturating at lo .. hi (absent, or of another
    // type: def). The stored value is read and written in one step, so a change made meanwhile by another
    // copy of the game is never overwritten.
    static std::int32_t AddInt(std::string_view key, std::int32_t delta, std::int32_t def = 0,
                               std::int32_t lo = std::numeric_limits<std::int32_t>::min(),
                               std::int32_t hi = std::numeric_limits<std::int32_t>::max());

    // Changes that belong together: while a Batch lives the store's writes are held back, and they reach the
    // file together when the outermost Batch ends, so a game killed in between keeps all of them or none.
    // Reads see the new values at once.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };

    // Switches to a fresh, empty store kept in memory only.
    static void UseMemory();
    // Switches to the save file prefs.db in dir (created with dir when missing). A damaged or unknown file is
    // moved aside and a fresh one started, with what could still be read of it. Only one copy of the game
    // uses a folder at a time: while another holds it, this one says so once and keeps its progress in
    // memory. Returns false, after one logged warning, when no file can be used; the store then lives in
    // memory for the rest of the run.
    static bool OpenFile(const std::filesystem::path& dir);
    // Closes the current store; later calls use a fresh memory store.
    static void Close();
    // True while the entries go to a file.
    static bool IsPersistent();
    // True when everything written so far is in the file (false while some change reached memory only).
    static bool IsSaved();

    // $XDG_DATA_HOME/brontal-race, else ~/.local/share/brontal-race.
    static std::filesystem::path DefaultDirectory();
};

}  // namespace engine
