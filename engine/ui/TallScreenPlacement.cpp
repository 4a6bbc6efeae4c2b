/*
 * Switches a rectangle between two placements as the screen's proportions change. Apply runs on
 * enabling and in each LateUpdate, but writes to the rectangle only when the orientation differs
 * from the one last applied.
 */
#include "engine/ui/TallScreenPlacement.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool TallScreenPlacement::ScreenIsTall() {
    const Vector2 screen = Canvas::ScreenSize();
    return screen.y > screen.x;
}

TallScreenPlacement& TallScreenPlacement::Add(SceneObject& object, Anchor anchor, Vector2 position, Vector2 size,
                                              float scale) {
    TallScreenPlacement& tall = object.AddComponent<TallScreenPlacement>();
    tall.anchor = anchor;
    tall.position = position;
    tall.size = size;
    tall.scale = scale;
    return tall;
}

void TallScreenPlacement::Apply() {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Must come before the first tall placement overwrites these values. They are taken once, so
    // later edits to the wide layout are lost on the next return from tall.
    if (!wide_)
        wide_ = Wide{rt->anchorMin,        rt->anchorMax, rt->pivot,
                     rt->anchoredPosition, rt->sizeDelta, transform().localScale()};
    const bool tall = ScreenIsTall();
    if (tall == tall_) return;
    tall_ = tall;
    if (tall) {
        // One positive component is enough to use size whole: (300, 0) is taken as it stands.
        rt->Place(anchor, position, size.x > 0.0f || size.y > 0.0f ? size : wide_->sizeDelta);
        transform().SetLocalScale(Vector3(scale, scale, 1.0f));
    } else {
        rt->anchorMin = wide_->anchorMin;
        rt->anchorMax = wide_->anchorMax;
        rt->pivot = wide_->pivot;
        rt->anchoredPosition = wide_->anchoredPosition;
        rt->sizeDelta = wide_->sizeDelta;
        transform().SetLocalScale(wide_->scale);
    }
}

}  // namespace engine
