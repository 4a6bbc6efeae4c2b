// The distance fields the font atlas is baked from: byte for byte the fields stb_truetype draws, for every
// character the atlas holds, in each standard face and at other sizes, reaches and outline levels.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/GlyphDistanceField.h"

using namespace engine;

namespace {
// A file that cannot be opened gives an empty vector, which the tests take as the sign to skip.
std::vector<unsigned char> ReadFace(const std::string& file) {
    std::ifstream in("/usr/share/fonts/truetype/dejavu/" + file, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

// 95 printable ASCII codes, 96 from the upper half of Latin-1 and 12 symbols make 203 characters;
// the control codes 127 to 159 are left out.
std::vector<int> AtlasCharacters() {
    std::vector<int> cs;
    for (int c = 32; c < 127; ++c) cs.push_back(c);
    for (int c = 160; c < 256; ++c) cs.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2026, 0x20AC, 0x2190, 0x2193, 0x2212, 0x25B2, 0x25C0, 0x2605, 0x2713, 0x26A0})
        cs.push_back(c);
    return cs;
}
}  // namespace

// Draws each glyph twice, once with stb_truetype as the reference and once with
// DrawGlyphDistanceField, then compares the size, the offsets and every pixel.
TEST(GlyphDistanceFieldTest, SameBytesAsStbTrueType) {
    struct Case {
        const char* face;
        float pixelHeight;
        int padding;
        int onEdge;
        float distScale;
    };
    // A pixel's value is onEdge plus its distance inside the outline times distScale, clamped to a
    // byte. With 128 and 128/6 it falls to 0 exactly 6 pixels outside, the width of the padding.
    // With 40 and 4 it reaches 0 after 10 pixels, within the padding of 12. With 180 and 30 it is
    // still 90 at 3 pixels out, where the padding ends.
    const Case cases[] = {
        {"DejaVuSans.ttf", 48, 6, 128, 128.0f / 6},  // the atlas's own settings, each face
        {"DejaVuSans-Bold.ttf", 48, 6, 128, 128.0f / 6}, {"DejaVuSansMono.ttf", 48, 6, 128, 128.0f / 6},
        {"DejaVuSans.ttf", 17, 3, 180, 30.0f},      // small, outline level off centre
        {"DejaVuSans-Bold.ttf", 90, 12, 40, 4.0f},  // large, a long reach outside
    };
    for (const Case& c : cases) {
        const std::vector<unsigned char> ttf = ReadFace(c.face);
        if (ttf.empty()) GTEST_SKIP() << "DejaVu fonts not installed";
        stbtt_fontinfo info{};
        // stbtt_fontinfo points into the font bytes instead of copying them, so ttf must outlive
        // info.
        ASSERT_TRUE(stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)));
        const float scale = stbtt_ScaleForPixelHeight(&info, c.pixelHeight);
        // One field is reused for all glyphs of a face, so the checks also catch anything left
        // over from a larger glyph before it.
        GlyphField field;
        int drawn = 0;
        for (int ch : AtlasCharacters()) {
            const int glyph = stbtt_FindGlyphIndex(&info, ch);
            // Index 0 means the face has no such character.
            if (glyph == 0) continue;
            int w = 0, h = 0, xoff = 0, yoff = 0;
            unsigned char* expected = stbtt_GetGlyphSDF(&info, scale, glyph, c.padding, (unsigned char)c.onEdge,
                                                        c.distScale, &w, &h, &xoff, &yoff);
            const bool ok =
                DrawGlyphDistanceField(info, scale, glyph, c.padding, (uint8_t)c.onEdge, c.distScale, field);
            SCOPED_TRACE(std::string(c.face) + " at " + std::to_string(c.pixelHeight) + " px, U+" + std::to_string(ch));
            ASSERT_EQ(ok, expected != nullptr);
            if (!expected) continue;
            ++drawn;
            EXPECT_EQ(field.width, w);
            EXPECT_EQ(field.height, h);
            EXPECT_EQ(field.xoff, xoff);
            EXPECT_EQ(field.yoff, yoff);
            // Must be an ASSERT: the loop below indexes the pixels up to w * h.
            ASSERT_EQ(field.pixels.size(), static_cast<size_t>(w) * h);
            int differing = 0;
            for (int i = 0; i < w * h; ++i) differing += field.pixels[i] != expected[i];
            EXPECT_EQ(differing, 0);
            stbtt_FreeSDF(expected, nullptr);
        }
        // Guards against passing on almost nothing. The two spaces, 32 and 160, have no outline,
        // so at most 201 of the 203 can be drawn; the margin allows for characters a face lacks.
        EXPECT_GT(drawn, 180);
    }
}

TEST(GlyphDistanceFieldTest, NothingToDrawForASpaceOrAZeroScale) {
    const std::vector<unsigned char> ttf = ReadFace("DejaVuSans.ttf");
    if (ttf.empty()) GTEST_SKIP() << "DejaVu fonts not installed";
    stbtt_fontinfo info{};
    ASSERT_TRUE(stbtt_InitFont(&info, ttf.data(), 0));
    GlyphField field;
    EXPECT_FALSE(DrawGlyphDistanceField(info, stbtt_ScaleForPixelHeight(&info, 48), stbtt_FindGlyphIndex(&info, ' '), 6,
                                        128, 20, field));
    // A zero scale would shrink the outline to nothing, so even a visible letter must be refused.
    EXPECT_FALSE(DrawGlyphDistanceField(info, 0, stbtt_FindGlyphIndex(&info, 'A'), 6, 128, 20, field));
}
