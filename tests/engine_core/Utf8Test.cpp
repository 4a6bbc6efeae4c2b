// Text is made valid UTF-8 where it enters the game, counted and cut by characters, and printed to a terminal
// without its control characters.
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace {

using engine::Utf8;

TEST(Utf8, InvalidSequencesBecomeReplacementCharacters) {
    const std::string kBad = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"Priya Nandan", "Priya Nandan"},
        {"\xff\xfe", kBad + kBad},                        // bytes that never start a character
        {"Bad\xff", "Bad" + kBad},                        // a stray byte at the end
        {"\xc3\xa9t\xc3", "\xc3\xa9t" + kBad},            // a sequence cut off at the end
        {"\xc0\xaf", kBad + kBad},                        // an overlong "/"
        {"\xed\xa0\x80", kBad + kBad + kBad},             // a UTF-16 surrogate
        {"\xf4\x90\x80\x80", kBad + kBad + kBad + kBad},  // past U+10FFFF
        {"\xf0\x9f\x8f\x81 flag", "\xf0\x9f\x8f\x81 flag"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8::MakeValid(c.in), c.out) << c.in;
        EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out) << c.in;
        EXPECT_TRUE(Utf8::IsValid(Utf8::MakeValid(c.in)));
    }
}

TEST(Utf8, CountsAndCutsByCharacters) {
    const std::string e = "\xc3\xa9";  // é, two bytes
    std::string name;
    for (int i = 0; i < 21; ++i) name += e;
    EXPECT_EQ(Utf8::Length(name), 21u);
    EXPECT_EQ(Utf8::Prefix(name, 4), e + e + e + e);
    EXPECT_EQ(Utf8::Prefix("ab", 10), "ab");
    EXPECT_EQ(Utf8::Prefix("a\xf0\x9f\x8f\x81z", 2), "a\xf0\x9f\x8f\x81");
}

TEST(Utf8, TerminalTextShowsControlCharactersAsEscapes) {
    EXPECT_EQ(Utf8::ForTerminal("\x1b[2J\x1b]0;x\x07"
                                "Ana\n"),
              "\\x1b[2J\\x1b]0;x\\x07Ana\\x0a");
    EXPECT_EQ(Utf8::ForTerminal("Zo\xc3\xab \xc2\x9b"
                                "1m"),
              "Zo\xc3\xab \\xc2\\x9b"
              "1m");  // C1 CSI
    EXPECT_EQ(Utf8::ForTerminal("x\x7f"), "x\\x7f");
}

}  // namespace
