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
#define BR_KEY_LIST(X)                                                                                                 \
    X(None) X(A) X(B) X(C) X(D) X(E) X(F) X(G) X(H) X(I) X(J) X(K) X(L) X(M) X(N) X(O) X(P) X(Q) X(R) X(S) X(T)        \
    X(U) X(V) X(W) X(X) X(Y) X(Z) X(Alpha0) X(Alpha1) X(Alpha2) X(Alpha3) X(Alpha4) X(Alpha5) X(Alpha6) X(Alpha7)      \
    X(Alpha8) X(Alpha9) X(Keypad0) X(Keypad1) X(Keypad2) X(Keypad3) X(Keypad4) X(Keypad5) X(Keypad6) X(Keypad7)        \
    X(Keypad8) X(Keypad9) X(KeypadPeriod) X(KeypadDivide) X(KeypadMultiply) X(KeypadMinus) X(KeypadPlus)               \
    X(KeypadEnter) X(UpArrow) X(DownArrow) X(LeftArrow) X(RightArrow) X(Space) X(Return) X(Escape) X(Backspace)        \
    X(Tab) X(Delete) X(Insert) X(Home) X(End) X(PageUp) X(PageDown) X(LeftShift) X(RightShift) X(LeftControl)          \
    X(RightControl) X(LeftAlt) X(RightAlt) X(CapsLock) X(F1) X(F2) X(F3) X(F4) X(F5) X(F6) X(F7) X(F8) X(F9) X(F10)    \
    X(F11) X(F12) X(Minus) X(Equals) X(LeftBracket) X(RightBracket) X(Semicolon) X(Quote) X(Comma) X(Period)           \
    X(Slash) X(Backslash) X(BackQuote) X(Pause) X(Mouse0) X(Mouse1) X(Mouse2) X(Mouse3) X(Mouse4)                      \
    X(JoystickButton0) X(JoystickButton1) X(JoystickButton2) X(JoystickButton3) X(JoystickButton4)                     \
    X(JoystickButton5) X(JoystickButton6) X(JoystickButton7) X(JoystickButton8) X(JoystickButton9)                     \
    X(JoystickButton10) X(JoystickButton11) X(JoystickButton12) X(JoystickButton13) X(JoystickButton14)                \
    X(JoystickButton15) X(JoystickButton16) X(JoystickButton17) X(JoystickButton18) X(JoystickButton19)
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
