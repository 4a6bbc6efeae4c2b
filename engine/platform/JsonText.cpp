#include "engine/platform/JsonText.h"

namespace engine {

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view fileLabel, std::string& error) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // nlohmann prefixes "[json.exception.parse_error.101] "; the rest already names line and column.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        error = std::string(fileLabel) + ": not valid JSON: " + what;
        return std::nullopt;
    }
}

}  // namespace engine
