// Number formats, and text laid out in its rectangle: wrapping, line breaks, best fit and cut-off lines.
#include <string>

#include "UiTestScene.h"
#include "engine/core/Utf8.h"
#include "engine/ui/TextFormat.h"

using namespace engine;
using uitest::UiScene;

// Checks how numbers become label text and how text is fitted into a rectangle. The number tests
// compare exact strings. The layout tests change a label's text, size or overflow mode and read
// the lines back straight away, without running a frame. Widths are measured with the label's own
// font, so the expectations don't rest on fixed glyph sizes.
TEST(TextFormat, WritesNumbersAsTheLabelsShowThem) {
    const struct {
        double value;
        // Halves round away from zero, so -1234.5 gives -1,235. A value that rounds to zero loses
        // its minus sign, and 1e30 is held at the largest signed 64-bit integer.
        const char* n0;
    } n0[] = {{0, "0"},
              {999, "999"},
              {1000, "1,000"},
              {1234567.5, "1,234,568"},
              {-1234.5, "-1,235"},
              {-0.4, "0"},
              {12345.49, "12,345"},
              {1e30, "9,223,372,036,854,775,807"}};
    for (const auto& c : n0) EXPECT_EQ(TextFormat::N0(c.value), c.n0) << c.value;

    const struct {
        double value;
        int decimals;
        // The same rounding at a chosen number of decimals: 0.125 gives 0.13, -0.004 gives 0.00
        // without a sign, and trailing zeros are kept.
        const char* text;
    } fixed[] = {{3.456, 2, "3.46"},  {0.125, 2, "0.13"}, {2, 2, "2.00"},      {-1.5, 0, "-2"},
                 {-0.004, 2, "0.00"}, {10.05, 1, "10.1"}, {7.0001, 3, "7.000"}};
    for (const auto& c : fixed) EXPECT_EQ(TextFormat::Fixed(c.value, c.decimals), c.text) << c.value;

    std::string s = "Pos ";
    // Appending keeps what the string already holds, which lets a label be built piece by piece in
    // one buffer.
    TextFormat::AppendInt(s, 2);
    s += '/';
    TextFormat::AppendInt(s, 6);
    EXPECT_EQ(s, "Pos 2/6");
}

namespace {
// The scene owns the label; the reference is good only while the scene lives.
Text& Label(UiScene& s, Vector2 size, std::string_view text, float fontSize = 24) {
    Text& t = UiFactory::CreateText("Label", s.root(), text, fontSize, Color::White(), TextAnchor::UpperLeft);
    t.rectTransform()->sizeDelta = size;
    return t;
}

// The lines put back together, with the spaces the breaks took.
std::string Rejoin(const Text& t, const char* glue) {
    std::string out;
    for (int i = 0; i < t.lineCount(); ++i) {
        if (i) out += glue;
        out += t.line(i);
    }
    return out;
}
}  // namespace

// Checks that wrapping loses nothing: each line fits the width, and the lines joined again give
// the original text.
TEST(Text, WrapsAtSpacesAndBreaksWordsWiderThanTheLine) {
    UiScene s;
    const std::string sentence = "The quick brown fox jumps over the lazy dog";
    Text& t = Label(s, {200, 400}, sentence);
    EXPECT_GT(t.lineCount(), 2);
    for (int i = 0; i < t.lineCount(); ++i) {
        EXPECT_LE(t.usedFont().MeasureWidth(t.line(i), 24), 200.0f + 1e-3f) << t.line(i);
        EXPECT_NE(t.line(i).front(), ' ');
    }
    // A wrap swallows the space it breaks at, so a space is the glue here; a word split in the
    // middle loses nothing and is joined with none.
    EXPECT_EQ(Rejoin(t, " "), sentence);

    const std::string word = "Supercalifragilisticexpialidocious";
    t.SetText(word);
    t.rectTransform()->sizeDelta = {100, 400};
    EXPECT_GT(t.lineCount(), 3);
    for (int i = 0; i < t.lineCount(); ++i) EXPECT_LE(t.usedFont().MeasureWidth(t.line(i), 24), 100.0f + 1e-3f);
    EXPECT_EQ(Rejoin(t, ""), word);

    t.SetText("Final Lap!\nNew best time!");
    // With Overflow the width of 40 is ignored, and only the newline in the text breaks it.
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    t.rectTransform()->sizeDelta = {40, 400};
    ASSERT_EQ(t.lineCount(), 2);
    EXPECT_EQ(t.line(1), "New best time!");
}

