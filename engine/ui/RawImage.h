#pragma once
// RawImage: any texture over the rectangle — a camera's render texture (the minimap) or a generated picture.
// uvRect picks the part shown, in texture coordinates (0 .. 1 from the bottom-left). No texture: a plain colour.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    BR_COMPONENT(RawImage)
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& drawColor) override;
};

}  // namespace engine
