#pragma once
// Canvas: the root of a screen overlay. Put it on an object (usually a root, with a RectTransform) and build the
// UI below it; the canvas covers the whole screen, in canvas units scaled by the object's CanvasScaler (one canvas
// unit is one pixel without one). Canvases with a higher sortingOrder draw on top and catch pointers first;
// equal orders go by the order they were enabled. A canvas below another one is its own screen, not part of it.
//
// The UI lays every canvas out (placements of all rectangles, canvas-group effects) in a frame whose pointers
// need it — the first press, move or lift of the frame finds its target in a fresh layout — and before drawing.
// A frame without pointer changes and without drawing (a headless race) lays nothing out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas2D;
class Graphic;

class Canvas final : public Behaviour {
    BR_COMPONENT(Canvas)
public:
    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    int sortingOrder = 0;

    // Pixels per canvas unit, and the canvas's size in canvas units.
    float scaleFactor() const;
    Vector2 size() const;
    // Screen pixels (origin bottom-left) ↔ canvas units (origin bottom-left of the canvas).
    Vector2 ScreenToCanvasPoint(const Vector2& screenPoint) const;
    Vector2 CanvasToScreenPoint(const Vector2& canvasPoint) const;
    // A UI world point (a world corner of a rectangle) on the screen: overlay canvases place their world in
    // screen pixels, so this keeps x and y.
    static Vector2 WorldToScreenPoint(const Vector3& uiWorldPoint) { return Vector2(uiWorldPoint); }
    // The canvas's own placement: its rectangle fills the screen.
    RectTransform::Placement RootPlacement() const;

    // The screen the UI lays out for: the renderer's (the null renderer's size in headless runs).
    static Vector2 ScreenSize();

    // Enabled canvases on active objects, bottom first.
    static const std::vector<Canvas*>& Sorted();

    // One graphic as the last layout pass saw it: where it is and what the groups above it do.
    struct Element {
        Ref<Graphic> graphic;
        RectTransform::Placement placement;
        float alpha = 1.0f;
        bool blocksRaycasts = true;
    };
    // Places every rectangle and lists the graphics in draw order.
    void Layout();
    // How many layout passes have run (all canvases), to check a frame does only the layout it needs.
    static uint64_t layoutPasses();
    const std::vector<Element>& elements() const { return elements_; }
    // Draws the last layout into the 2D canvas.
    void Draw(Canvas2D& canvas) const;
    // The top-most raycast target under a screen point in the last layout (nullptr when none).
    Graphic* Raycast(const Vector2& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Visit(SceneObject& object, const RectTransform::Placement& parent, CanvasGroup::Effect effect);
    void AddGraphic(Graphic& g, const RectTransform::Placement& placement, const CanvasGroup::Effect& effect);

    std::vector<Element> elements_;
    uint64_t enableSerial_ = 0;
};

}  // namespace engine
