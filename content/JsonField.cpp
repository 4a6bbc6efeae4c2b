/*
 * Reads values out of a parsed JSON document while keeping track of their path for error messages.
 * ParseText makes the document, a JsonField wraps its root, and Require, Optional and At step down
 * to further fields with a longer path. The reading methods check type and range before they
 * return a plain value. A JsonField holds references to the file name and the JSON value, so both
 * must outlive it and the fields taken from it.
 */
#include "content/JsonField.h"

#include <cmath>
#include <sstream>

#include "content/ContentError.h"

namespace content {

namespace {
// A stream writes 30 as "30", where std::to_string would give "30.000000".
std::string FormatNumber(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Three words come out as "a", "b" or "c" in quotes; a single word gets no separator and an empty
// list gives an empty text.
std::string JoinQuoted(std::span<const std::string_view> words) {
    std::string text;
    size_t k = 0;
    for (std::string_view w : words) {
        if (k > 0) text += (k + 1 == words.size()) ? " or " : ", ";
        text += "\"" + std::string(w) + "\"";
        ++k;
    }
    return text;
}
}  // namespace

JsonField::JsonField(const std::string& file, const nlohmann::json& value, std::string path)
    : file_(file), value_(value), path_(std::move(path)) {}

nlohmann::json JsonField::ParseText(const std::string& file, const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.what() reads "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ...".
        std::string what = e.what();
        size_t at = what.find("at line ");
        std::string where = "(top level)";
        std::string detail = what;
        if (at != std::string::npos) {
            size_t colon = what.find(": ", at);
            where = what.substr(at + 3, colon == std::string::npos ? std::string::npos : colon - at - 3);
            detail = colon == std::string::npos ? "" : what.substr(colon + 2);
        }
        throw ContentError(file, where, "valid JSON (" + detail + ")");
    } catch (const nlohmann::json::exception& e) {
        // A number too large for a double (1e999) and the like: no position, but still this file's fault.
        std::string what = e.what();
        // Cuts off the library's bracketed "[json.exception...] " tag.
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
        throw ContentError(file, "(top level)", "valid JSON (" + what + ")");
    }
}

std::string JsonField::Got() const {
    switch (value_.type()) {
        case nlohmann::json::value_t::null:
            return "got null";
        case nlohmann::json::value_t::boolean:
            return value_.get<bool>() ? "got true" : "got false";
        case nlohmann::json::value_t::string:
            return "got \"" + value_.get<std::string>() + "\"";
        case nlohmann::json::value_t::array:
            return "got a list";
        case nlohmann::json::value_t::object:
            return "got an object";
        // The integer, unsigned and floating kinds of number end here and are all shown through a
        // double.
        default:
            return "got " + FormatNumber(value_.get<double>());
    }
}

// Throws in every case, which is why the callers go on without a return and OneOf can end on it.
void JsonField::Fail(const std::string& expected) const {
    throw ContentError(file_, path_, expected);
}

void JsonField::ExpectObject() const {
    if (!value_.is_object()) Fail("an object, " + Got());
}

JsonField JsonField::Require(std::string_view key) const {
    ExpectObject();
    // The root has an empty path, so its members get no leading dot: "storeUrl" at the top,
    // "points[3].width" further down.
    std::string child = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    auto it = value_.find(key);
    if (it == value_.end()) throw ContentError(file_, child, "a value, but the field is missing");
    // The child refers to the value inside the same document; nothing is copied but the path.
    return JsonField(file_, *it, child);
}

std::optional<JsonField> JsonField::Optional(std::string_view key) const {
    ExpectObject();
    auto it = value_.find(key);
    // Only an absent key gives nothing. A key that is present with null still returns a field, and
    // reading it then fails on its type.
    if (it == value_.end()) return std::nullopt;
    return JsonField(file_, *it, path_.empty() ? std::string(key) : path_ + "." + std::string(key));
}

void JsonField::AllowOnly(std::initializer_list<std::string_view> keys) const {
    ExpectObject();
    // Stops at the first unknown key and names it with its full path, along with the accepted
    // names.
    for (auto it = value_.begin(); it != value_.end(); ++it) {
        bool known = false;
        for (std::string_view k : keys) known = known || it.key() == k;
        if (!known) {
            std::string child = path_.empty() ? it.key() : path_ + "." + it.key();
            throw ContentError(
                file_, child,
                "one of the known fields " + JoinQuoted({keys.begin(), keys.size()}) + ", got an unknown field");
        }
    }
}

// Checks the length, both limits included, and returns it for the caller's loop over At.
size_t JsonField::ArraySize(size_t minimum, size_t maximum) const {
    if (!value_.is_array()) Fail("a list, " + Got());
    size_t n = value_.size();
    if (n < minimum || n > maximum)
        Fail("a list of " + std::to_string(minimum) + " to " + std::to_string(maximum) + " entries, got " +
             std::to_string(n));
    return n;
}

JsonField JsonField::At(size_t index) const {
    // An index past the end throws the JSON library's own exception and not a ContentError, so
    // ArraySize should set the bound first.
    return JsonField(file_, value_.at(index), path_ + "[" + std::to_string(index) + "]");
}

double JsonField::Number(double minimum, double maximum) const {
    if (!value_.is_number())
        Fail("a number from " + FormatNumber(minimum) + " to " + FormatNumber(maximum) + ", " + Got());
    double v = value_.get<double>();
    // The test for a finite value is needed as well, because NaN would slip through both
    // comparisons.
    if (!std::isfinite(v) || v < minimum || v > maximum)
        Fail("a number from " + FormatNumber(minimum) + " to " + FormatNumber(maximum) + ", " + Got());
    return v;
}

int JsonField::Integer(int minimum, int maximum) const {
    const std::string range = "a whole number from " + std::to_string(minimum) + " to " + std::to_string(maximum);
    // The number must be written as an integer: 5.0 is parsed as a floating value and refused.
    if (!value_.is_number_integer() && !value_.is_number_unsigned()) Fail(range + ", " + Got());
    // Read as a wider type first, so 3000000000 fails the range check instead of being changed by
    // the cast to int.
    auto v = value_.get<long long>();
    if (v < minimum || v > maximum) Fail(range + ", " + Got());
    return static_cast<int>(v);
}

bool JsonField::Bool() const {
    if (!value_.is_boolean()) Fail("true or false, " + Got());
    return value_.get<bool>();
}

std::string JsonField::String() const {
    if (!value_.is_string()) Fail("a text, " + Got());
    return value_.get<std::string>();
}

int JsonField::OneOf(std::initializer_list<std::string_view> words) const {
    // The span only borrows the list, which lives until the call is over.
    return OneOf(std::span<const std::string_view>(words.begin(), words.size()));
}

int JsonField::OneOf(std::span<const std::string_view> words) const {
    const std::string expected = "one of " + JoinQuoted(words);
    if (!value_.is_string()) Fail(expected + ", " + Got());
    const std::string& text = value_.get_ref<const std::string&>();
    int k = 0;
    for (std::string_view w : words) {
        // Compares exactly, including upper and lower case. The result is a position, so the order
        // of the words matters to the caller.
        if (text == w) return k;
        ++k;
    }
    Fail(expected + ", " + Got());
}

}  // namespace content
