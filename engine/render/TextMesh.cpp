/*
 * Lays text out as one textured quad per visible glyph, lazily. SetText just stores the text and
 * marks it dirty; mesh() and textSize() call Rebuild, which returns early when neither the text
 * nor a layout setting has changed. The settings are public fields without setters, so changes are
 * found by comparing them with the copy in built_. While enabled, the component is listed in
 * RenderRegistry.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"

namespace engine {

TextMesh::TextMesh() : font(Font::Default()) {
    mesh_.MarkDynamic();
    Reserve(kReservedGlyphs);
}

// The built layout is not copied: dirty_ starts true, so the copy lays out its own mesh on first
// use.
TextMesh::TextMesh(const TextMesh& other)
    : Component(other),
      color(other.color),
      size(other.size),
      anchor(other.anchor),
      alignment(other.alignment),
      lineSpacing(other.lineSpacing),
      faceCamera(other.faceCamera),
      font(other.font),
      text_(other.text_) {
    mesh_.MarkDynamic();
    Reserve(std::max(text_.size(), kReservedGlyphs));
}

void TextMesh::Reserve(size_t glyphs) {
    if (text_.capacity() < glyphs) text_.reserve(glyphs);
    // The capacity of positions_ stands for the other buffers too, since they grow together here.
    // A glyph takes 4 vertices and 6 indices, so 32 glyphs need 128 and 192.
    if (positions_.capacity() >= 4 * glyphs) return;
    positions_.reserve(4 * glyphs);
    uvs_.reserve(4 * glyphs);
    indices_.reserve(6 * glyphs);
    mesh_.Reserve(static_cast<int>(4 * glyphs), static_cast<int>(6 * glyphs));
}

TextMesh::~TextMesh() {
    // Covers destruction while still enabled, which would otherwise leave a dangling pointer in
    // the registry.
    RenderRegistry::Remove(this);
}

void TextMesh::OnEnable() {
    RenderRegistry::Add(this);
}
void TextMesh::OnDisable() {
    RenderRegistry::Remove(this);
}

void TextMesh::SetText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text.begin(), text.end());
    dirty_ = true;
}

const Mesh& TextMesh::mesh() {
    Rebuild();
    return mesh_;
}

Vector2 TextMesh::textSize() {
    Rebuild();
    return blockSize_;
}

void TextMesh::Rebuild() {
    if (!font) font = Font::Default();
    // Colour and faceCamera are left out because neither affects the quads built below.
    if (!dirty_ && built_.size == size && built_.lineSpacing == lineSpacing && built_.anchor == anchor &&
        built_.alignment == alignment && built_.font == font.get())
        return;
    dirty_ = false;
    built_.size = size;
    built_.lineSpacing = lineSpacing;
    built_.anchor = anchor;
    built_.alignment = alignment;
    built_.font = font.get();

    const Font& f = *font;
    const float lineStep = f.lineHeight() * lineSpacing * size;
    // Block size first: the widest line and the number of lines.
    int lines = text_.empty() ? 0 : 1;
    for (char ch : text_) lines += ch == '\n';
    const float width = f.MeasureText(text_, size).x;
    // The step applies between lines, so three lines give two steps plus the extent of one line.
    // Empty text has height 0.
    const float height = lines > 0 ? (lines - 1) * lineStep + (f.ascent() - f.descent()) * size : 0;
    blockSize_ = Vector2(width, height);

    // Relies on the order of TextAnchor: the remainder by 3 is the column, the quotient the row.
    // MiddleRight is 5, giving column 2 (left = -width) and row 1 (top = height / 2).
    const int a = static_cast<int>(anchor);
    const float left = (a % 3 == 0) ? 0 : (a % 3 == 1) ? -width * 0.5f : -width;
    const float top = (a / 3 == 0) ? 0 : (a / 3 == 1) ? height * 0.5f : height;

    // A glyph per byte at most: room for all of them at once, rather than growing glyph by glyph.
    Reserve(text_.size());
    positions_.clear();
    uvs_.clear();
    indices_.clear();
    size_t lineStart = 0;
    float baseline = top - f.ascent() * size;
    // The <= lets a trailing newline produce its empty last line: for "a\n" the second pass starts
    // at 2, equal to the size. The lines check keeps empty text out.
    while (lineStart <= text_.size() && lines > 0) {
        size_t lineEnd = text_.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text_.size();
        const std::string_view line(text_.data() + lineStart, lineEnd - lineStart);
        const float lineWidth = f.MeasureText(line, size).x;
        float penX = left + (alignment == TextAlignment::Left     ? 0
                             : alignment == TextAlignment::Center ? (width - lineWidth) * 0.5f
                                                                  : width - lineWidth);
        // Reset for each line, so the first glyph is not kerned against the end of the line above.
        char32_t prev = 0;
        for (size_t i = 0; i < line.size();) {
            // Moves i past the bytes it decoded, which is why the loop header has no increment.
            const char32_t c = Font::NextCodepoint(line, i);
            penX += f.Kerning(prev, c) * size;
            prev = c;
            const Glyph& g = f.GetGlyph(c);
            if (g.visible()) {
                const uint32_t base = static_cast<uint32_t>(positions_.size());
                const Vector2 p0 = Vector2(penX, baseline) + g.planeMin * size;
                const Vector2 p1 = Vector2(penX, baseline) + g.planeMax * size;
                positions_.push_back({p0.x, p0.y, 0});
                positions_.push_back({p0.x, p1.y, 0});
                positions_.push_back({p1.x, p1.y, 0});
                positions_.push_back({p1.x, p0.y, 0});
                uvs_.push_back(g.uvMin);
                uvs_.push_back({g.uvMin.x, g.uvMax.y});
                uvs_.push_back(g.uvMax);
                uvs_.push_back({g.uvMax.x, g.uvMin.y});
                // Corners were added bottom-left, top-left, top-right, bottom-right; the two
                // triangles share the diagonal 0-2. The second quad has base 4 and gets 4, 5, 6,
                // 4, 6, 7.
                for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + k);
            }
            penX += g.advance * size;
        }
        baseline -= lineStep;
        lineStart = lineEnd + 1;
    }
    mesh_.Clear();
    mesh_.SetVertices(positions_);
    mesh_.SetUVs(uvs_);
    mesh_.SetTriangles(indices_, 0);
}

}  // namespace engine