// A name of any length stays inside its box: cut at whole characters with "…" at the edge.
TEST(Text, EllipsisCutsALongNameAtTheEdge) {
    UiScene s;
    std::string name;
    for (int i = 0; i < 5000; ++i) name += i % 2 ? "\xc3\xa9" : "W";  // 5,000 characters, é two bytes each
    Text& t = Label(s, {160, 40}, name);
    t.horizontalOverflow = HorizontalWrapMode::Ellipsis;
    ASSERT_EQ(t.lineCount(), 1);
    const std::string_view kept = t.line(0);
    // The limit is in bytes and far below the name's 7,500, so the cut really happened.
    EXPECT_LT(kept.size(), 40u);
    EXPECT_TRUE(engine::Utf8::IsValid(kept));  // never half a character
    EXPECT_LE(t.textSize().x, 160.0f + 1e-3f);
    // The cut may fall short of the edge by at most two W widths, so it doesn't drop more than it
    // must.
    EXPECT_GE(t.textSize().x, 160.0f - 2 * t.usedFont().MeasureWidth("W", 24));

    t.SetText("Kim");  // a short name is drawn whole
    EXPECT_EQ(t.line(0), "Kim");
}

TEST(Text, BestFitTakesTheLargestSizeThatFitsAndTruncateDropsLines) {
    UiScene s;
    Text& t = Label(s, {300, 40}, "Grand Prix Champion");
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 10;
    t.resizeTextMaxSize = 60;
    const float size = t.renderedFontSize();
    // Strictly between the limits, so the size was fitted to the box and not just clamped.
    ASSERT_GT(size, 10.0f);
    ASSERT_LT(size, 60.0f);
    EXPECT_EQ(t.lineCount(), 1);
    const Font& f = t.usedFont();
    EXPECT_LE(f.MeasureWidth(t.text(), size), 300.0f);
    EXPECT_LE(f.lineHeight() * size, 40.0f);
    // One size up would not fit on one line in 40 units, nor in two.
    EXPECT_TRUE(f.MeasureWidth(t.text(), size + 1) > 300.0f || f.lineHeight() * (size + 1) > 40.0f);

    // Nothing fits: the smallest size, and a truncating label shows only whole lines.
    t.resizeTextMinSize = 30;
    t.rectTransform()->sizeDelta = {60, 80};
    EXPECT_EQ(t.renderedFontSize(), 30.0f);
    // Best fit goes off so that fontSize decides again and the line count depends on truncation
    // alone.
    t.resizeTextForBestFit = false;
    t.fontSize = 20;
    t.verticalOverflow = VerticalWrapMode::Truncate;
    // The cast rounds down, so a line that would fit only in part isn't counted.
    const int fitting = static_cast<int>(80 / (f.lineHeight() * 20));
    EXPECT_EQ(t.lineCount(), fitting);
}

TEST(Text, EndOfTextFollowsTheAlignment) {
    UiScene s;
    Text& t = Label(s, {400, 100}, "");
    const Rect r = t.rectTransform()->rect();
    // Empty text still has an end: the left edge, where the first character would go.
    EXPECT_FLOAT_EQ(t.endOfText().x, r.xMin());
    t.SetText("Lap 1/3");
    t.alignment = TextAnchor::MiddleCenter;
    const float w = t.usedFont().MeasureWidth("Lap 1/3", 24);
    // A centred line reaches half its width to each side of the middle.
    EXPECT_NEAR(t.endOfText().x, r.center().x + w * 0.5f, 1e-3f);
    t.alignment = TextAnchor::LowerRight;
    EXPECT_NEAR(t.endOfText().x, r.xMax(), 1e-3f);
    // Y grows upwards, so text aligned to the bottom ends below the centre with a smaller y.
    EXPECT_LT(t.endOfText().y, r.center().y);
}
