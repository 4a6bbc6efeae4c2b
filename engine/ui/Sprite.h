#pragma once
// Sprite: the part of a texture an Image shows, with an optional border for nine-slice drawing (the corners keep
// their size while the middle stretches, so one small rounded-rectangle picture makes panels of any size).
// Also the procedural sprites the game's screens are made of — rounded rectangles, discs and rings — so panels,
// buttons and gauges look finished without any art files. Sprites are shared: hold them by shared_ptr.
#include <memory>

#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    std::shared_ptr<Texture> texture;
    // The part of the texture, in pixels from its bottom-left.
    Rect rect;
    // Nine-slice border in pixels: left, bottom, right, top.
    Vector4 border{0.0f};
    // Texture pixels per canvas unit for the border: 2 draws a 16-pixel corner 8 units big.
    float pixelsPerUnit = 1.0f;

    // The whole texture (or a part of it) as a sprite.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector4& border = Vector4(0.0f), float pixelsPerUnit = 1.0f);

    // White, anti-aliased, baked once per size and shared. Tint them with the image's colour.
    // A nine-slice rounded rectangle whose corners have this radius in canvas units (use the image type Sliced).
    static std::shared_ptr<Sprite> RoundedRect(int radius);
    // The rim of that rectangle alone, `thickness` canvas units wide (at most the radius): an outline that keeps
    // a key's edge in sight on any ground (Sliced too).
    static std::shared_ptr<Sprite> RoundedFrame(int radius, int thickness);
    // A filled disc.
    static std::shared_ptr<Sprite> Circle();
    // A ring whose band is this fraction (0 .. 1) of the radius: gauges with a radial fill.
    static std::shared_ptr<Sprite> Ring(float thickness);
    // A closed padlock (white, tinted by the image's colour): a rounded body with a keyhole under a shackle.
    static std::shared_ptr<Sprite> Padlock();

    // The rect in texture coordinates (0 .. 1 from the bottom-left).
    Rect uvRect() const;
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace engine
