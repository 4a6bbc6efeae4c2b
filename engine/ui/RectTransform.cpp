/*
 * Turns anchors, pivot and offsets into a matrix to screen pixels plus a rectangle around the
 * pivot. ComputePlacement climbs the parents recursively until a canvas supplies the root
 * placement, and PlaceIn then adds one level at a time on the way back. The point and corner
 * queries run this climb afresh on every call, so they follow a changed field at once but cost
 * more the deeper the object sits. Separately, parts() caches the object's UI components for the
 * layout pass.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <typeinfo>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
// The 1 in the third place makes the matrix's translation column count.
Vector2 Apply(const glm::mat3& m, const Vector2& p) {
    return Vector2(m * glm::vec3(p, 1.0f));
}

Vector2 AnchorPoint(Anchor a) {
    switch (a) {
        case Anchor::TopLeft:
            return {0, 1};
        case Anchor::Top:
            return {0.5f, 1};
        case Anchor::TopRight:
            return {1, 1};
        case Anchor::Left:
            return {0, 0.5f};
        case Anchor::Center:
            return {0.5f, 0.5f};
        case Anchor::Right:
            return {1, 0.5f};
        case Anchor::BottomLeft:
            return {0, 0};
        case Anchor::Bottom:
            return {0.5f, 0};
        case Anchor::BottomRight:
            return {1, 0};
        case Anchor::Stretch:
            return {0.5f, 0.5f};
    }
    return {0.5f, 0.5f};
}
}  // namespace

// parts_ and the layout state stay at their defaults. A copied parts_ would refer to the other
// object's components, and parts() would accept it whenever both objects have equally many.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin(other.anchorMin),
      anchorMax(other.anchorMax),
      pivot(other.pivot),
      sizeDelta(other.sizeDelta),
      anchoredPosition(other.anchoredPosition) {}

RectTransform* RectTransform::Of(const SceneObject& object) {
    // The class is final, so comparing the exact type is enough (and much cheaper than a cast per component).
    for (const auto& c : object.components())
        if (c && typeid(*c) == typeid(RectTransform)) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

void RectTransform::PartsChangedOn(const Component& changed) {
    if (!changed.hasOwner()) return;
    if (RectTransform* rt = Of(changed.gameObject())) rt->MarkPartsChanged();
}

const RectTransform::Parts& RectTransform::parts() const {
    const auto& components = gameObject().components();
    // A matching count is taken as unchanged. A change that leaves the count alone has to go
    // through MarkPartsChanged, whose SIZE_MAX never equals a real count.
    if (parts_.componentCount == components.size()) return parts_;
    Parts p;
    for (const auto& c : components) {
        Component* raw = c.get();
        if (!raw) continue;
        // Canvas and CanvasGroup are matched by exact type, while graphics need the cast because
        // classes such as RawImage derive from Graphic.
        if (typeid(*raw) == typeid(Canvas)) {
            p.canvas = Ref<Canvas>(static_cast<Canvas*>(raw));
        } else if (typeid(*raw) == typeid(CanvasGroup)) {
            // The last one found is kept: with two groups, group is the second and more is true.
            p.more = p.more || bool(p.group);
            p.group = Ref<CanvasGroup>(static_cast<CanvasGroup*>(raw));
        } else if (auto* g = dynamic_cast<Graphic*>(raw)) {
            p.more = p.more || bool(p.graphic);
            p.graphic = Ref<Graphic>(g);
        }
    }
    p.componentCount = components.size();
    parts_ = p;
    return parts_;
}

RectTransform* RectTransform::parentRect() const {
    // Looks at the direct parent alone; unlike the placement climb, it does not skip over a parent
    // without a rectangle.
    Transform* p = transform().parent();
    return p ? Of(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const {
    for (const SceneObject* o = &gameObject(); o; o = o->parentObject())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

namespace {
// The placement an object gives its children: a canvas covers the screen, a rectangle is its own, and an
// object without either passes its parent's on.
RectTransform::Placement PlacementFor(const SceneObject* o) {
    for (; o; o = o->parentObject()) {
        // The canvas is tried first, so on an object with both, the canvas decides. A rectangle's
        // ComputePlacement comes back to this function for its own parent.
        if (const Canvas* c = o->GetComponent<Canvas>()) return c->RootPlacement();
        if (const RectTransform* r = o->GetComponent<RectTransform>()) return r->ComputePlacement();
    }
    return RectTransform::Placement{};
}
}  // namespace

RectTransform::Placement RectTransform::PlaceIn(const Placement& parent) const {
    const Rect& pr = parent.rect;
    // Along x, a parent from -100 to 100 with anchors 0 and 1, sizeDelta -20, pivot 0.5 and no
    // offset gives a size of 180 and the pivot at 0, so the rectangle runs from -90 to 90.
    const Vector2 anchorLo = pr.min() + anchorMin * pr.size();
    const Vector2 anchorHi = pr.min() + anchorMax * pr.size();
    const Vector2 size = (anchorHi - anchorLo) + sizeDelta;
    const Vector2 pivotAt = anchorLo + (anchorHi - anchorLo) * pivot + anchoredPosition;

    // The scene transform's rotation and scale, seen on the screen plane.
    const Quaternion& q = transform().localRotation();
    const Vector3& s = transform().localScale();
    const Vector3 ax = q * Vector3(1, 0, 0);
    const Vector3 ay = q * Vector3(0, 1, 0);
    // The columns are the scaled x axis, the scaled y axis and the pivot's position. Dropping z
    // flattens turns out of the plane: 60 degrees about y halves the width.
    glm::mat3 local(1.0f);
    local[0] = glm::vec3(ax.x * s.x, ax.y * s.x, 0.0f);
    local[1] = glm::vec3(ay.x * s.y, ay.y * s.y, 0.0f);
    local[2] = glm::vec3(pivotAt, 1.0f);

    Placement out;
    // The parent's matrix stands on the left, so a point goes through the local step first.
    out.toScreen = parent.toScreen * local;
    // Laid out around the pivot so that rotation and scale turn about it: size 100 with pivot 0.25
    // runs from -25 to 75.
    out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    return out;
}

RectTransform::Placement RectTransform::ComputePlacement() const {
    if (const Canvas* c = GetComponent<Canvas>()) return c->RootPlacement();
    // Not under a canvas: laid out against an empty parent at the screen's origin.
    return PlaceIn(PlacementFor(gameObject().parentObject()));
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    const Placement p = ComputePlacement();
    const Rect& r = p.rect;
    const Vector2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = Vector3(Apply(p.toScreen, c[i]), 0.0f);
    return out;
}

Vector2 RectTransform::screenCenter() const {
    const auto corners = GetWorldCorners();
    return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
    const Placement p = ComputePlacement();
    const float det = glm::determinant(p.toScreen);
    // A matrix this close to singular has no usable inverse; localPoint is left unwritten.
    if (std::fabs(det) < 1e-12f) return false;
    localPoint = Apply(glm::inverse(p.toScreen), screenPoint);
    return true;
}

Vector2 RectTransform::LocalPointToScreen(const Vector2& localPoint) const {
    return Apply(ComputePlacement().toScreen, localPoint);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
    Vector2 local;
    // Testing in local space lets a plain bounds check serve a rotated rectangle. The && keeps
    // local from being read when the conversion fails.
    return ScreenPointToLocalPoint(screenPoint, local) && rect().Contains(local);
}

void RectTransform::Place(Anchor anchor, const Vector2& position, const Vector2& size) {
    // In a parent 200 wide, an inset of 10 with size 0 gives sizeDelta -20 and a width of 180,
    // centred.
    if (anchor == Anchor::Stretch) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        pivot = {0.5f, 0.5f};
        // position is the inset on every side; size adds to the parent's size.
        sizeDelta = size - 2.0f * position;
        anchoredPosition = {0, 0};
        return;
    }
    const Vector2 a = AnchorPoint(anchor);
    anchorMin = anchorMax = pivot = a;
    sizeDelta = size;
    // Offsets point inwards from the anchored edge, so (20, 20) at TopRight is 20 left and 20 down.
    anchoredPosition = Vector2(a.x == 1 ? -position.x : position.x, a.y == 1 ? -position.y : position.y);
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // Right and top are negated because offsets grow rightwards and upwards. With left 10 and
    // right 30, a parent 200 wide is filled from 10 to 170.
    SetOffsets({left, bottom}, {-right, -top});
}

void RectTransform::SetOffsets(const Vector2& lo, const Vector2& hi) {
    // Inverse of offsetMin and offsetMax for the current pivot, so set the pivot first: changing
    // it later moves the rectangle.
    sizeDelta = hi - lo;
    anchoredPosition = lo + sizeDelta * pivot;
}

}  // namespace engine
