/*
 * Keeps an image's bytes on the CPU and generates a few simple pictures. Pixel reads, writes and
 * copies first go through Paint, which runs a waiting painter once, so a painted texture holds no
 * bytes until then. Writing changes just the CPU bytes; Apply raises the version that marks them
 * as changed. SetPixels calls Apply itself, while after SetPixel the caller must.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

Texture::Texture(int width, int height, TextureFormat format) : Texture(width, height, format, true) {}

// Sizes below 1 become 1, so the index arithmetic has at least one pixel to work with. Without
// pixels the vector stays empty, as a painted texture needs before its first use.
Texture::Texture(int width, int height, TextureFormat format, bool withPixels)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
    if (withPixels) pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 255);
}

// The comma expression runs the source's waiting painter before its bytes are copied. The painter
// itself is not copied, so the new texture starts with finished pixels.
Texture::Texture(const Texture& other)
    : filterMode(other.filterMode),
      wrapMode(other.wrapMode),
      mipmaps(other.mipmaps),
      width_(other.width_),
      height_(other.height_),
      format_(other.format_),
      pixels_((other.Paint(), other.pixels_)) {}

Texture::~Texture() = default;

std::shared_ptr<Texture> Texture::Painted(int width, int height, Painter paint, TextureFormat format) {
    // Uses new because the constructor is protected and out of make_shared's reach.
    auto t = std::shared_ptr<Texture>(new Texture(width, height, format, false));
    t->painter_ = std::move(paint);
    return t;
}

// Runs inside std::call_once, so other threads wait for the finished pixels. A painter must write
// through its span and not call this texture's pixel methods, which would enter the same call_once
// again.
void Texture::PaintNow() const {
    pixels_.assign(static_cast<size_t>(width_) * height_ * bytesPerPixel(), 255);
    painter_(pixels_);
}

Color Texture::GetPixel(int x, int y) const {
    Paint();
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color::Clear();
    // Rows follow one another without padding: in an RGBA image 4 wide, pixel (1, 2) starts at
    // byte (2 * 4 + 1) * 4 = 36.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * bytesPerPixel()];
    if (format_ == TextureFormat::R8) return Color(p[0] / 255.0f, 0, 0, 1);
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, const Color& c) {
    Paint();
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * bytesPerPixel()];
    // Red sits in the lowest byte of the packed value and alpha in the highest; a single-channel
    // image keeps just the red.
    uint32_t v = c.ToRgba8();
    p[0] = v & 0xff;
    if (format_ == TextureFormat::R8) return;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = v >> 24;
}

bool Texture::SetPixels(std::span<const uint8_t> bytes) {
    Paint();
    if (isRenderTarget() || bytes.size() != pixels_.size()) {
        Log::Error("Texture: " + std::to_string(bytes.size()) + " bytes given for a " + std::to_string(width_) + "x" +
                   std::to_string(height_) + " image that needs " + std::to_string(pixels_.size()));
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), pixels_.begin());
    Apply();
    return true;
}

std::shared_ptr<Texture> Texture::Solid(const Color& c) {
    auto t = std::make_shared<Texture>(1, 1);
    t->SetPixel(0, 0, c);
    t->mipmaps = false;
    t->filterMode = FilterMode::Point;
    return t;
}

std::shared_ptr<Texture> Texture::White() {
    // One instance shared by every caller, so editing it would change it for all of them.
    static const std::shared_ptr<Texture> white = Solid(Color::White());
    return white;
}

std::shared_ptr<Texture> Texture::Checker(int size, int cells, const Color& a, const Color& b) {
    size = std::max(1, size);
    // No more cells than pixels, so each square is at least one pixel wide. With size 8 and 2
    // cells, x from 0 to 3 falls in cell 0 and 4 to 7 in cell 1; an odd sum of cells picks b.
    cells = std::clamp(cells, 1, size);
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x * cells / size + y * cells / size) % 2) ? b : a);
    t->filterMode = FilterMode::Point;
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture> Texture::Gradient(int width, int height, const Color& bottom, const Color& top) {
    auto t = std::make_shared<Texture>(width, height);
    for (int y = 0; y < t->height(); ++y) {
        // Dividing by height - 1 gives the last row exactly the top colour; a one-row image takes
        // the bottom colour instead of dividing by zero.
        Color c = Color::Lerp(bottom, top, t->height() > 1 ? float(y) / float(t->height() - 1) : 0.0f);
        for (int x = 0; x < t->width(); ++x) t->SetPixel(x, y, c);
    }
    t->wrapMode = TextureWrapMode::Clamp;
    t->mipmaps = false;
    return t;
}

std::shared_ptr<Texture> Texture::SoftDot(int size) {
    size = std::max(1, size);
    // size is captured by value because the painter runs after this function has returned.
    auto t = Painted(size, size, [size](std::span<uint8_t> pixels) {
        const float r = size * 0.5f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Distance from the pixel's centre to the image's centre, as a fraction of the
                // radius. At size 4, pixel (1, 1) gives d = 0.354 and k = 0.646, which the
                // smoothstep below turns into alpha 0.71; the corner has d = 1.06 and is fully
                // transparent.
                float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
                float k = std::clamp(1.0f - d, 0.0f, 1.0f);
                const uint32_t v = Color(1, 1, 1, k * k * (3 - 2 * k)).ToRgba8();
                uint8_t* p = &pixels[(static_cast<size_t>(y) * size + x) * 4];
                p[0] = v & 0xff;
                p[1] = (v >> 8) & 0xff;
                p[2] = (v >> 16) & 0xff;
                p[3] = v >> 24;
            }
    });
    t->wrapMode = TextureWrapMode::Clamp;
    return t;
}

}  // namespace engine
