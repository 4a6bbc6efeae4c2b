#pragma once
// ContentError: a data file the game cannot use. The message names the file, the field and what was expected,
// on one line, e.g.
//   tracks/harbour.json: points[3].width: expected a number from 6 to 30, got 45
#include <stdexcept>
#include <string>

namespace content {

class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string field, std::string expected);

    const std::string& file() const { return file_; }
    const std::string& field() const { return field_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_;
    std::string field_;
    std::string expected_;
};

}  // namespace content
