#pragma once
// JsonField: one value of a data file together with where it sits ("points[3].width"), so that every reading
// step can fail with a ContentError that names the file, the field and what was expected.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace content {

class JsonField {
public:
    JsonField(const std::string& file, const nlohmann::json& value, std::string path);

    // Parses a whole file's text; syntax errors name the line and column.
    static nlohmann::json ParseText(const std::string& file, const std::string& text);

    const std::string& path() const { return path_; }
    const nlohmann::json& value() const { return value_; }

    // Members of an object. Require fails when the key is absent; Optional gives nothing then.
    JsonField Require(std::string_view key) const;
    std::optional<JsonField> Optional(std::string_view key) const;
    // Fails on any key not listed: a misspelt field is an error, not a silently used default.
    void AllowOnly(std::initializer_list<std::string_view> keys) const;
    void ExpectObject() const;

    // Elements of an array.
    size_t ArraySize(size_t minimum, size_t maximum) const;
    JsonField At(size_t index) const;

    double Number(double minimum, double maximum) const;
    int Integer(int minimum, int maximum) const;
    bool Bool() const;
    std::string String() const;
    // A text that must be one of the given words; returns its index in the list.
    int OneOf(std::initializer_list<std::string_view> words) const;
    int OneOf(std::span<const std::string_view> words) const;

    [[noreturn]] void Fail(const std::string& expected) const;

private:
    // "got 45", "got a text", ... for the error messages.
    std::string Got() const;

    const std::string& file_;
    const nlohmann::json& value_;
    std::string path_;
};

}  // namespace content
