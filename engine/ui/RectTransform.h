#pragma once
// RectTransform: where a UI object's rectangle sits inside its parent's. The scene Transform keeps the hierarchy,
// the local scale and the local rotation (a wheel graphic turns by its z angle, a countdown number pops by its
// scale); this component adds the rectangle:
// - anchorMin / anchorMax: the corners of the anchor area, as fractions of the parent's rectangle (0,0 bottom-left,
//   1,1 top-right). Equal anchors pin a point; different ones stretch with the parent.
// - sizeDelta: the size added to the anchor area (the plain size when the anchors are equal).
// - pivot: the point of the own rectangle (fractions) that sits at the anchored position and that rotation and
//   scale turn about.
// - anchoredPosition: the pivot's offset from the anchor reference point.
// Sizes and positions are in canvas units: the 1280 × 720 reference screen the canvas scales (see CanvasScaler).
// The scene Transform's position is not used: move a rectangle with anchoredPosition (tween it with Tween::Value).
// "World" for the UI is the screen: world corners and positions are pixels, origin bottom-left, y up.
#include <array>
#include <glm/mat3x3.hpp>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Rect.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class SceneObject;

// Common anchor places, for building layouts in code.
enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Stretch,  // the whole parent
};

class RectTransform final : public Component {
    BR_COMPONENT(RectTransform)
public:
    RectTransform() = default;
    // A copy has the same rectangle; it finds its own object's parts.
    RectTransform(const RectTransform& other);

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};
    Vector2 anchoredPosition{0.0f, 0.0f};

    // Where the rectangle is on screen: canvas units → pixels, and the rectangle around the pivot in canvas units.
    struct Placement {
        glm::mat3 toScreen{1.0f};
        Rect rect;
    };

    // The rectangle in its own space: the pivot is at (0, 0).
    Rect rect() const { return ComputePlacement().rect; }
    // Screen-pixel corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The centre of the screen rectangle spanned by the bottom-left and top-right world corners.
    Vector2 screenCenter() const;
    // Whether a screen point falls inside the rectangle (rotation and scale included).
    bool ContainsScreenPoint(const Vector2& screenPoint) const;
    // A screen point in the rectangle's own space; false when the rectangle has no area (scaled to zero).
    bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
    Vector2 LocalPointToScreen(const Vector2& localPoint) const;

    // The canvas this rectangle is drawn on: the nearest one on it or above it (nullptr when none).
    Canvas* canvas() const;
    RectTransform* parentRect() const;

    // Conveniences for building layouts.
    // Pins the rectangle to one of the anchor places with the pivot at that same place (TopRight: the top-right
    // corner sits at position from the parent's top-right corner). Stretch fills the parent, inset by position.
    void Place(Anchor anchor, const Vector2& position, const Vector2& size);
    void SetAnchors(const Vector2& min, const Vector2& max);
    // Fills the parent with margins (left, bottom, right, top) in canvas units.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // The offsets of the rectangle's corners from the anchor area's corners.
    Vector2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    Vector2 offsetMax() const { return anchoredPosition + sizeDelta * (Vector2(1.0f) - pivot); }
    void SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax);

    // The full computation, walking up to the canvas (used by the queries above).
    Placement ComputePlacement() const;
    // The placement inside the parent's placement.
    Placement PlaceIn(const Placement& parent) const;

    // The object's rectangle, found without a search through all its components (nullptr when it has none).
    static RectTransform* Of(const SceneObject& object);

    // The UI components on this object the layout pass needs, found once and kept until they change (the UI's
    // components report their comings and goings). `more`: several graphics or groups; look them all up.
    struct Parts {
        Ref<Canvas> canvas;
        Ref<CanvasGroup> group;
        Ref<Graphic> graphic;
        bool more = false;
        size_t componentCount = SIZE_MAX;
    };
    const Parts& parts() const;
    void MarkPartsChanged() { parts_.componentCount = SIZE_MAX; }
    // A UI component came to, left or was switched on or off on its object: that object's rectangle (if any)
    // looks its parts up again.
    static void PartsChangedOn(const Component& changed);

    // Whether the canvas groups above let this object's widgets take the player's input, as the last layout
    // pass found it, and that pass's frame number.
    bool layoutInteractable() const { return layoutInteractable_; }
    uint64_t layoutFrame() const { return layoutFrame_; }
    void SetLayoutState(bool interactable, uint64_t frame) {
        layoutInteractable_ = interactable;
        layoutFrame_ = frame;
    }

private:
    mutable Parts parts_;
    bool layoutInteractable_ = true;
    uint64_t layoutFrame_ = 0;
};

}  // namespace engine
