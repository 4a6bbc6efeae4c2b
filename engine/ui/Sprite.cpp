#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace engine {
namespace {
constexpr int kSamples = 4;  // per axis, for edge coverage

// Coverage of one pixel by a shape given as "inside" test, supersampled.
template <class Inside>
float Coverage(int x, int y, Inside inside) {
    int hits = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (inside(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples)) ++hits;
    return float(hits) / (kSamples * kSamples);
}

// What a whole pixel is known to be without sampling it: -1 not known, 0 all outside, 1 all inside.
constexpr auto kUnknown = [](int, int) { return -1; };

// Painted when first used: a run that draws nothing never fills it.
template <class Inside, class Whole = decltype(kUnknown)>
std::shared_ptr<Texture> Bake(int size, Inside inside, Whole whole = kUnknown) {
    auto tex = Texture::Painted(size, size, [size, inside, whole](std::span<uint8_t> px) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t* p = &px[(size_t(y) * size + x) * 4];
                p[0] = p[1] = p[2] = 255;
                const int known = whole(x, y);
                p[3] = known >= 0 ? static_cast<uint8_t>(known * 255)
                                  : static_cast<uint8_t>(std::lround(Coverage(x, y, inside) * 255.0f));
            }
    });
    tex->wrapMode = TextureWrapMode::Clamp;
    tex->mipmaps = false;
    tex->Apply();
    return tex;
}

// Squared distances from (c, c) to the nearest and farthest points of pixel (x, y)'s square, as the samples'
// own sums come out (rounding keeps the order: no sample of the square lies outside these).
void SquareReach(int x, int y, float c, float& nearest, float& farthest) {
    const float x0 = float(x) - c, x1 = float(x + 1) - c, y0 = float(y) - c, y1 = float(y + 1) - c;
    const float nx = x0 > 0 ? x0 : x1 < 0 ? x1 : 0.0f, ny = y0 > 0 ? y0 : y1 < 0 ? y1 : 0.0f;
    const float fx = std::max(std::abs(x0), std::abs(x1)), fy = std::max(std::abs(y0), std::abs(y1));
    nearest = nx * nx + ny * ny;
    farthest = fx * fx + fy * fy;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    if (!texture) return nullptr;
    const Rect r(0, 0, float(texture->width()), float(texture->height()));
    return Create(std::move(texture), r);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector4& border,
                                       float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->texture = std::move(texture);
    s->rect = rect;
    s->border = border;
    s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
    return s;
}

Rect Sprite::uvRect() const {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return Rect(0, 0, 1, 1);
    const float w = float(texture->width()), h = float(texture->height());
    return Rect(rect.x / w, rect.y / h, rect.width / w, rect.height / h);
}

std::shared_ptr<Sprite> Sprite::RoundedRect(int radius) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    radius = std::clamp(radius, 1, 256);
    auto& slot = cache[radius];
    if (slot) return slot;
    // Baked at twice the size so corners stay smooth on large screens; one pixel of plain middle.
    const int r = radius * 2;
    const int size = 2 * r + 2;
    auto tex = Bake(size, [r, size](float x, float y) {
        const float cx = std::clamp(x, float(r), float(size - r));
        const float cy = std::clamp(y, float(r), float(size - r));
        const float dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= float(r * r);
    });
    const float b = float(r);
    slot = Create(tex, Rect(0, 0, float(size), float(size)), Vector4(b, b, b, b), 2.0f);
    return slot;
}

std::shared_ptr<Sprite> Sprite::RoundedFrame(int radius, int thickness) {
    static std::map<std::pair<int, int>, std::shared_ptr<Sprite>> cache;
    radius = std::clamp(radius, 1, 256);
    thickness = std::clamp(thickness, 1, radius);
    auto& slot = cache[{radius, thickness}];
    if (slot) return slot;
    // As RoundedRect: twice the size, one pixel of (here empty) middle; the inner edge is the outer one moved in.
    const int r = radius * 2, t = thickness * 2;
    const int size = 2 * r + 2;
    auto tex = Bake(size, [r, t, size](float x, float y) {
        const float cx = std::clamp(x, float(r), float(size - r));
        const float cy = std::clamp(y, float(r), float(size - r));
        const float d = std::hypot(x - cx, y - cy);
        return d <= float(r) && d > float(r - t);
    });
    const float b = float(r);
    slot = Create(tex, Rect(0, 0, float(size), float(size)), Vector4(b, b, b, b), 2.0f);
    return slot;
}

std::shared_ptr<Sprite> Sprite::Circle() {
    static std::shared_ptr<Sprite> circle;
    if (circle) return circle;
    constexpr int size = 256;
    constexpr float c = size * 0.5f;
    auto tex = Bake(size, [](float x, float y) { return (x - c) * (x - c) + (y - c) * (y - c) <= (c - 1) * (c - 1); });
    circle = Create(tex);
    return circle;
}

std::shared_ptr<Sprite> Sprite::Padlock() {
    static std::shared_ptr<Sprite> lock;
    if (lock) return lock;
    constexpr float n = 128.0f;
    auto tex = Bake(128, [](float px, float py) {
        const float x = px / n, y = py / n;  // 0 .. 1, y up
        const float dx = x - 0.5f;
        // The body, with a keyhole: a round hole over a slot.
        const bool body = std::abs(dx) <= 0.36f && y >= 0.04f && y <= 0.56f;
        const float hy = y - 0.34f;
        const bool hole = dx * dx + hy * hy <= 0.07f * 0.07f || (std::abs(dx) <= 0.03f && y >= 0.16f && y <= 0.34f);
        if (body) return !hole;
        // The shackle: the top half of a ring standing on the body.
        const float sy = y - 0.56f;
        const float d2 = dx * dx + sy * sy;
        const bool arch = sy >= 0.0f && d2 <= 0.28f * 0.28f && d2 >= 0.17f * 0.17f;
        return arch;
    });
    lock = Create(tex);
    return lock;
}

std::shared_ptr<Sprite> Sprite::Ring(float thickness) {
    static std::map<int, std::shared_ptr<Sprite>> cache;
    const int key = std::clamp(int(std::lround(thickness * 100.0f)), 1, 100);
    auto& slot = cache[key];
    if (slot) return slot;
    constexpr int size = 256;
    constexpr float c = size * 0.5f;
    const float outer = c - 1, inner = outer * (1.0f - key / 100.0f);
    auto tex = Bake(
        size,
        [outer, inner](float x, float y) {
            const float d2 = (x - c) * (x - c) + (y - c) * (y - c);
            return d2 <= outer * outer && d2 >= inner * inner;
        },
        // Most of the square lies wholly inside the ring, or wholly in or out of its hole: no sampling there.
        [outer, inner](int x, int y) {
            float nearest = 0, farthest = 0;
            SquareReach(x, y, c, nearest, farthest);
            if (farthest <= outer * outer && nearest >= inner * inner) return 1;
            if (nearest > outer * outer || farthest < inner * inner) return 0;
            return -1;
        });
    slot = Create(tex);
    return slot;
}

}  // namespace engine
