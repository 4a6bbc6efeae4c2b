/*
 * Collects 2D shapes and text as one triangle list plus batches that say how to draw each run of
 * vertices. Each drawing call pushes its vertices first and then calls Append, which stamps them
 * with the current clip rectangle and order and merges them into the previous batch where it can.
 * Filled shapes, images, lines and outlines all end up in DrawQuad or DrawTriangle. SortedBatches
 * then gives the drawing order, and Clear empties everything for reuse.
 */
#include "engine/render/Canvas2D.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

Canvas2D::Canvas2D() {
    vertices_.reserve(4096);
    batches_.reserve(128);
    sorted_.reserve(128);
    clips_.reserve(16);
}

Canvas2D::~Canvas2D() = default;

void Canvas2D::PushClipRect(const Rect& r) {
    // A nested clip can only shrink the one around it, so the top of the stack is the whole
    // effective clip.
    clips_.push_back(clips_.empty() ? r : Rect::Intersect(clips_.back(), r));
}

void Canvas2D::PopClipRect() {
    if (!clips_.empty()) clips_.pop_back();
}

// Emptying the vectors keeps their capacity, so refilling them to a similar size needs no new
// allocation.
void Canvas2D::Clear() {
    vertices_.clear();
    batches_.clear();
    sorted_.clear();
    clips_.clear();
    order_ = 0;
}

void Canvas2D::Append(const std::shared_ptr<const Texture>& texture, CanvasBatchKind kind, uint32_t count) {
    const bool clipped = !clips_.empty();
    const Rect clip = clipped ? clips_.back() : Rect();
    // The vertices are already in the list, so the run starts count before its end; calling this
    // before pushing would give a wrong range.
    const uint32_t first = static_cast<uint32_t>(vertices_.size()) - count;
    if (!batches_.empty()) {
        CanvasBatch& last = batches_.back();
        // A batch grows only if all its drawing state matches and the runs touch. With a batch at
        // 0 holding 6 vertices, another matching quad has first = 12 - 6 = 6 = 0 + 6, so the batch
        // becomes 12 long.
        if (last.texture == texture && last.kind == kind && last.order == order_ && last.clipped == clipped &&
            (!clipped || last.clip == clip) && last.firstVertex + last.vertexCount == first) {
            last.vertexCount += count;
            return;
        }
    }
    batches_.push_back(CanvasBatch{texture, kind, clipped, clip, order_, first, count});
}

void Canvas2D::DrawQuad(const std::array<Vector2, 4>& p, const std::array<Vector2, 4>& uv, const Color& c,
                        const std::shared_ptr<const Texture>& texture) {
    if (c.a <= 0) return;
    const uint32_t rgba = c.ToRgba8();
    // Two triangles sharing the p[0] to p[2] diagonal, so the corners must be given in order
    // around the quad.
    Push(p[0], uv[0], rgba);
    Push(p[1], uv[1], rgba);
    Push(p[2], uv[2], rgba);
    Push(p[0], uv[0], rgba);
    Push(p[2], uv[2], rgba);
    Push(p[3], uv[3], rgba);
    Append(texture, CanvasBatchKind::Image, 6);
}

void Canvas2D::DrawTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color,
                            const std::shared_ptr<const Texture>& texture, const Vector2& uvA, const Vector2& uvB,
                            const Vector2& uvC) {
    if (color.a <= 0) return;
    const uint32_t rgba = color.ToRgba8();
    Push(a, uvA, rgba);
    Push(b, uvB, rgba);
    Push(c, uvC, rgba);
    Append(texture, CanvasBatchKind::Image, 3);
}

void Canvas2D::FillRect(const Rect& r, const Color& c) {
    if (r.empty()) return;
    DrawQuad({r.min(), Vector2(r.x, r.yMax()), r.max(), Vector2(r.xMax(), r.y)}, {}, c);
}

void Canvas2D::DrawImage(const Rect& r, const std::shared_ptr<const Texture>& texture, const Color& tint,
                         const Rect& uv) {
    if (r.empty()) return;
    DrawQuad({r.min(), Vector2(r.x, r.yMax()), r.max(), Vector2(r.xMax(), r.y)},
             {uv.min(), Vector2(uv.x, uv.yMax()), uv.max(), Vector2(uv.xMax(), uv.y)}, tint, texture);
}

