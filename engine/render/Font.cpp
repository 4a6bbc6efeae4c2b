/*
 * Turns a TrueType face into glyph metrics and a distance-field atlas, and measures text with
 * them. Load reads the bytes and Bake computes the metrics and the place of every glyph, leaving
 * the pixels as a pending list in Source. The first atlas() call fills the texture, from a cache
 * file if one matches or else by drawing each pending glyph, and then releases the face. Kerning
 * needs the face too, so BakeAtlas reads it before that release. The cache folder is shared by all
 * fonts and guarded by a mutex.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>
#include <thread>

#include "engine/core/Fnv1a.h"
#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/GlyphDistanceField.h"

namespace engine {
namespace {
constexpr int kBakeSize = 48;  // atlas pixels per em
constexpr int kPadding = 6;    // distance field reach around each glyph, pixels
constexpr int kAtlasSize = 1024;
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";

// The order matters: Bake appends glyphs in this order and GetGlyph searches them by halves. The
// symbol list is not in order itself (0x25BC stands before 0x25B6), hence the sort.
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
    // Opening at the end makes tellg give the file's size. A failure at any step returns an empty
    // vector, which Load treats like an empty file.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamoff size = in.tellg();
    if (size <= 0) return {};
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) return {};
    return bytes;
}
}  // namespace

namespace {
constexpr uint8_t kOnEdge = 128;
// Byte steps per pixel of distance, 128 / 6 or about 21.3, so that the field falls from 128 on the
// outline to 0 just where the padding ends.
constexpr float kDistScale = 128.0f / kPadding;

// An atlas file: this header, then the pixels row by row as the texture holds them.
struct CacheHeader {
    // The header goes to disk as raw bytes, so the order and size of these fields are the file
    // format. The magic is part of the cache key as well.
    char magic[8] = {'B', 'R', 'A', 'T', 'L', 'A', 'S', '1'};
    uint64_t key = 0;
    uint32_t width = 0, height = 0;
    uint64_t pixelHash = 0;
};

std::mutex& CacheMutex() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::mutex m;
    return m;
}
std::filesystem::path& CacheDirectory() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path CacheFile(const std::filesystem::path& dir, const std::string& name, uint64_t key) {
    char hex[17];
    // Zero-padded to 16 digits, which gives all atlas files of one face names of equal length.
    // WriteCachedAtlas relies on that when it removes old ones.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
    return dir / (name + "-" + hex + ".atlas");
}

uint64_t PixelHash(std::span<const uint8_t> pixels) {
    Fnv1a h;
    h.Add(pixels.data(), pixels.size());
    return h.value;
}

// Fills pixels from the file when it is whole and made for this key; false otherwise.
bool ReadCachedAtlas(const std::filesystem::path& file, uint64_t key, std::span<uint8_t> pixels) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    CacheHeader header, expected;
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return false;
    if (std::memcmp(header.magic, expected.magic, sizeof header.magic) != 0 || header.key != key ||
        header.width != kAtlasSize || header.height != kAtlasSize)
        return false;
    // This overwrites the caller's pixels before they are checked, so after a false result their
    // content is undefined to the caller. BakeAtlas clears them before drawing.
    if (!in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()))) return false;
    if (in.peek() != std::ifstream::traits_type::eof()) return false;  // longer than an atlas
    return PixelHash(pixels) == header.pixelHash;
}

// Writes the atlas beside its final name and moves it there, so a reader never sees half a file; older atlases of
// the same face (another font version or bake) go. Failing to write only means the next run bakes again.
void WriteCachedAtlas(const std::filesystem::path& dir, const std::string& name, uint64_t key,
                      std::span<const uint8_t> pixels) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return;
    const std::filesystem::path file = CacheFile(dir, name, key);
    std::filesystem::path temp = file;
    // The process and thread ids keep two writers of the same atlas from sharing a temporary file.
    temp += ".part" + std::to_string(getpid()) + "-" +
            std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id()));
    CacheHeader header;
    header.key = key;
    header.width = header.height = kAtlasSize;
    header.pixelHash = PixelHash(pixels);
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        // Flushing here brings out write errors, such as a full disk, while the file still has its
        // temporary name. The enclosing block closes the stream before the rename.
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temp, ec);
            return;
        }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return;
    }
    const std::string prefix = name + "-";
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const std::string other = entry.path().filename().string();
        // The length test spares other faces whose name begins the same way: "DejaVuSans-" also
        // starts the files of "DejaVuSans-Bold", but those are five characters longer.
        if (entry.path() != file && other.starts_with(prefix) && other.ends_with(".atlas") &&
            other.size() == file.filename().string().size())
            std::filesystem::remove(entry.path(), ec);
    }
}
}  // namespace

void Font::SetCacheDirectory(std::filesystem::path dir) {
    std::lock_guard lock(CacheMutex());
    CacheDirectory() = std::move(dir);
}

char32_t Font::NextCodepoint(std::string_view s, size_t& i) {
    return Utf8::NextCodepoint(s, i);
}

namespace {
// The face and how it is baked, which names its file in the atlas cache.
uint64_t CacheKey(const std::vector<unsigned char>& ttf) {
    // Covers the constants, the character list and the whole font file. The drawing code is not
    // part of it, so after a change to the layout or the distance arithmetic old files still match
    // unless the magic changes too.
    Fnv1a key;
    key.Add(CacheHeader{}.magic, sizeof CacheHeader{}.magic);
    for (const int v : {kBakeSize, kPadding, kAtlasSize, static_cast<int>(kOnEdge)}) key.Add(v);
    key.Add(kDistScale);
    for (const char32_t c : BakedCharacters()) key.Add(c);
    key.Add(ttf.data(), ttf.size());
    return key.value;
}

// A glyph whose distance field is still to be drawn at (penX, penY) from the atlas's top-left.
struct PendingGlyph {
    int index = 0;
    int penX = 0, penY = 0;
};
}  // namespace

// info points into the bytes of ttf rather than copying them, so ttf must stay unchanged for as
// long as info is used.
struct Font::Source {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 0;
    std::vector<PendingGlyph> pending;
};

// Defined here because destroying source_ needs the full Source type, which the header only
// declares.
Font::~Font() = default;

std::shared_ptr<Font> Font::Bake(std::string name, std::vector<unsigned char> ttf) {
    auto source = std::make_unique<Source>();
    // The bytes move to their final place before stbtt_InitFont takes their address.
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
    // An em here is ascent minus descent. With 1900 and -500 font units the height is 2400, scale
    // is 48 / 2400 = 0.02 and em is 1 / 2400, so ascent_ is about 0.79 and descent_ about -0.21.
    const float em = scale / kBakeSize;  // font units → ems
    font->ascent_ = asc * em;
    font->descent_ = desc * em;
    font->lineHeight_ = (asc - desc + gap) * em;

    // Lays every glyph's padded box out in rows; the same box the distance field fills when it is baked.
    int penX = 1, penY = 1, rowHeight = 0;
    for (char32_t c : BakedCharacters()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Index 0 is the face's missing-glyph shape. Such characters are left out so that GetGlyph
        // falls back to '?'; a space stays in any case.
        if (index == 0 && c != ' ') continue;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &lsb);
        Glyph g;
        g.codepoint = c;
        g.advance = advance * em;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetGlyphBitmapBoxSubpixel(&info, index, scale, scale, 0.0f, 0.0f, &x0, &y0, &x1, &y1);
        // A glyph without ink, such as a space, takes no room in the atlas. It keeps its advance
        // and an empty quad, so visible() is false.
        if (x0 != x1 && y0 != y1) {
            const int w = x1 - x0 + 2 * kPadding, h = y1 - y0 + 2 * kPadding;
            const int xoff = x0 - kPadding, yoff = y0 - kPadding;
            // One pixel stays free between boxes and along the border, so filtering at a box's
            // edge does not pick up a neighbour. A box that does not fit starts a new row below
            // the tallest one of this row.
            if (penX + w + 1 > kAtlasSize) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kAtlasSize) break;  // atlas full: the remaining symbols draw as '?'
            // stb's boxes have y down and the plane has y up, so top and bottom swap sign. A box
            // from y -30 to 0 has yoff -36 and h 42 with padding, giving planeMin.y = -6 / 48 =
            // -0.125 and planeMax.y = 36 / 48 = 0.75.
            g.planeMin = Vector2(float(xoff) / kBakeSize, float(-(yoff + h)) / kBakeSize);
            g.planeMax = Vector2(float(xoff + w) / kBakeSize, float(-yoff) / kBakeSize);
            // penY counts from the top but v from the bottom: with penY 1 and h 42, v runs from
            // 981 / 1024 to 1023 / 1024.
            g.uvMin = Vector2(float(penX) / kAtlasSize, float(kAtlasSize - (penY + h)) / kAtlasSize);
            g.uvMax = Vector2(float(penX + w) / kAtlasSize, float(kAtlasSize - penY) / kAtlasSize);
            source->pending.push_back({index, penX, penY});
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        font->glyphs_.push_back(g);
    }
    // If the face has no '?' either, the lookup returns fallback_ itself, which is still an empty
    // glyph of zero width.
    font->fallback_ = font->GetGlyph('?');
    font->source_ = std::move(source);
    return font;
}

const std::vector<float>& Font::AsciiKerning() const {
    // Runs once even with several threads asking. It must come before source_ is released, which
    // BakeAtlas ensures by calling this first.
    std::call_once(kerned_, [this] {
        if (!source_) return;  // a font without a face
        const stbtt_fontinfo& info = source_->info;
        const float em = source_->scale / kBakeSize;  // font units → ems
        int index[95];
        for (int a = 0; a < 95; ++a) index[a] = stbtt_FindGlyphIndex(&info, a + 32);
        // One row per left character and one column per right character, both counted from the
        // space at 32.
        asciiKerning_.assign(95 * 95, 0.0f);
        for (int a = 0; a < 95; ++a)
            for (int b = 0; b < 95; ++b)
                asciiKerning_[a * 95 + b] = stbtt_GetGlyphKernAdvance(&info, index[a], index[b]) * em;
    });
    return asciiKerning_;
}

bool Font::atlasFromCache() const {
    // The flag is set while the atlas is made, so it means nothing before this call.
    atlas();
    return atlasFromCache_;
}

const std::shared_ptr<Texture>& Font::atlas() const {
    // Threads that arrive during the bake wait here until it is finished, and later calls return
    // the same texture.
    std::call_once(baked_, [this] { BakeAtlas(); });
    return atlas_;
}

void Font::BakeAtlas() const {
    if (!source_) {  // a font without a face
        // A one-pixel texture lets callers use the result without testing for null.
        atlas_ = std::make_shared<Texture>(1, 1, TextureFormat::R8);
        return;
    }
    // The kerning pairs are read from the face too, which goes once its glyphs are drawn.
    AsciiKerning();
    atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::R8);
    std::span<uint8_t> atlas = atlas_->mutablePixels();
    const Source& source = *source_;
    std::filesystem::path cacheDir;
    {
        // The lock covers only the copy of the path, so fonts baking in parallel do not wait for
        // each other's disk work.
        std::lock_guard lock(CacheMutex());
        cacheDir = CacheDirectory();
    }
    // Hashing the whole font file is skipped when no cache is in use.
    const uint64_t cacheKey = cacheDir.empty() ? 0 : CacheKey(source.ttf);
    atlas_->mipmaps = false;
    atlas_->wrapMode = TextureWrapMode::Clamp;
    if (!cacheDir.empty() && ReadCachedAtlas(CacheFile(cacheDir, name_, cacheKey), cacheKey, atlas)) {
        atlasFromCache_ = true;
        atlas_->Apply();
        source_.reset();
        return;
    }
    // A rejected cache file may already have filled part of the pixels, and the gaps between
    // glyphs are not drawn below.
    std::fill(atlas.begin(), atlas.end(), 0);
    GlyphField field;
    for (const PendingGlyph& p : source.pending) {
        // The field has the size Bake reserved because both take the same stb box and the same
        // padding; change them together. Row 0 of a glyph at penY 1 goes to atlas row 1024 - 1 - 1
        // = 1022.
        if (!DrawGlyphDistanceField(source.info, source.scale, p.index, kPadding, kOnEdge, kDistScale, field)) continue;
        // The field's rows run top-down; the atlas runs bottom-up like every texture.
        for (int row = 0; row < field.height; ++row)
            std::memcpy(&atlas[static_cast<size_t>(kAtlasSize - 1 - (p.penY + row)) * kAtlasSize + p.penX],
                        field.pixels.data() + static_cast<size_t>(row) * field.width, field.width);
    }
    if (!cacheDir.empty()) WriteCachedAtlas(cacheDir, name_, cacheKey, atlas);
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
    // No Source is set, so the atlas is the one-pixel texture and kerning is 0. Every character
    // resolves to the invisible fallback, half an em wide, which gives text a plausible width for
    // layout.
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
    // The static runs its initialiser once, even across threads, so a missing file is tried and
    // logged a single time. The two variants below work alike but fall back to Default().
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
    // Finds the first glyph not below c, which is the right one only if its codepoint equals c.
    // The reference stays valid while the font lives, as glyphs_ does not change after Bake.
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
    // Also catches the 0 that MeasureText passes as the left character at the start of a line.
    if (left < 32 || left > 126 || right < 32 || right > 126) return 0;
    const std::vector<float>& pairs = AsciiKerning();
    // For 'A' (65) and 'V' (86) the index is 33 * 95 + 54 = 3189.
    return pairs.empty() ? 0 : pairs[(left - 32) * 95 + (right - 32)];
}

Vector2 Font::MeasureText(std::string_view utf8, float size) const {
    float widest = 0, line = 0;
    // Empty text has height 0, while a trailing newline counts as one more line: "ab\n" is two
    // lines high, 2 * 1.15 * 20 = 46 at size 20 with a line height of 1.15.
    int lines = utf8.empty() ? 0 : 1;
    char32_t prev = 0;
    // NextCodepoint moves i, so the loop has no step of its own.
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
    // The last line has no newline to record its width, so it is compared here.
    widest = std::max(widest, line);
    return Vector2(widest * size, lines * lineHeight_ * size);
}

}  // namespace engine
