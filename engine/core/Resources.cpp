/*
 * Turns asset names into paths under one process-wide folder and loads text from there. AssetPath
 * checks a name with RefusalReason before joining it to the folder; LoadText goes through
 * AssetPath, then tries three file names in turn and hands back UTF-8 text. The folder sits in one
 * static variable, so SetAssetsDirectory changes where later look-ups go but not the paths already
 * handed out.
 */
#include "engine/core/Resources.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

#ifndef BR_ASSETS_DIR
#define BR_ASSETS_DIR "assets"
#endif

namespace engine {
namespace {

std::filesystem::path& Directory() {
    // Built on the first call, so code that runs during static set-up can already use it.
    static std::filesystem::path directory = BR_ASSETS_DIR;
    return directory;
}

// Why name may not be used as an asset name, or nullptr when it is fine.
const char* RefusalReason(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.find('\0') != std::string_view::npos) return "it contains a NUL character";
    if (name.front() == '/' || name.front() == '\\') return "it is an absolute path";
    if (name.find('\\') != std::string_view::npos) return "it contains '\\' (use '/' between folders)";
    // Every part between slashes; ".." would climb out of the assets folder.
    size_t start = 0;
    // Whole parts are compared: "a/../b" splits into "a", ".." and "b" and is refused, while
    // "a..b" is a single part and passes. The last part ends at name.size(), which puts start past
    // the end and stops the loop.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return "it contains '..'";
        start = end + 1;
    }
    return nullptr;
}

bool IsRegularFile(const std::filesystem::path& path) {
    // The error_code overload makes a missing or unreachable path give false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

void Resources::SetAssetsDirectory(const std::filesystem::path& directory) {
    Directory() = directory;
}

const std::filesystem::path& Resources::AssetsDirectory() {
    return Directory();
}

std::filesystem::path Resources::AssetPath(std::string_view relative) {
    if (const char* reason = RefusalReason(relative)) {
        Log::Error("Refused asset name \"" + std::string(relative) + "\": " + reason + ".");
        return {};
    }
    return Directory() / std::filesystem::path(std::string(relative));
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::filesystem::path base = AssetPath(name);
    // AssetPath has already logged the refusal, so no second error is added.
    if (base.empty()) return std::nullopt;

    std::filesystem::path candidates[] = {base.string() + ".txt", base, base.string() + ".json"};
    // The first regular file decides: if it can't be opened, the load fails rather than moving on.
    // An empty file gives an empty string, not nullopt.
    for (const auto& path : candidates) {
        if (!IsRegularFile(path)) continue;
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) {
            Log::Error("Could not read text resource \"" + std::string(name) + "\" from " + path.string() + ".");
            return std::nullopt;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
        if (!Utf8::IsValid(text)) {
            Log::Warning("Text resource \"" + std::string(name) + "\" (" + path.string() +
                         ") is not valid UTF-8; the bytes that are not were replaced.");
            text = Utf8::MakeValid(text);
        }
        return text;
    }
    Log::Error("Text resource \"" + std::string(name) + "\" not found in " + Directory().string() + ".");
    return std::nullopt;
}

}  // namespace engine
