#include "engine/platform/JsonText.h"

namespace engine {

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view fileLabel, std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers out of range (1e999) alike. nlohmann prefixes
        // "[json.exception.parse_error.101] "; the rest names line and column where it knows them.
        std::string what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = std::string(fileLabel) + ": not valid JSON: " + what;
        return std::nullopt;
    }
}

}  // namespace engine
