#pragma once
// Canvas2D: screen-space drawing for the user interface, drawn over every camera's picture. Calls made during a
// frame are collected into batches (same texture, clip and order share one draw) and drawn at the end of that
// frame, then cleared.
//
// Coordinates are pixels with the origin at the bottom-left of the window and y up, like Input's mouse position
// and Camera screen points. Draw order: higher sort orders draw later (on top); within one order, in call order.
// A clip rectangle (the intersection of every pushed one) hides what falls outside it.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Rect.h"

namespace engine {

class Font;
class Texture;

struct CanvasVertex {
    Vector2 position;
    Vector2 uv;
    uint32_t color;  // RGBA8 (Color::ToRgba8)
};

enum class CanvasBatchKind : uint8_t { Image, Text };

struct CanvasBatch {
    std::shared_ptr<const Texture> texture;  // nullptr: plain colour
    CanvasBatchKind kind = CanvasBatchKind::Image;
    bool clipped = false;
    Rect clip;
    int order = 0;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;  // triangles: three vertices each
};

class Canvas2D {
public:
    Canvas2D();
    ~Canvas2D();
    Canvas2D(const Canvas2D&) = delete;
    Canvas2D& operator=(const Canvas2D&) = delete;

    // The screen in pixels (kept up to date by the renderer).
    glm::ivec2 size() const { return size_; }
    void SetSize(glm::ivec2 size) { size_ = size; }

    void SetSortOrder(int order) { order_ = order; }
    int sortOrder() const { return order_; }
    void PushClipRect(const Rect& r);
    // Popping more than was pushed is ignored.
    void PopClipRect();

    void FillRect(const Rect& r, const Color& c);
    // Corners rounded with radius (clamped to half the shorter side).
    void FillRoundedRect(const Rect& r, float radius, const Color& c);
    void DrawRectOutline(const Rect& r, float thickness, const Color& c);
    void DrawLine(const Vector2& a, const Vector2& b, float thickness, const Color& c);
    // The texture (tinted) over r; uv picks the part of the texture, 0 .. 1 from its bottom-left.
    void DrawImage(const Rect& r, const std::shared_ptr<const Texture>& texture, const Color& tint = Color::White(),
                   const Rect& uv = Rect(0, 0, 1, 1));
    // Any four corners (bottom-left, top-left, top-right, bottom-right for a plain quad): rotated or skewed images.
    void DrawQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uvs, const Color& c,
                  const std::shared_ptr<const Texture>& texture = nullptr);
    void DrawTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& color,
                      const std::shared_ptr<const Texture>& texture = nullptr, const Vector2& uvA = {0, 0},
                      const Vector2& uvB = {0, 0}, const Vector2& uvC = {0, 0});
    // utf8 text with its first baseline starting at `baseline`; size is the font size in pixels. Lines break at
    // '\n', each lineHeight lower. Returns the width of the longest line.
    float DrawText(const Font& font, std::string_view utf8, const Vector2& baseline, float size, const Color& c);

    // Forgets this frame's drawing (the renderer calls it after drawing).
    void Clear();

    const std::vector<CanvasVertex>& vertices() const { return vertices_; }
    const std::vector<CanvasBatch>& batches() const { return batches_; }
    // Batch indices in draw order.
    const std::vector<uint32_t>& SortedBatches();

private:
    void Append(const std::shared_ptr<const Texture>& texture, CanvasBatchKind kind, uint32_t vertexCount);
    void Push(const Vector2& p, const Vector2& uv, uint32_t color) { vertices_.push_back({p, uv, color}); }

    glm::ivec2 size_{1280, 720};
    int order_ = 0;
    std::vector<Rect> clips_;
    std::vector<CanvasVertex> vertices_;
    std::vector<CanvasBatch> batches_;
    std::vector<uint32_t> sorted_;
};

}  // namespace engine
