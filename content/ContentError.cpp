/*
 * Composes the one-line message of a data file error and keeps its three parts for callers that
 * want them separately.
 */
#include "content/ContentError.h"

namespace content {

namespace {
std::string Compose(const std::string& file, const std::string& field, const std::string& expected) {
    std::string text = file;
    // An empty field, used when the file as a whole is at fault, leaves out its part of the line:
    // "game.json: expected a readable file".
    if (!field.empty()) text += ": " + field;
    return text + ": expected " + expected;
}
}  // namespace

// The base class is initialised first, so Compose reads the three strings before they are moved
// into the members.
ContentError::ContentError(std::string file, std::string field, std::string expected)
    : std::runtime_error(Compose(file, field, expected)),
      file_(std::move(file)),
      field_(std::move(field)),
      expected_(std::move(expected)) {}

}  // namespace content