void Canvas2D::FillRoundedRect(const Rect& r, float radius, const Color& c) {
    if (r.empty()) return;
    // Beyond half the shorter side the corner arcs would overlap.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.5f) return FillRect(r, c);
    // A cross of three rects, and a fan in each corner.
    FillRect(Rect(r.x + radius, r.y, r.width - 2 * radius, r.height), c);
    // The side strips start where the middle one ends, so a translucent colour is not blended
    // twice.
    FillRect(Rect(r.x, r.y + radius, radius, r.height - 2 * radius), c);
    FillRect(Rect(r.xMax() - radius, r.y + radius, radius, r.height - 2 * radius), c);
    const Vector2 centres[4] = {{r.x + radius, r.y + radius},
                                {r.x + radius, r.yMax() - radius},
                                {r.xMax() - radius, r.yMax() - radius},
                                {r.xMax() - radius, r.y + radius}};
    // Larger corners get more segments to stay looking round.
    const int segments = radius < 6 ? 3 : radius < 20 ? 5 : 8;
    // Corner arcs: bottom-left 180..270 degrees, top-left 90..180, top-right 0..90, bottom-right 270..360.
    const float starts[4] = {3.14159265f, 1.57079633f, 0.0f, 4.71238898f};
    for (int k = 0; k < 4; ++k)
        for (int s = 0; s < segments; ++s) {
            // Each segment spans a quarter turn divided by the count: radius 10 uses 5 segments of
            // 18 degrees.
            float a0 = starts[k] + 1.57079633f * s / segments, a1 = starts[k] + 1.57079633f * (s + 1) / segments;
            // The later angle comes first, giving the triangles the same clockwise winding as the
            // rectangles.
            DrawTriangle(centres[k], centres[k] + Vector2(std::cos(a1), std::sin(a1)) * radius,
                         centres[k] + Vector2(std::cos(a0), std::sin(a0)) * radius, c);
        }
}

void Canvas2D::DrawRectOutline(const Rect& r, float t, const Color& c) {
    if (r.empty() || t <= 0) return;
    // At half the shorter side the strips meet and fill the rectangle; the side strips leave out
    // the corners so none is painted twice.
    t = std::min(t, std::min(r.width, r.height) * 0.5f);
    FillRect(Rect(r.x, r.y, r.width, t), c);
    FillRect(Rect(r.x, r.yMax() - t, r.width, t), c);
    FillRect(Rect(r.x, r.y + t, t, r.height - 2 * t), c);
    FillRect(Rect(r.xMax() - t, r.y + t, t, r.height - 2 * t), c);
}

void Canvas2D::DrawLine(const Vector2& a, const Vector2& b, float thickness, const Color& c) {
    Vector2 d = b - a;
    float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Too short a line has no usable direction, and the next step divides by its length.
    if (len < 1e-4f || thickness <= 0) return;
    Vector2 n = Vector2(-d.y, d.x) / len * (thickness * 0.5f);
    DrawQuad({a - n, a + n, b + n, b - n}, {}, c);
}

float Canvas2D::DrawText(const Font& font, std::string_view utf8, const Vector2& baseline, float size, const Color& c) {
    if (utf8.empty() || size <= 0) return 0;
    const uint32_t rgba = c.ToRgba8();
    Vector2 pen = baseline;
    float widest = 0;
    char32_t prev = 0;
    uint32_t added = 0;
    for (size_t i = 0; i < utf8.size();) {
        // This call moves i past the character it read; the loop has no other step.
        const char32_t ch = Font::NextCodepoint(utf8, i);
        if (ch == '\n') {
            widest = std::max(widest, pen.x - baseline.x);
            // y points up, so the next line lies at a smaller y.
            pen = Vector2(baseline.x, pen.y - font.lineHeight() * size);
            // Kerning must not pair the last character of one line with the first of the next.
            prev = 0;
            continue;
        }
        pen.x += font.Kerning(prev, ch) * size;
        prev = ch;
        const Glyph& g = font.GetGlyph(ch);
        // Invisible glyphs and transparent text add no vertices but still advance the pen, so the
        // returned width stays right.
        if (g.visible() && c.a > 0) {
            const Vector2 p0 = pen + g.planeMin * size, p1 = pen + g.planeMax * size;
            Push(p0, g.uvMin, rgba);
            Push({p0.x, p1.y}, {g.uvMin.x, g.uvMax.y}, rgba);
            Push(p1, g.uvMax, rgba);
            Push(p0, g.uvMin, rgba);
            Push(p1, g.uvMax, rgba);
            Push({p1.x, p0.y}, {g.uvMax.x, g.uvMin.y}, rgba);
            added += 6;
        }
        pen.x += g.advance * size;
    }
    // All glyphs share the font's atlas, so the whole string is appended as one run.
    if (added) Append(font.atlas(), CanvasBatchKind::Text, added);
    // The last line has no newline to record its width, so it is compared here.
    return std::max(widest, pen.x - baseline.x);
}

// Sorts indices and leaves the batches in place, since Append relies on the last one being the
// newest.
const std::vector<uint32_t>& Canvas2D::SortedBatches() {
    sorted_.resize(batches_.size());
    for (uint32_t i = 0; i < sorted_.size(); ++i) sorted_[i] = i;
    // Insertion sort: stable, allocation-free, and batches arrive nearly in order.
    for (size_t i = 1; i < sorted_.size(); ++i) {
        const uint32_t v = sorted_[i];
        size_t j = i;
        // Strictly greater keeps equal orders in the sequence they were drawn: orders 0, 5, 0 give
        // indices 0, 2, 1.
        while (j > 0 && batches_[sorted_[j - 1]].order > batches_[v].order) {
            sorted_[j] = sorted_[j - 1];
            --j;
        }
        sorted_[j] = v;
    }
    return sorted_;
}

}  // namespace engine
