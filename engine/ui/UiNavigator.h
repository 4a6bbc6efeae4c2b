#pragma once
// UiNavigator: the keyboard and the gamepad on a canvas's buttons, toggles, drop-downs and sliders. The arrow keys
// (or the pad) move a visible focus frame between the ones that are up — inside the top-most open modal when one is
// open — picking the nearest in that direction; Enter or A presses a button, flips a toggle or opens a drop-down's
// list (the keys then stay on the list's options until one is chosen or Escape closes it); Left and Right move a
// focused slider a tenth of its range, and move on past it at its ends; Escape or B raises onBack. The frame sits
// on the focused element (as its last child, so it is drawn over it) and goes when the element goes.
// Press and Back also take a key by name, so scripted play can use the same path as the keys. An overlay over the
// whole game can take every key for itself (keyOwner).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Key.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class UiNavigator : public Behaviour {
    BR_COMPONENT(UiNavigator)
public:
    enum class Move { None, Up, Down, Left, Right, Press, Back };

    // Panels that take the keys while they are up (a prompt over a menu); the last open one wins.
    std::vector<Ref<SceneObject>> modals;
    // Only the modals take the keys: with none up the keys are left to the game (a race drives with the arrows).
    bool modalsOnly = false;
    Color frameColor = Color::FromHex(0xFFB020);
    float frameWidth = 4.0f;
    // Raised by Escape or B.
    UiEvent<> onBack;

    // A navigator over the whole game (a full-screen ad's): while it is up and enabled, every other navigator
    // leaves the keys alone, and current() is this one.
    static inline Ref<UiNavigator> keyOwner;

    void Update() override;
    void OnDisable() override;
    void RemapRefs(RefRemap& remap) override;

    // Does what the key would (the arrows, Return, KeypadEnter, Escape); false for a key it does not use.
    bool PressKey(Key key);
    void Apply(Move move);

    Selectable* focused() const { return focused_.get(); }
    // The elements the keys can reach now.
    std::vector<Selectable*> Candidates() const;

    static UiNavigator* current();

private:
    Move ReadInput() const;
    // Where the keys are: the top-most open modal, or the navigator's own object.
    const SceneObject* Scope() const;
    void Focus(Selectable* element);
    void MoveFocus(const Vector2& direction);
    // A focused slider moved along by Left or Right; false at its end that way (the focus moves on instead).
    static bool Slide(Selectable* element, float direction);
    void PlaceFrame();

    Ref<Selectable> focused_;
    Ref<SceneObject> frame_;
};

}  // namespace engine
