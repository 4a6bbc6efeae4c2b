// The racer-name file and every text that enters the game: read as a text resource, made valid UTF-8, counted,
// cut and escaped for the terminal without ever producing invalid text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"

namespace {
const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("br_fuzz_names_" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        engine::Resources::SetAssetsDirectory(d);
        engine::Log::SetStderrEnabled(false);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::ofstream(Folder() / "RacerNames.txt", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto text = engine::Resources::LoadText("RacerNames");
    if (!text || !engine::Utf8::IsValid(*text)) __builtin_trap();
    const std::size_t length = engine::Utf8::Length(*text);
    const auto half = engine::Utf8::Prefix(*text, length / 2);
    if (!engine::Utf8::IsValid(half) || engine::Utf8::Length(half) != length / 2) __builtin_trap();
    const std::string shown = engine::Utf8::ForTerminal(*text);
    for (char c : shown)
        if (c == '\x1b' || c == '\n' || c == '\r') __builtin_trap();
    return 0;
}
