/*
 * Turns the object tree under a canvas into a flat list of graphics, then draws and hit-tests from
 * that list. Layout walks the tree parents first, carrying the placement and group effect down
 * through Visit, and AddGraphic appends to elements_. Draw runs through the list forwards and
 * Raycast backwards, so both answer from the last Layout and need one to have run. Enabled
 * canvases sit in a shared registry that Sorted puts in order.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t g_enableSerial = 0;
uint64_t g_layoutPasses = 0;
}  // namespace

// The registry entry, enable serial and element list are not copied; a copy gets its own through
// OnEnable and Layout.
Canvas::Canvas(const Canvas& other) : Behaviour(other), sortingOrder(other.sortingOrder) {}

// The registry holds raw pointers, so an entry must not outlive its canvas. Erasing one that
// OnDisable already removed does nothing.
Canvas::~Canvas() {
    std::erase(Registry(), this);
}

void Canvas::OnEnable() {
    RectTransform::PartsChangedOn(*this);
    // A fresh serial on each enable puts a re-enabled canvas above others of equal sortingOrder.
    enableSerial_ = ++g_enableSerial;
    auto& r = Registry();
    if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
    RectTransform::PartsChangedOn(*this);
    std::erase(Registry(), this);
    elements_.clear();
}

void Canvas::OnDestroy() {
    RectTransform::PartsChangedOn(*this);
}

// Sorts the registry in place and returns it, not a copy, so enabling or disabling a canvas
// changes the vector a caller is looping over. Orders 0, 5, 0 with serials 1, 2, 3 come out as
// serials 1, 3, 2.
const std::vector<Canvas*>& Canvas::Sorted() {
    auto& r = Registry();
    // Insertion sort: stable, allocation-free, and almost always already in order.
    for (size_t i = 1; i < r.size(); ++i) {
        Canvas* c = r[i];
        size_t j = i;
        const auto below = [c](const Canvas* o) {
            return o->sortingOrder > c->sortingOrder ||
                   (o->sortingOrder == c->sortingOrder && o->enableSerial_ > c->enableSerial_);
        };
        while (j > 0 && below(r[j - 1])) {
            r[j] = r[j - 1];
            --j;
        }
        r[j] = c;
    }
    return r;
}

// At least 1 by 1, so the scaler's ratios and the canvas size stay above zero even when the screen
// reports no size.
Vector2 Canvas::ScreenSize() {
    const glm::ivec2 s = Screen::size();
    return Vector2(std::max(1, s.x), std::max(1, s.y));
}

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFor(ScreenSize()) : 1.0f;
}

Vector2 Canvas::size() const {
    return ScreenSize() / scaleFactor();
}

Vector2 Canvas::ScreenToCanvasPoint(const Vector2& p) const {
    return p / scaleFactor();
}
Vector2 Canvas::CanvasToScreenPoint(const Vector2& p) const {
    return p * scaleFactor();
}

// The canvas origin is the screen's centre. On a 1920 by 1080 screen at scale 1.5 the rectangle is
// 1280 by 720 from (-640, -360), and the matrix takes that corner to -640 * 1.5 + 960 = 0 and -360
// * 1.5 + 540 = 0.
RectTransform::Placement Canvas::RootPlacement() const {
    const float s = scaleFactor();
    const Vector2 screen = ScreenSize();
    const Vector2 sz = screen / s;
    RectTransform::Placement p;
    p.toScreen = glm::mat3(s, 0, 0, 0, s, 0, screen.x * 0.5f, screen.y * 0.5f, 1);
    p.rect = Rect(-sz.x * 0.5f, -sz.y * 0.5f, sz.x, sz.y);
    return p;
}

namespace {
void Apply(const CanvasGroup& g, CanvasGroup::Effect& effect) {
    if (!g.enabled()) return;
    // The reset comes before the group's own values, so these still count while what was gathered
    // above is dropped.
    if (g.ignoreParentGroups) effect = CanvasGroup::Effect{};
    effect.alpha *= Mathf::Clamp01(g.alpha);
    effect.interactable = effect.interactable && g.interactable;
    effect.blocksRaycasts = effect.blocksRaycasts && g.blocksRaycasts;
}
}  // namespace

uint64_t Canvas::layoutPasses() {
    return g_layoutPasses;
}

void Canvas::Layout() {
    ++g_layoutPasses;
    // Cleared before the early returns, so a canvas on an inactive object draws nothing and
    // catches no pointers.
    elements_.clear();
    if (!hasOwner()) return;
    SceneObject& root = gameObject();
    if (!root.activeInHierarchy()) return;
    const RectTransform::Placement rootPlacement = RootPlacement();
    CanvasGroup::Effect effect;
    // The canvas object's own groups and graphics, then the tree below.
    for (const auto& c : root.components())
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) Apply(*g, effect);
    if (RectTransform* rt = RectTransform::Of(root)) rt->SetLayoutState(effect.interactable, Time::frameCount());
    // A second loop, because a group listed after a graphic on the same object must still affect
    // it.
    for (const auto& c : root.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get())) AddGraphic(*g, rootPlacement, effect);
    for (Transform* child : root.transform().children()) Visit(child->gameObject(), rootPlacement, effect);
}

void Canvas::AddGraphic(Graphic& g, const RectTransform::Placement& placement, const CanvasGroup::Effect& effect) {
    if (g.enabled()) elements_.push_back({Ref<Graphic>(g), placement, effect.alpha, effect.blocksRaycasts});
}

// The effect is taken by value: each branch changes its own copy, and a group never reaches its
// siblings. An inactive object ends the walk for everything below it.
void Canvas::Visit(SceneObject& object, const RectTransform::Placement& parent, CanvasGroup::Effect effect) {
    if (!object.activeSelf()) return;
    RectTransform* rt = RectTransform::Of(object);
    const RectTransform::Parts* parts = rt ? &rt->parts() : nullptr;
    if (parts && !parts->more) {
        // The usual object: a rectangle with at most one graphic and one group, found without a search.
        if (const Canvas* inner = parts->canvas.get(); inner && inner->enabled()) return;
        const RectTransform::Placement placement = rt->PlaceIn(parent);
        if (const CanvasGroup* g = parts->group.get()) Apply(*g, effect);
        rt->SetLayoutState(effect.interactable, Time::frameCount());
        if (Graphic* g = parts->graphic.get()) AddGraphic(*g, placement, effect);
        for (Transform* child : object.transform().children()) Visit(child->gameObject(), placement, effect);
        return;
    }
    // A canvas further down is a screen of its own, laid out and sorted by itself.
    if (const Canvas* inner = object.GetComponent<Canvas>(); inner && inner->enabled()) return;
    // An object without a rectangle passes its parent's on.
    const RectTransform::Placement placement = rt ? rt->PlaceIn(parent) : parent;
    const auto& components = object.components();
    for (const auto& c : components)
        if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) Apply(*g, effect);
    // Stamped with the frame number, so the rectangle knows which frame its interactable state
    // belongs to.
    if (rt) rt->SetLayoutState(effect.interactable, Time::frameCount());
    for (const auto& c : components)
        if (auto* g = dynamic_cast<Graphic*>(c.get())) AddGraphic(*g, placement, effect);
    for (Transform* child : object.transform().children()) Visit(child->gameObject(), placement, effect);
}

void Canvas::Draw(Canvas2D& canvas) const {
    // The caller's sort order is put back afterwards, as the 2D canvas is shared with whoever
    // draws next.
    const int previousOrder = canvas.sortOrder();
    canvas.SetSortOrder(sortingOrder);
    for (const Element& e : elements_)
        if (Graphic* g = e.graphic.get()) g->Draw(canvas, e.placement, g->DrawColor(e.alpha));
    canvas.SetSortOrder(previousOrder);
}

// Goes from the last drawn graphic to the first, so the top one wins. Whether the graphic still
// exists, is active and is a raycastTarget is read now; its placement and blocksRaycasts come from
// the last layout.
Graphic* Canvas::Raycast(const Vector2& screenPoint) const {
    for (size_t i = elements_.size(); i-- > 0;) {
        const Element& e = elements_[i];
        Graphic* g = e.graphic.get();
        if (!g || !g->raycastTarget || !e.blocksRaycasts || !g->isActiveAndEnabled()) continue;
        if (g->HitTest(screenPoint, e.placement)) return g;
    }
    return nullptr;
}

}  // namespace engine
