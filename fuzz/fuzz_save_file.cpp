// Saved values: any bytes as the save file open into a store that works (damaged files moved aside, readable
// rows kept), whose every value reads back, and that keeps a write.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/store/KeyValueStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        engine::Log::SetStderrEnabled(false);
        return fs::temp_directory_path() / ("br_fuzz_store_" + std::to_string(getpid()));
    }();
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.db", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    using engine::KeyValueStore;
    KeyValueStore::OpenFile(dir);
    for (const char* key : {"Currency", "UnlockedLevels", "PlayerName", "MasterVolume", "Laps", "Opponents"}) {
        KeyValueStore::GetInt(key);
        KeyValueStore::GetFloat(key);
        if (!engine::Utf8::IsValid(KeyValueStore::GetString(key))) __builtin_trap();
    }
    KeyValueStore::AddInt("Currency", 100, 0, -999999999, 999999999);
    KeyValueStore::SetString("PlayerName", "Fuzz");
    if (KeyValueStore::GetString("PlayerName") != "Fuzz") __builtin_trap();
    KeyValueStore::Close();
    return 0;
}
