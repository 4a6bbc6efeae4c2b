// The player's name is made safe wherever it comes from: trimmed, without control or direction characters, at
// most 16 visible characters, never half a character.
#include <gtest/gtest.h>

#include "engine/core/Utf8.h"
#include "game/state/PlayerName.h"

namespace {

TEST(PlayerName, CleanKeepsWhatCanBeDrawnAndCutsAtSixteenCharacters) {
    const std::string e = "e\xcc\x81";  // e and a combining acute accent: one visible character
    struct Case {
        const char* what;
        std::string raw, clean;
    };
    const Case cases[] = {
        {"plain", "Priya Nandan", "Priya Nandan"},
        {"trimmed", "  \t Kim \n", "Kim"},
        {"line breaks and escapes", "Ki\nm\x1b[2J!", "Kim[2J!"},
        {"right-to-left marks",
         "\xe2\x80\x8f"
         "Dana\xe2\x80\xae"
         "x",
         "Danax"},
        {"format string", "%s%n%x", "%s%n%x"},
        {"combining marks do not count", e + e + e + "abcdefghijklm" + e, e + e + e + "abcdefghijklm"},
        {"not UTF-8", "Bad\xff\xfe", "Bad"},
        {"only invisible", "\xe2\x80\x8b\n\t", ""},
        {"accent with nothing before it",
         "\xcc\x81"
         "Ana",
         "Ana"},
        {"inner spaces kept, cut before a trailing one", "Sixteen letters! more", "Sixteen letters!"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlayerName::Clean(c.raw), c.clean) << c.what;
}

TEST(PlayerName, APasteOfThousandsOfCharactersKeepsSixteen) {
    std::string paste;
    for (int i = 0; i < 5000; ++i) paste += "\xc3\xa9";  // é, two bytes
    const std::string name = PlayerName::Clean(paste);
    EXPECT_EQ(engine::Utf8::Length(name), PlayerName::maxVisible);
    EXPECT_TRUE(engine::Utf8::IsValid(name));
}

}  // namespace
