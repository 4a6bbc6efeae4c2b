#pragma once
// Utf8: text from files, the save store and the keyboard checked once, where it enters the game, so everything
// after (drawing, reports, log lines) can count on valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class Utf8 {
public:
    // The text with every invalid sequence (stray continuation bytes, overlong forms, surrogates, code points
    // past U+10FFFF, cut-off sequences) replaced by U+FFFD.
    static std::string MakeValid(std::string_view text);
    static bool IsValid(std::string_view text);
    // Code points in valid text (each invalid byte counts as one).
    static std::size_t Length(std::string_view text);
    // The first maxCodePoints code points of valid text, never cutting a sequence in two.
    static std::string_view Prefix(std::string_view text, std::size_t maxCodePoints);
    // The code point at text[at], moving at past it; a byte that starts no sequence, or a sequence cut short,
    // reads as U+FFFD (the text is read on, never past its end).
    static char32_t NextCodepoint(std::string_view text, std::size_t& at);
    // For a terminal: control characters (escape sequences, line breaks, tabs, DEL, C1) written as \xNN, so a
    // name cannot move the cursor, recolour or clear the screen.
    static std::string ForTerminal(std::string_view text);

private:
    // Length of the valid sequence starting at text[at], or 0 when the bytes there are not one.
    static std::size_t SequenceLength(std::string_view text, std::size_t at);
};

}  // namespace engine
