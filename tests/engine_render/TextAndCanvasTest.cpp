// Fonts, 3D text layout and the 2D canvas's batching — what the UI and the racer labels build on.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"

using namespace engine;

TEST(FontTest, DefaultFontsMeasureTextAndFallBackForMissingCharacters) {
    auto font = Font::Default();
    ASSERT_TRUE(font->HasGlyph('A'));
    EXPECT_GT(font->MeasureWidth("WWW", 20), font->MeasureWidth("iii", 20));
    EXPECT_FLOAT_EQ(font->MeasureWidth("Pos 2/6", 40), 2 * font->MeasureWidth("Pos 2/6", 20));
    const Vector2 twoLines = font->MeasureText("Lap 1/3\nLap 10/10", 10);
    EXPECT_FLOAT_EQ(twoLines.x, font->MeasureWidth("Lap 10/10", 10));
    EXPECT_FLOAT_EQ(twoLines.y, 2 * font->lineHeight() * 10);
    EXPECT_TRUE(font->HasGlyph(U'€'));
    EXPECT_TRUE(font->HasGlyph(U'✓'));
    // A character the atlas lacks draws as '?'.
    EXPECT_EQ(font->GetGlyph(U'\U0001F697').codepoint, U'?');
    // Monospace digits line up: the lap-time column.
    auto mono = Font::DefaultMono();
    EXPECT_FLOAT_EQ(mono->MeasureWidth("1:11.111", 16), mono->MeasureWidth("0:58.042", 16));

    LogCapture log;
    EXPECT_EQ(Font::Load("/nonexistent/Racing.ttf"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Font: cannot read \"/nonexistent/Racing.ttf\""));
}

TEST(FontTest, KerningPairsAreReadFromTheFaceWhenFirstAsked) {
    // A fresh face each time, so the pairs are read by this call and not by an earlier test's.
    const auto kerning = [](char32_t a, char32_t b) {
        return Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")->Kerning(a, b);
    };
    EXPECT_LT(kerning('A', 'V'), 0);  // the pair pulls together
    EXPECT_LT(kerning('T', 'o'), 0);
    EXPECT_EQ(kerning('o', 'o'), 0);
    EXPECT_EQ(kerning(U'é', 'V'), 0);  // outside printable ASCII: none kept
    // Measuring uses the same pairs.
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_FLOAT_EQ(font->MeasureWidth("AV", 1),
                    font->GetGlyph('A').advance + font->GetGlyph('V').advance + font->Kerning('A', 'V'));
}

TEST(TextureTest, APaintedImageIsPaintedOnItsFirstUseOnly) {
    int paints = 0;
    auto t = Texture::Painted(4, 2, [&paints](std::span<uint8_t> pixels) {
        ++paints;
        EXPECT_EQ(pixels.size(), 4u * 2 * 4);
        pixels[0] = 10;  // (0, 0) red
    });
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(paints, 0);  // knowing its size paints nothing
    EXPECT_EQ(t->pixels()[0], 10);
    EXPECT_EQ(t->pixels()[1], 255);  // what the painter leaves stays opaque white
    EXPECT_EQ(paints, 1);
    t->SetPixel(1, 0, Color::Black());
    EXPECT_EQ(t->GetPixel(1, 0), Color::Black());
    const Texture copy(*t);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(copy.pixels()[0], 10);
    EXPECT_EQ(copy.GetPixel(1, 0), Color::Black());

    // Each use paints first: a write, a read or a copy of one not yet painted.
    for (int use = 0; use < 3; ++use) {
        int painted = 0;
        auto fresh = Texture::Painted(2, 2, [&painted](std::span<uint8_t> pixels) {
            ++painted;
            pixels[3] = 7;  // (0, 0) alpha
        });
        if (use == 0) {
            fresh->SetPixel(1, 1, Color::Black());
        } else if (use == 1) {
            EXPECT_NEAR(fresh->GetPixel(0, 0).a, 7 / 255.0f, 1e-6f);
        } else {
            EXPECT_EQ(Texture(*fresh).pixels()[3], 7);
        }
        EXPECT_EQ(painted, 1) << use;
        EXPECT_EQ(fresh->pixels()[3], 7) << use;
    }
}

