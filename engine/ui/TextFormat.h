#pragma once
// TextFormat: numbers written the way the game's labels show them, appended to a string the caller keeps, so a
// label rebuilt every frame reuses its memory.
//   AppendN0(s, 1234567.5)   → "1,234,568"   thousands separators, no decimals, halves away from zero
//   AppendFixed(s, 3.456, 2) → "3.46"        a fixed number of decimals, halves away from zero
//   AppendInt(s, -42)        → "-42"
#include <cstdint>
#include <string>

namespace engine {

class TextFormat {
public:
    static void AppendInt(std::string& out, int64_t value);
    static void AppendN0(std::string& out, double value);
    static void AppendFixed(std::string& out, double value, int decimals);

    // Allocating shorthands for one-off texts.
    static std::string N0(double value);
    static std::string Fixed(double value, int decimals);
};

}  // namespace engine
