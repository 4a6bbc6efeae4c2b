#pragma once
// Font: a TrueType face baked into a signed-distance atlas, so text stays sharp at any size — for the 3D
// text meshes and the 2D canvas alike. Loading reads the metrics and lays out the atlas; the distance fields
// themselves are drawn on the first call to atlas(), and the kerning pairs read on the first Kerning(), so a run
// that draws and measures no text (headless) never pays for them.
// Metrics are in ems: a size of 1 is the height from the lowest descender to the highest ascender, and text drawn at
// size s pixels (or metres) scales every metric by s.
//
// Baked characters: printable ASCII, Latin-1, and the symbols the game's screens use (– — ' ' " " • … € × ÷
// − ← ↑ → ↓ ▲ ▼ ◀ ▶ ★ ✓ ✕ ⚠, where the face has them). Others draw as '?'.
#include <array>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MathTypes.h"
#include "engine/render/Texture.h"

namespace engine {

struct Glyph {
    char32_t codepoint = 0;
    // How far the pen moves, in ems.
    float advance = 0;
    // The glyph's quad relative to the pen on the baseline (y up), in ems; empty for a space.
    Vector2 planeMin{0, 0}, planeMax{0, 0};
    // Where it is in the atlas.
    Vector2 uvMin{0, 0}, uvMax{0, 0};
    bool visible() const { return planeMax.x > planeMin.x; }
};

class Font {
public:
    // Bakes a .ttf file. A missing or unreadable file logs one error and gives nullptr.
    static std::shared_ptr<Font> Load(const std::filesystem::path& ttfPath);
    // DejaVu Sans (regular, bold, mono), baked once per process. When the font files are missing an error is
    // logged once and a font without glyphs is returned, so text calls still work (they draw nothing).
    static std::shared_ptr<Font> Default();
    static std::shared_ptr<Font> DefaultBold();
    static std::shared_ptr<Font> DefaultMono();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline: negative
    float lineHeight() const { return lineHeight_; }

    // The glyph of a character, or of '?' when the font lacks it.
    const Glyph& GetGlyph(char32_t c) const;
    bool HasGlyph(char32_t c) const;
    // Extra pen movement between two characters, in ems (printable ASCII pairs only).
    float Kerning(char32_t left, char32_t right) const;
    // The width of the longest line of utf8 text at size, and the height of all its lines.
    Vector2 MeasureText(std::string_view utf8, float size) const;
    float MeasureWidth(std::string_view utf8, float size) const { return MeasureText(utf8, size).x; }

    // Single-channel distance field: 0.5 on the outline, more inside. Baked on the first call, or read from the
    // atlas cache when it holds this face baked the same way.
    const std::shared_ptr<Texture>& atlas() const;
    // Whether the atlas was read from the cache rather than baked (makes it ready first).
    bool atlasFromCache() const;

    // The folder where baked atlases are kept between runs, one file per face, keyed by a hash of the font file
    // and of how it is baked; a file that does not match or is damaged is baked again and rewritten. Empty (the
    // default) keeps none. Set it before the first atlas is baked.
    static void SetCacheDirectory(std::filesystem::path dir);

    // Reads one character from UTF-8 at i and moves i past it; malformed bytes read as U+FFFD.
    static char32_t NextCodepoint(std::string_view utf8, size_t& i);

private:
    Font() = default;
    static std::shared_ptr<Font> Bake(std::string name, std::vector<unsigned char> ttf);
    static std::shared_ptr<Font> Empty();
    void BakeAtlas() const;
    // The printable-ASCII kerning pairs, read from the face on first use.
    const std::vector<float>& AsciiKerning() const;

    // The face and where each glyph goes in the atlas, kept until the atlas is baked.
    struct Source;

    std::string name_;
    float ascent_ = 0.8f;
    float descent_ = -0.2f;
    float lineHeight_ = 1.15f;
    std::vector<Glyph> glyphs_;  // sorted by codepoint
    Glyph fallback_;
    mutable std::vector<float> asciiKerning_;  // 95 × 95; empty for a font without a face
    mutable std::once_flag kerned_;
    mutable std::unique_ptr<Source> source_;
    mutable std::once_flag baked_;
    mutable std::shared_ptr<Texture> atlas_;
    mutable bool atlasFromCache_ = false;
};

}  // namespace engine