TEST(FontTest, Utf8IsDecodedAndBrokenBytesReadAsReplacement) {
    struct Case {
        const char* text;
        std::u32string expected;
    };
    const Case cases[] = {
        {"Lap", U"Lap"},
        {"Caf\xc3\xa9", U"Caf\u00e9"},
        {"\xe2\x82\xac"
         "5",
         U"\u20ac5"},
        {"\xf0\x9f\x8f\x81", U"\U0001F3C1"},
        {"a\xffz", U"a\uFFFDz"},  // stray byte
        {"\xe2\x82", U"\uFFFD"},  // cut short
    };
    for (const Case& c : cases) {
        std::string_view s(c.text);
        std::u32string got;
        for (size_t i = 0; i < s.size();) got.push_back(Font::NextCodepoint(s, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(TextMeshTest, AnchorPlacesTheBlockAndTheSameTextCostsNothing) {
    Engine engine;
    auto& t = CreateObject("label").AddComponent<TextMesh>();
    t.SetText("Racer 3");
    t.size = 0.5f;
    // Glyph quads carry a margin for the distance field beyond the letters' outlines.
    const float margin = 0.14f * t.size;
    const Bounds centred = t.mesh().bounds();
    EXPECT_NEAR(centred.center.x, 0.0f, margin);
    const Vector2 block = t.textSize();
    EXPECT_NEAR(block.x, Font::Default()->MeasureWidth("Racer 3", 0.5f), 1e-5f);

    t.anchor = TextAnchor::UpperLeft;
    const Bounds upperLeft = t.mesh().bounds();
    EXPECT_NEAR(upperLeft.min().x, 0.0f, margin);
    EXPECT_NEAR(upperLeft.max().y, 0.0f, margin);
    t.anchor = TextAnchor::LowerRight;
    EXPECT_NEAR(t.mesh().bounds().max().x, 0.0f, margin);
    EXPECT_NEAR(t.mesh().bounds().min().y, 0.0f, margin);

    const uint32_t version = t.mesh().version();
    t.SetText("Racer 3");
    EXPECT_EQ(t.mesh().version(), version);
    t.SetText("");
    EXPECT_EQ(t.mesh().vertexCount(), 0);
}

TEST(Canvas2DTest, CallsShareBatchesUntilTextureClipOrOrderChanges) {
    Canvas2D canvas;
    auto sprite = Texture::Solid(Color::Red());
    canvas.FillRect(Rect(0, 0, 10, 10), Color::White());
    canvas.FillRoundedRect(Rect(20, 0, 40, 20), 6, Color::Black());
    canvas.DrawLine({0, 0}, {100, 100}, 2, Color::Green());
    ASSERT_EQ(canvas.batches().size(), 1u);  // plain colour throughout
    canvas.DrawImage(Rect(0, 0, 32, 32), sprite);
    canvas.DrawImage(Rect(40, 0, 32, 32), sprite);
    EXPECT_EQ(canvas.batches().size(), 2u);
    canvas.PushClipRect(Rect(0, 0, 50, 50));
    canvas.PushClipRect(Rect(25, 25, 100, 100));
    canvas.DrawImage(Rect(0, 0, 32, 32), sprite);
    EXPECT_EQ(canvas.batches().back().clip, Rect(25, 25, 25, 25));  // clips intersect
    canvas.PopClipRect();
    canvas.PopClipRect();
    canvas.PopClipRect();  // one too many: ignored
    canvas.SetSortOrder(-5);
    const float width = canvas.DrawText(*Font::Default(), "GO!", {600, 300}, 64, Color::Green());
    EXPECT_NEAR(width, Font::Default()->MeasureWidth("GO!", 64), 1e-3f);
    EXPECT_EQ(canvas.batches().back().kind, CanvasBatchKind::Text);
    canvas.FillRect(Rect(0, 0, 5, 5), Color::Clear());  // invisible: nothing added
    EXPECT_EQ(canvas.batches().size(), 4u);

    // Draw order: the text (order -5) first, the rest in call order.
    const std::vector<uint32_t> order = canvas.SortedBatches();
    EXPECT_EQ(order, (std::vector<uint32_t>{3, 0, 1, 2}));
    canvas.Clear();
    EXPECT_TRUE(canvas.batches().empty());
    EXPECT_EQ(canvas.sortOrder(), 0);
}
