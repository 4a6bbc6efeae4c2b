#pragma once
// Key: every key, mouse button and gamepad button the game can ask about by code. The names are the ones the
// input mapping file (assets/input.json) uses; they are matched without regard to case.
//
// Keyboard keys are physical positions (the key where W sits on a US keyboard is W on every layout), so the
// driving keys stay under the left hand on any keyboard.
//
// Gamepad buttons of the first connected gamepad, Xbox layout:
//   JoystickButton0  A              JoystickButton10 D-pad up
//   JoystickButton1  B              JoystickButton11 D-pad down
//   JoystickButton2  X              JoystickButton12 D-pad left
//   JoystickButton3  Y              JoystickButton13 D-pad right
//   JoystickButton4  LB (left bumper)   JoystickButton14 Guide (the logo button)
//   JoystickButton5  RB (right bumper)  JoystickButton15 Misc (share / capture)
//   JoystickButton6  Back           JoystickButton16..19 paddles 1..4
//   JoystickButton7  Start
//   JoystickButton8  left stick click
//   JoystickButton9  right stick click
// Mouse0 is the left mouse button, Mouse1 the right, Mouse2 the middle, Mouse3 / Mouse4 the side buttons.
#include <optional>
#include <string_view>

namespace engine {

// clang-format off
// The parameter is not called X: the key X would be replaced by it.
#define BR_KEY_LIST(KEY)                                                                                               \
    KEY(None) KEY(A) KEY(B) KEY(C) KEY(D) KEY(E) KEY(F) KEY(G) KEY(H) KEY(I) KEY(J) KEY(K) KEY(L) KEY(M) KEY(N)        \
    KEY(O) KEY(P) KEY(Q) KEY(R) KEY(S) KEY(T) KEY(U) KEY(V) KEY(W) KEY(X) KEY(Y) KEY(Z) KEY(Alpha0) KEY(Alpha1)        \
    KEY(Alpha2) KEY(Alpha3) KEY(Alpha4) KEY(Alpha5) KEY(Alpha6) KEY(Alpha7) KEY(Alpha8) KEY(Alpha9) KEY(Keypad0)       \
    KEY(Keypad1) KEY(Keypad2) KEY(Keypad3) KEY(Keypad4) KEY(Keypad5) KEY(Keypad6) KEY(Keypad7) KEY(Keypad8)            \
    KEY(Keypad9) KEY(KeypadPeriod) KEY(KeypadDivide) KEY(KeypadMultiply) KEY(KeypadMinus) KEY(KeypadPlus)              \
    KEY(KeypadEnter) KEY(UpArrow) KEY(DownArrow) KEY(LeftArrow) KEY(RightArrow) KEY(Space) KEY(Return) KEY(Escape)     \
    KEY(Backspace) KEY(Tab) KEY(Delete) KEY(Insert) KEY(Home) KEY(End) KEY(PageUp) KEY(PageDown) KEY(LeftShift)        \
    KEY(RightShift) KEY(LeftControl) KEY(RightControl) KEY(LeftAlt) KEY(RightAlt) KEY(CapsLock) KEY(F1) KEY(F2)        \
    KEY(F3) KEY(F4) KEY(F5) KEY(F6) KEY(F7) KEY(F8) KEY(F9) KEY(F10) KEY(F11) KEY(F12) KEY(Minus) KEY(Equals)          \
    KEY(LeftBracket) KEY(RightBracket) KEY(Semicolon) KEY(Quote) KEY(Comma) KEY(Period) KEY(Slash) KEY(Backslash)      \
    KEY(BackQuote) KEY(Pause) KEY(Mouse0) KEY(Mouse1) KEY(Mouse2) KEY(Mouse3) KEY(Mouse4) KEY(JoystickButton0)         \
    KEY(JoystickButton1) KEY(JoystickButton2) KEY(JoystickButton3) KEY(JoystickButton4) KEY(JoystickButton5)           \
    KEY(JoystickButton6) KEY(JoystickButton7) KEY(JoystickButton8) KEY(JoystickButton9) KEY(JoystickButton10)          \
    KEY(JoystickButton11) KEY(JoystickButton12) KEY(JoystickButton13) KEY(JoystickButton14) KEY(JoystickButton15)      \
    KEY(JoystickButton16) KEY(JoystickButton17) KEY(JoystickButton18) KEY(JoystickButton19)
// clang-format on

enum class Key : int {
#define BR_KEY_ENUM(name) name,
    BR_KEY_LIST(BR_KEY_ENUM)
#undef BR_KEY_ENUM
        Count
};

inline constexpr int kKeyCount = static_cast<int>(Key::Count);
inline constexpr int kMouseButtonCount = 5;
inline constexpr int kJoystickButtonCount = 20;

// Gamepad buttons by their place in the numbering above.
enum class GamepadButton : int {
    A = 0,
    B = 1,
    X = 2,
    Y = 3,
    LB = 4,
    RB = 5,
    Back = 6,
    Start = 7,
    LeftStick = 8,
    RightStick = 9,
    DPadUp = 10,
    DPadDown = 11,
    DPadLeft = 12,
    DPadRight = 13,
    Guide = 14,
    Misc = 15,
    Paddle1 = 16,
    Paddle2 = 17,
    Paddle3 = 18,
    Paddle4 = 19
};

constexpr Key MouseKey(int button) {
    return static_cast<Key>(static_cast<int>(Key::Mouse0) + button);
}
constexpr Key JoystickKey(int button) {
    return static_cast<Key>(static_cast<int>(Key::JoystickButton0) + button);
}
constexpr Key JoystickKey(GamepadButton button) {
    return JoystickKey(static_cast<int>(button));
}
constexpr bool IsMouseKey(Key k) {
    return k >= Key::Mouse0 && k <= Key::Mouse4;
}
constexpr bool IsJoystickKey(Key k) {
    return k >= Key::JoystickButton0 && k <= Key::JoystickButton19;
}

// "LeftShift", "JoystickButton3", ...; "" for Key::Count or out-of-range values.
std::string_view KeyName(Key key);
// Case-insensitive; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace engine
