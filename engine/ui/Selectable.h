#pragma once
// Selectable: the base of the widgets a player presses (Button, Toggle, Slider, Dropdown, InputField). It tracks
// the fingers over it and on it, and tints its target graphic for the state it is in: normal, highlighted (a
// finger or the mouse over it), pressed, or disabled (not interactable, by itself or through a CanvasGroup).
// Tints fade over fadeDuration on unscaled time, so menus over a paused race still respond.
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1.0f};
    Color pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    BR_COMPONENT(Selectable)
public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The graphic that shows the state; the object's own graphic when not set.
    Ref<Graphic> targetGraphic;

    // interactable, and no canvas group above switches it off.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return inside_ > 0; }
    bool isPointerDown() const { return down_ > 0; }
    bool isSelected() const { return selected_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapRefs(RefRemap& remap) override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    Graphic* target() const { return targetGraphic.get(); }
    // Moves the tint to the state's colour (at once, or fading).
    void ApplyState(bool instant);

private:
    int down_ = 0;
    int inside_ = 0;
    bool selected_ = false;
};

}  // namespace engine
