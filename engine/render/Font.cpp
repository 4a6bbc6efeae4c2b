#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/GlyphDistanceField.h"

namespace engine {
namespace {
constexpr int kBakeSize = 48;  // atlas pixels per em
constexpr int kPadding = 6;    // distance field reach around each glyph, pixels
constexpr int kAtlasSize = 1024;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

std::vector<char32_t> BakedCharacters() {
    std::vector<char32_t> cs;
    for (char32_t c = 32; c < 127; ++c) cs.push_back(c);
    for (char32_t c = 160; c < 256; ++c) cs.push_back(c);
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190, 0x2191, 0x2192,
                       0x2193, 0x2212, 0x25B2, 0x25BC, 0x25B6, 0x25C0, 0x2605, 0x2713, 0x2715, 0x26A0, 0xFFFD})
        cs.push_back(c);
    std::sort(cs.begin(), cs.end());
    return cs;
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

char32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    return Utf8::NextCodepoint(s, i);
}

namespace {
// A glyph whose distance field is still to be drawn at (penX, penY) from the atlas's top-left.
struct PendingGlyph {
    int index = 0;
    int penX = 0, penY = 0;
};
}  // namespace

struct Font::Source {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 0;
    std::vector<PendingGlyph> pending;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Bake(std::string name, std::vector<unsigned char> ttf) {
    auto source = std::make_unique<Source>();
    source->ttf = std::move(ttf);
    stbtt_fontinfo& info = source->info;
    const std::vector<unsigned char>& data = source->ttf;
    if (data.empty() || !stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
        return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->name_ = std::move(name);
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    source->scale = scale;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    const float em = scale / kBakeSize;  // font units → ems
    font->ascent_ = asc * em;
    font->descent_ = desc * em;
    font->lineHeight_ = (asc - desc + gap) * em;

    // Lays every glyph's padded box out in rows; the same box the distance field fills when it is baked.
    int penX = 1, penY = 1, rowHeight = 0;
    for (char32_t c : BakedCharacters()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        if (index == 0 && c != ' ') continue;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
        Glyph g;
        g.codepoint = c;
        g.advance = advance * em;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
        if (x0 != x1 && y0 != y1) {
            const int w = x1 - x0 + 2 * kPadding, h = y1 - y0 + 2 * kPadding;
            const int xoff = x0 - kPadding, yoff = y0 - kPadding;
            if (penX + w + 1 > kAtlasSize) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kAtlasSize) break;  // atlas full: the remaining symbols draw as '?'
            g.planeMin = Vector2(float(xoff) / kBakeSize, float(-(yoff + h)) / kBakeSize);
            g.planeMax = Vector2(float(xoff + w) / kBakeSize, float(-yoff) / kBakeSize);
            g.uvMin = Vector2(float(penX) / kAtlasSize, float(kAtlasSize - (penY + h)) / kAtlasSize);
            g.uvMax = Vector2(float(penX + w) / kAtlasSize, float(kAtlasSize - penY) / kAtlasSize);
            source->pending.push_back({index, penX, penY});
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        font->glyphs_.push_back(g);
    }
    font->fallback_ = font->GetGlyph('?');

    font->asciiKerning_.assign(95 * 95, 0.0f);
    for (int a = 0; a < 95; ++a)
        for (int b = 0; b < 95; ++b)
            font->asciiKerning_[a * 95 + b] = stbtt_GetCodepointKernAdvance(&info, a + 32, b + 32) * em;
    font->source_ = std::move(source);
    return font;
}

const std::shared_ptr<Texture>& Font::atlas() const {
    std::call_once(baked_, [this] { BakeAtlas(); });
    return atlas_;
}

void Font::BakeAtlas() const {
    if (!source_) {  // a font without a face
        atlas_ = std::make_shared<Texture>(1, 1, TextureFormat::R8);
        return;
    }
    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::R8);
    std::span<uint8_t> atlas = atlas_->mutablePixels();
    std::fill(atlas.begin(), atlas.end(), 0);
    const Source& source = *source_;
    GlyphField field;
    for (const PendingGlyph& p : source.pending) {
        if (!DrawGlyphDistanceField(source.info, source.scale, p.index, kPadding, 128, 128.0f / kPadding, field))
            continue;
        // The field's rows run top-down; the atlas runs bottom-up like every texture.
        for (int row = 0; row < field.height; ++row)
            std::memcpy(&atlas[static_cast<size_t>(kAtlasSize - 1 - (p.penY + row)) * kAtlasSize + p.penX],
                        field.pixels.data() + static_cast<size_t>(row) * field.width, field.width);
    }
    atlas_->mipmaps = false;
    atlas_->wrapMode = TextureWrapMode::Clamp;
    atlas_->Apply();
    source_.reset();  // the face is not needed once its glyphs are drawn
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& path) {
    std::vector<unsigned char> bytes = ReadFile(path);
    if (bytes.empty()) {
        Log::Error("Font: cannot read \"" + path.string() + "\"");
        return nullptr;
    }
    auto font = Bake(path.stem().string(), std::move(bytes));
    if (!font) Log::Error("Font: \"" + path.string() + "\" is not a TrueType font");
    return font;
}

std::shared_ptr<Font> Font::Empty() {
    std::shared_ptr<Font> font(new Font());
    font->name_ = "None";
    font->fallback_.advance = 0.5f;
    return font;
}

namespace {
std::shared_ptr<Font> LoadSystemFont(const char* file) {
    auto font = Font::Load(std::filesystem::path(kFontDir) / file);
    return font;
}
}  // namespace

std::shared_ptr<Font> Font::Default() {
    static const std::shared_ptr<Font> f = [] {
        auto font = LoadSystemFont("DejaVuSans.ttf");
        return font ? font : Empty();
    }();
    return f;
}

std::shared_ptr<Font> Font::DefaultBold() {
    static const std::shared_ptr<Font> f = [] {
        auto font = LoadSystemFont("DejaVuSans-Bold.ttf");
        return font ? font : Default();
    }();
    return f;
}

std::shared_ptr<Font> Font::DefaultMono() {
    static const std::shared_ptr<Font> f = [] {
        auto font = LoadSystemFont("DejaVuSansMono.ttf");
        return font ? font : Default();
    }();
    return f;
}

const Glyph& Font::GetGlyph(char32_t c) const {
    auto it =
        std::lower_bound(glyphs_.begin(), glyphs_.end(), c, [](const Glyph& g, char32_t v) { return g.codepoint < v; });
    return it != glyphs_.end() && it->codepoint == c ? *it : fallback_;
}

bool Font::HasGlyph(char32_t c) const {
    auto it =
        std::lower_bound(glyphs_.begin(), glyphs_.end(), c, [](const Glyph& g, char32_t v) { return g.codepoint < v; });
    return it != glyphs_.end() && it->codepoint == c;
}

float Font::Kerning(char32_t left, char32_t right) const {
    if (asciiKerning_.empty() || left < 32 || left > 126 || right < 32 || right > 126) return 0;
    return asciiKerning_[(left - 32) * 95 + (right - 32)];
}

Vector2 Font::MeasureText(std::string_view utf8, float size) const {
    float widest = 0, line = 0;
    int lines = utf8.empty() ? 0 : 1;
    char32_t prev = 0;
    for (size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodepoint(utf8, i);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            prev = 0;
            ++lines;
            continue;
        }
        line += GetGlyph(c).advance + Kerning(prev, c);
        prev = c;
    }
    widest = std::max(widest, line);
    return Vector2(widest * size, lines * lineHeight_ * size);
}

}  // namespace engine
