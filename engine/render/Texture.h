#pragma once
// Texture: an image the renderer samples, kept on the CPU as pixels and uploaded when it changes. Pixels run
// row by row from the bottom row up (texture coordinate v = 0 is the bottom), four bytes RGBA, or one byte for
// single-channel images (the font atlas). Textures are shared resources: hold them by shared_ptr.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class TextureFormat { RGBA8, R8 };
enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA8);
    // Fills the pixels of a new image (all bytes 255 before it runs).
    using Painter = std::function<void(std::span<uint8_t> pixels)>;
    // An image whose pixels `paint` fills on their first use (the renderer's upload, a read, a write, a copy), so a
    // picture nothing ever shows — all of them in a run that draws nothing — is never painted.
    static std::shared_ptr<Texture> Painted(int width, int height, Painter paint,
                                            TextureFormat format = TextureFormat::RGBA8);
    // A copy has the same pixels and settings and its own GPU copy.
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int bytesPerPixel() const { return format_ == TextureFormat::RGBA8 ? 4 : 1; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    bool mipmaps = true;

    // Pixel access (x, y from the bottom-left). Writing does not reach the GPU until Apply().
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& c);
    // The whole image: width × height × bytesPerPixel bytes. A wrong size is refused with a logged error.
    bool SetPixels(std::span<const uint8_t> bytes);
    std::span<const uint8_t> pixels() const {
        Paint();
        return pixels_;
    }
    std::span<uint8_t> mutablePixels() {
        Paint();
        return pixels_;
    }
    // Marks the pixels changed: the renderer uploads them before the next draw that uses the texture.
    void Apply() { ++version_; }
    uint32_t version() const { return version_; }

    // A render texture has no CPU pixels; the GPU draws into it.
    virtual bool isRenderTarget() const { return false; }

    // Generated images.
    static std::shared_ptr<Texture> Solid(const Color& c);
    static std::shared_ptr<Texture> White();
    // cells × cells squares of the two colours on a size × size image (point-filtered so edges stay crisp).
    static std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
    // A vertical gradient, bottom colour to top colour.
    static std::shared_ptr<Texture> Gradient(int width, int height, const Color& bottom, const Color& top);
    // A round spot fading out towards its edge (particles).
    static std::shared_ptr<Texture> SoftDot(int size);

    // Back-end data; only the renderer looks at it.
    GpuResource* gpu() const { return gpu_.get(); }
    void SetGpu(std::unique_ptr<GpuResource> g) const { gpu_ = std::move(g); }

protected:
    Texture(int width, int height, TextureFormat format, bool withPixels);

private:
    // Runs a painter still waiting, once.
    void Paint() const {
        if (painter_) std::call_once(painted_, [this] { PaintNow(); });
    }
    void PaintNow() const;

    int width_;
    int height_;
    TextureFormat format_;
    mutable std::vector<uint8_t> pixels_;
    Painter painter_;  // set until the pixels are painted
    mutable std::once_flag painted_;
    uint32_t version_ = 1;
    mutable std::unique_ptr<GpuResource> gpu_;
};

}  // namespace engine
