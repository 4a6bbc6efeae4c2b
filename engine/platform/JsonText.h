#pragma once
// JsonText: parses the text of a data file, turning a syntax error into one line that names the file and the
// line and column of the fault.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The parsed document, or nothing with error set to "<fileLabel>: not valid JSON: <where and what>".
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view fileLabel, std::string& error);

}  // namespace engine
