#pragma once
// UiNavigator: the keyboard and the gamepad on a canvas's buttons. The arrow keys (or the pad) move a visible
// focus frame between the buttons that are up — inside the top-most open modal when one is open — picking the
// nearest button in that direction; Enter or A presses the focused button; Escape or B raises onBack. The frame
// sits on the focused button (as its last child, so it is drawn over it) and goes when the button goes.
// Press and Back also take a key by name, so scripted play can use the same path as the keys. An overlay over the
// whole game can take every key for itself (keyOwner).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Key.h"
#include "engine/render/Color.h"
#include "engine/ui/Button.h"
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

    Button* focused() const { return focused_.get(); }
    // The buttons the keys can reach now.
    std::vector<Button*> Candidates() const;

    static UiNavigator* current();

private:
    Move ReadInput() const;
    void Focus(Button* button);
    void MoveFocus(const Vector2& direction);
    void PlaceFrame();

    Ref<Button> focused_;
    Ref<SceneObject> frame_;
};

}  // namespace engine
