/*
 * Turns SDL's events, gamepads and motion sensors into the device state the game polls. Poll
 * drains the event queue first: HandleEvent records key and button changes through SetHeld, feeds
 * fingers to the touch tracker and passes window events to WindowEvents. Pad axes and tilt are
 * then read directly, and the touches are reported last. The state passed in is added to, so held
 * has to survive between polls, while the edges, mouse delta and scroll have to arrive cleared.
 * Several pads may be open, but input is taken from the first.
 */
#include "engine/input/SdlInputBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/TouchTracker.h"
#include "engine/input/WindowEvents.h"
#include "engine/platform/SdlLibrary.h"

namespace engine {
namespace {
constexpr int kMaxGamepads = 8;
// The mouse's finger never collides with a real finger id: those are built from SDL's touch and finger ids.
constexpr int64_t kMouseFinger = INT64_MIN;

// Maps by physical position, not by the character typed. Each range check relies on SDL and Key
// listing those keys in the same order: SDL_SCANCODE_3 is 2 past SDL_SCANCODE_1, which gives
// Alpha1 + 2 = Alpha3. Keys the game has no code for become None, which SetHeld ignores.
Key FromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return static_cast<Key>(int(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return static_cast<Key>(int(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(int(Key::Keypad1) + (sc - SDL_SCANCODE_KP_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return static_cast<Key>(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        // SDL places 0 after 9, while Key places Alpha0 before Alpha1, so zero can't join the
        // range above; the keypad's 0 is the same case.
        case SDL_SCANCODE_0:
            return Key::Alpha0;
        case SDL_SCANCODE_KP_0:
            return Key::Keypad0;
        case SDL_SCANCODE_KP_PERIOD:
            return Key::KeypadPeriod;
        case SDL_SCANCODE_KP_DIVIDE:
            return Key::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY:
            return Key::KeypadMultiply;
        case SDL_SCANCODE_KP_MINUS:
            return Key::KeypadMinus;
        case SDL_SCANCODE_KP_PLUS:
            return Key::KeypadPlus;
        case SDL_SCANCODE_KP_ENTER:
            return Key::KeypadEnter;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Return;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_DELETE:
            return Key::Delete;
        case SDL_SCANCODE_INSERT:
            return Key::Insert;
        case SDL_SCANCODE_HOME:
            return Key::Home;
        case SDL_SCANCODE_END:
            return Key::End;
        case SDL_SCANCODE_PAGEUP:
            return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN:
            return Key::PageDown;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightControl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_CAPSLOCK:
            return Key::CapsLock;
        case SDL_SCANCODE_MINUS:
            return Key::Minus;
        case SDL_SCANCODE_EQUALS:
            return Key::Equals;
        case SDL_SCANCODE_LEFTBRACKET:
            return Key::LeftBracket;
        case SDL_SCANCODE_RIGHTBRACKET:
            return Key::RightBracket;
        case SDL_SCANCODE_SEMICOLON:
            return Key::Semicolon;
        case SDL_SCANCODE_APOSTROPHE:
            return Key::Quote;
        case SDL_SCANCODE_COMMA:
            return Key::Comma;
        case SDL_SCANCODE_PERIOD:
            return Key::Period;
        case SDL_SCANCODE_SLASH:
            return Key::Slash;
        case SDL_SCANCODE_BACKSLASH:
            return Key::Backslash;
        case SDL_SCANCODE_GRAVE:
            return Key::BackQuote;
        case SDL_SCANCODE_PAUSE:
            return Key::Pause;
        default:
            return Key::None;
    }
}

// SDL's game-controller buttons in the Xbox numbering of Key.h; -1 for buttons the game has no number for.
int ToJoystickButton(int sdlButton) {
    switch (sdlButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return 0;
        case SDL_CONTROLLER_BUTTON_B:
            return 1;
        case SDL_CONTROLLER_BUTTON_X:
            return 2;
        case SDL_CONTROLLER_BUTTON_Y:
            return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return 5;
        case SDL_CONTROLLER_BUTTON_BACK:
            return 6;
        case SDL_CONTROLLER_BUTTON_START:
            return 7;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return 9;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return 10;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return 11;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return 12;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return 13;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return 14;
        case SDL_CONTROLLER_BUTTON_MISC1:
            return 15;
        case SDL_CONTROLLER_BUTTON_PADDLE1:
            return 16;
        case SDL_CONTROLLER_BUTTON_PADDLE2:
            return 17;
        case SDL_CONTROLLER_BUTTON_PADDLE3:
            return 18;
        case SDL_CONTROLLER_BUTTON_PADDLE4:
            return 19;
        default:
            return -1;
    }
}

// SDL numbers the middle button 2 and the right one 3, the reverse of Mouse1 and Mouse2, so a
// plain offset would swap them.
Key FromMouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return Key::Mouse0;
        case SDL_BUTTON_RIGHT:
            return Key::Mouse1;
        case SDL_BUTTON_MIDDLE:
            return Key::Mouse2;
        case SDL_BUTTON_X1:
            return Key::Mouse3;
        case SDL_BUTTON_X2:
            return Key::Mouse4;
        default:
            return Key::None;
    }
}

// Records an edge only when the held state really changes, so a repeated "down" gives no second
// press. A key that goes down and up within one poll ends with held false but both edges set, so a
// quick press is not lost.
void SetHeld(InputDeviceState& s, Key key, bool down) {
    if (key == Key::None) return;
    const int i = static_cast<int>(key);
    if (s.held[i] == down) return;
    s.held[i] = down;
    (down ? s.pressed : s.released)[i] = true;
}

// Lands exactly on the target once it is within maxDelta, so it can't overshoot: from 0.9 towards
// 1 with a step of 0.2 it returns 1, not 1.1. The emulated tilt depends on this to stay within -1
// to 1.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
}  // namespace

// Everything that needs SDL types, kept out of the class itself. The open pads fill pads[0] up to
// pads[padCount - 1] without gaps, and the slots after them are null.
struct SdlInputBackend::Impl {
    // The SDL_INIT_ flags that started successfully. Zero means SDL is missing or its events did
    // not start, and Poll then leaves the state untouched.
    Uint32 subsystems = 0;
    std::array<SDL_GameController*, kMaxGamepads> pads{};
    int padCount = 0;
    // Opened at most once, during construction. While it is set, the pad sensor and the tilt keys
    // are not consulted.
    SDL_Sensor* accelerometer = nullptr;
    TouchTracker touches;
    // Sideways tilt from the keys, kept between polls so that it can ease towards its target.
    float emulatedTilt = 0.0f;
    bool padTilt = false;  // the tilt came from a gamepad's motion sensor at the last poll

    SDL_GameController* FirstPad() const { return padCount > 0 ? pads[0] : nullptr; }
    // The instance id stays with a pad for as long as it is connected, unlike the device index,
    // which can shift when another pad comes or goes. Pads are therefore compared by this id.
    static SDL_JoystickID PadId(SDL_GameController* pad) {
        return sdl::SDL_JoystickInstanceID(sdl::SDL_GameControllerGetJoystick(pad));
    }

    // Takes a device index, which is valid for opening but not for recognising the pad later. A
    // pad that is already open is skipped, so it can't take two slots; once 8 are open, further
    // ones are ignored.
    void OpenPad(int deviceIndex) {
        SDL_JoystickID id = sdl::SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (int i = 0; i < padCount; ++i)
            if (PadId(pads[i]) == id) return;
        if (padCount == kMaxGamepads) return;
        SDL_GameController* pad = sdl::SDL_GameControllerOpen(deviceIndex);
        if (!pad) {
            Log::Warning(std::string("Input: a gamepad was connected but could not be opened: ") + sdl::SDL_GetError());
            return;
        }
        pads[padCount++] = pad;
        Log::Info(std::string("Input: gamepad connected: ") +
                  (sdl::SDL_GameControllerName(pad) ? sdl::SDL_GameControllerName(pad) : "?"));
    }

    // Takes an instance id; an id that matches no open pad changes nothing. Removing a pad other
    // than the first leaves the button state alone, since its buttons were not being reported.
    void ClosePad(SDL_JoystickID id, InputDeviceState& state) {
        for (int i = 0; i < padCount; ++i) {
            if (PadId(pads[i]) != id) continue;
            sdl::SDL_GameControllerClose(pads[i]);
            // Closes the gap while keeping the order: with A, B, C open and A removed, the slots
            // become B, C, C, and the next line clears the last one. B is then the first pad.
            std::copy(pads.begin() + i + 1, pads.begin() + padCount, pads.begin() + i);
            pads[--padCount] = nullptr;
            Log::Info("Input: gamepad disconnected");
            // The first pad's buttons are let go; the next pad, if any, takes over with what it holds now.
            if (i == 0) {
                for (int b = 0; b < kJoystickButtonCount; ++b) SetHeld(state, JoystickKey(b), false);
                // Has to follow the releases above. A button held on both the old and the new
                // first pad gets a release and a press edge in this frame and stays held.
                SyncFirstPadButtons(state);
            }
            return;
        }
    }

    // Reads the buttons directly, because button events from a pad that was not first were dropped
    // by HandleEvent. Without this, a button already down when the pad takes over would go
    // unnoticed until it was pressed again.
    void SyncFirstPadButtons(InputDeviceState& state) {
        SDL_GameController* pad = FirstPad();
        if (!pad) return;
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            int n = ToJoystickButton(b);
            if (n >= 0)
                SetHeld(state, JoystickKey(n), sdl::SDL_GameControllerGetButton(pad, SDL_GameControllerButton(b)) != 0);
        }
    }

    // Keeps the first accelerometer that opens; if one fails to open, the search goes on to the
    // next.
    void OpenAccelerometer() {
        for (int i = 0; i < sdl::SDL_NumSensors(); ++i) {
            if (sdl::SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            accelerometer = sdl::SDL_SensorOpen(i);
            if (accelerometer) return;
        }
    }

    // Height used to turn SDL's downward y into the game's upward y. The size known to
    // WindowEvents comes first, then SDL's own answer for the event's window, and 0 if there is no
    // such window.
    static float WindowHeight(Uint32 windowId) {
        glm::ivec2 size = WindowEvents::windowSize();
        if (size.y > 0) return static_cast<float>(size.y);
        if (SDL_Window* w = sdl::SDL_GetWindowFromID(windowId)) {
            int width = 0, height = 0;
            sdl::SDL_GetWindowSize(w, &width, &height);
            return static_cast<float>(height);
        }
        return 0.0f;
    }

    // Both dimensions are needed here because SDL gives finger positions as fractions of the
    // window, not in pixels.
    static glm::vec2 WindowSizeF(Uint32 windowId) {
        glm::ivec2 size = WindowEvents::windowSize();
        if (size.x > 0 && size.y > 0) return glm::vec2(size);
        if (SDL_Window* w = sdl::SDL_GetWindowFromID(windowId)) {
            int width = 0, height = 0;
            sdl::SDL_GetWindowSize(w, &width, &height);
            return glm::vec2(width, height);
        }
        return glm::vec2(0.0f);
    }

    // Handles one event. Several may arrive per poll, so movement is summed and edges are
    // collected in the same state, while the mouse position keeps the latest value.
    void HandleEvent(const SDL_Event& e, InputDeviceState& state) {
        switch (e.type) {
            case SDL_QUIT:
                WindowEvents::RequestQuit();
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        WindowEvents::NotifyResized(e.window.data1, e.window.data2);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        WindowEvents::SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        WindowEvents::SetFocus(false);
                        // Nothing stays pressed while the player is in another window.
                        for (int k = 1; k < kKeyCount; ++k)
                            if (!IsJoystickKey(static_cast<Key>(k))) SetHeld(state, static_cast<Key>(k), false);
                        // The matching finger or button release may go to the other window, so
                        // touches are ended here instead of waiting for it. The mouse's finger is
                        // held in this same tracker.
                        touches.CancelAll();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        WindowEvents::RequestQuit();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Scancode sc = e.key.keysym.scancode;
                if (sc == SDL_SCANCODE_BACKSPACE) WindowEvents::AddBackspace();  // repeats delete on
                // Comes after the backspace line, so holding Backspace keeps deleting, but before
                // the others, so holding F11 doesn't toggle fullscreen again and again and a held
                // Return counts once.
                if (e.key.repeat) break;
                if (sc == SDL_SCANCODE_F11) WindowEvents::RequestFullscreenToggle();
                if (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) WindowEvents::AddReturn();
                SetHeld(state, FromScancode(sc), true);
                break;
            }
            case SDL_KEYUP:
                SetHeld(state, FromScancode(e.key.keysym.scancode), false);
                break;
            case SDL_TEXTINPUT:
                WindowEvents::AddText(e.text.text);
                break;
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // a real finger, reported as a touch
                const float h = WindowHeight(e.motion.windowID);
                // Flips y to a bottom-left origin: in a window 720 high, SDL's y of 20 becomes
                // 700.
                state.mousePosition = {float(e.motion.x), h - float(e.motion.y)};
                // Summed because several motion events can arrive in one poll: steps of 3 and 4 to
                // the right report 7. The y step is negated to match the flipped position.
                state.mouseDelta += glm::vec2(float(e.motion.xrel), -float(e.motion.yrel));
                // Sent whether or not a button is down; the mouse's finger itself begins and ends
                // with the left button events below.
                touches.Move(kMouseFinger, state.mousePosition);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const float h = WindowHeight(e.button.windowID);
                // The position is refreshed before the finger goes down, so the touch starts where
                // the click happened even if no motion event came first.
                state.mousePosition = {float(e.button.x), h - float(e.button.y)};
                SetHeld(state, FromMouseButton(e.button.button), down);
                // The other mouse buttons are keys only and produce no touch.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (down)
                        touches.Down(kMouseFinger, state.mousePosition);
                    else
                        touches.Up(kMouseFinger);
                }
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // The precise values keep fractions of a notch, which smooth wheels and touch pads
                // send.
                glm::vec2 d(e.wheel.preciseX, e.wheel.preciseY);
                // With flipped ("natural") scrolling SDL reports the opposite sign; negating it
                // gives the same direction on every setup.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) d = -d;
                state.scrollDelta += d;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger ids are unique only within one touch device, so the device id is mixed
                // in. The multiplication binds before the xor: touch 2, finger 5 gives 2000006 ^ 5
                // = 2000003. Down, motion and up compute the same id, which is how the tracker
                // follows one finger.
                const int64_t id = static_cast<int64_t>(e.tfinger.touchId) * 1000003 ^ e.tfinger.fingerId;
                const glm::vec2 size = WindowSizeF(e.tfinger.windowID);
                // Scales the fraction to pixels and flips y: (0.25, 0.1) in a 1280 x 720 window
                // becomes (320, 648).
                const glm::vec2 p(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
                if (e.type == SDL_FINGERDOWN)
                    touches.Down(id, p);
                else if (e.type == SDL_FINGERMOTION)
                    touches.Move(id, p);
                else
                    touches.Up(id);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED: {
                // Asked before opening, so the buttons are synced only when this pad becomes the
                // first one; a later pad leaves the current input as it is.
                const bool hadPad = FirstPad() != nullptr;
                // For an added device SDL puts the device index in "which"; for a removed one,
                // below, it is the instance id. OpenPad and ClosePad each expect their own kind,
                // so the two must not be mixed up.
                OpenPad(e.cdevice.which);
                if (!hadPad) SyncFirstPadButtons(state);
                break;
            }
            case SDL_CONTROLLERDEVICEREMOVED:
                ClosePad(e.cdevice.which, state);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                SDL_GameController* pad = FirstPad();
                if (!pad || e.cbutton.which != PadId(pad)) break;
                const int n = ToJoystickButton(e.cbutton.button);
                if (n >= 0) SetHeld(state, JoystickKey(n), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            }
            default:
                break;
        }
    }

    // Runs at every poll, after the events, so it already sees pads added or removed in this one.
    // Without a pad the axes are zeroed, so a stick held while unplugging doesn't stay pushed. No
    // dead zone is applied here.
    void ReadPadAxes(InputDeviceState& state) const {
        SDL_GameController* pad = FirstPad();
        state.gamepadConnected = pad != nullptr;
        if (!pad) {
            state.gamepadAxes = {};
            return;
        }
        // SDL's range is lopsided, -32768 to 32767, so full left would come out slightly beyond -1
        // without the clamp.
        auto stick = [&](SDL_GameControllerAxis a, float sign) {
            return sign * std::clamp(sdl::SDL_GameControllerGetAxis(pad, a) / 32767.0f, -1.0f, 1.0f);
        };
        // Triggers rest at 0 and do not go negative, so their range is 0 to 1.
        auto trigger = [&](SDL_GameControllerAxis a) {
            return std::clamp(sdl::SDL_GameControllerGetAxis(pad, a) / 32767.0f, 0.0f, 1.0f);
        };
        // SDL's stick y grows downwards; the game's grows upwards.
        state.gamepadAxes[int(GamepadAxis::LeftX)] = stick(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
        state.gamepadAxes[int(GamepadAxis::LeftY)] = stick(SDL_CONTROLLER_AXIS_LEFTY, -1.0f);
        state.gamepadAxes[int(GamepadAxis::RightX)] = stick(SDL_CONTROLLER_AXIS_RIGHTX, 1.0f);
        state.gamepadAxes[int(GamepadAxis::RightY)] = stick(SDL_CONTROLLER_AXIS_RIGHTY, -1.0f);
        state.gamepadAxes[int(GamepadAxis::LeftTrigger)] = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
        state.gamepadAxes[int(GamepadAxis::RightTrigger)] = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    }

    // The first gamepad's motion sensor, switched on the first time it is read. A pad's axes run to its right,
    // up out of its face and towards the player: held flat like a phone lying on a table, and rolled like a
    // wheel, its right grip going down reads as a phone's right edge going down.
    bool ReadPadAccelerometer(InputDeviceState& state) {
        SDL_GameController* pad = FirstPad();
        if (!pad || !sdl::SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL)) return false;
        // The sensor is switched on only if it is off. If that or the read fails, the result is
        // false and the caller falls back to the tilt keys.
        if (!sdl::SDL_GameControllerIsSensorEnabled(pad, SDL_SENSOR_ACCEL) &&
            sdl::SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE) != 0)
            return false;
        float d[3] = {0.0f, 0.0f, 0.0f};
        if (sdl::SDL_GameControllerGetSensorData(pad, SDL_SENSOR_ACCEL, d, 3) != 0) return false;
        // The pad's up axis becomes the game's z. Lying flat it reads (0, g, 0); swapping y and z
        // gives (0, 0, g), and the scale turns that into (0, 0, -1), the same as a phone lying
        // flat.
        state.acceleration = glm::vec3(d[0], d[2], d[1]) * (-1.0f / SDL_STANDARD_GRAVITY);
        return true;
    }

    // Picks one source per poll: the device's own accelerometer, then the first pad's sensor, then
    // the tilt keys. The keys are read from state.held, so this has to run after the events.
    void ReadAcceleration(InputDeviceState& state, float dt) {
        if (accelerometer) {
            float d[3] = {0.0f, 0.0f, 0.0f};
            // A failed read keeps the previous acceleration rather than snapping to zero.
            if (sdl::SDL_SensorGetData(accelerometer, d, 3) != 0) return;
            // SDL reports the device's axes in its natural (portrait) orientation; the game wants the screen's.
            float x = d[0], y = d[1];
            // Turns the reading about the axis out of the screen, so z is unchanged. Held upright
            // in landscape with its right side up, the device reads (g, 0, 0); x becomes 0 and y
            // becomes g, and the scale below yields (0, -1, 0), pointing at the bottom of the
            // screen.
            switch (sdl::SDL_GetDisplayOrientation(0)) {
                case SDL_ORIENTATION_LANDSCAPE:
                    x = -d[1], y = d[0];
                    break;
                case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
                    x = d[1], y = -d[0];
                    break;
                case SDL_ORIENTATION_PORTRAIT_FLIPPED:
                    x = -d[0], y = -d[1];
                    break;
                default:
                    break;
            }
            // SDL reads +g away from the ground; a phone lying flat reads (0, 0, -1) in the game's convention.
            state.acceleration = glm::vec3(x, y, d[2]) * (-1.0f / SDL_STANDARD_GRAVITY);
            return;
        }
        // Remembered because emulatedTiltActive is asked between polls and has to know which
        // source was used.
        padTilt = ReadPadAccelerometer(state);
        if (padTilt) return;
        // Both keys together cancel out to 0, and so does neither, which lets the tilt ease back
        // to level.
        const float target =
            (state.held[int(kTiltRightKey)] ? 1.0f : 0.0f) - (state.held[int(kTiltLeftKey)] ? 1.0f : 0.0f);
        emulatedTilt = MoveTowards(emulatedTilt, target, kTiltRate * dt);
        // Chooses z so that the vector has length 1, like gravity at rest: a tilt of 0.6 gives z =
        // -0.8. The root needs the tilt to stay within -1 to 1, which MoveTowards ensures.
        state.acceleration = glm::vec3(emulatedTilt, 0.0f, -std::sqrt(1.0f - emulatedTilt * emulatedTilt));
    }
};

// Events are required, while gamepads and sensors are optional: without them the back end still
// delivers keyboard, mouse and touch. On an early return the subsystem flags stay 0, which turns
// Poll into a no-op.
SdlInputBackend::SdlInputBackend() : impl_(std::make_unique<Impl>()) {
    if (std::string missing; !sdl::Load(missing)) {
        Log::Warning("Input: " + missing);
        return;
    }
    // The mouse is turned into a finger here, not by SDL; and a phone's accelerometer is a sensor, not a pad.
    sdl::SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Set before the subsystems start, since SDL looks at this hint while it sets up its
    // joysticks.
    sdl::SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (sdl::SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        Log::Warning(std::string("Input: SDL events could not start: ") + sdl::SDL_GetError());
        return;
    }
    impl_->subsystems = SDL_INIT_EVENTS;
    if (sdl::SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        impl_->subsystems |= SDL_INIT_GAMECONTROLLER;
    else
        Log::Warning(std::string("Input: gamepads are not available: ") + sdl::SDL_GetError());
    if (sdl::SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        impl_->subsystems |= SDL_INIT_SENSOR;
        impl_->OpenAccelerometer();
    }
    // Pads already plugged in arrive as "device added" events at the first poll.
}

// Devices are closed before the subsystem they belong to, and events go last because the others
// were started on top of them. Only subsystems started here are quit. If SDL could not be loaded
// there are no pads, no sensor and no flags, so no SDL function is called.
SdlInputBackend::~SdlInputBackend() {
    for (int i = 0; i < impl_->padCount; ++i) sdl::SDL_GameControllerClose(impl_->pads[i]);
    if (impl_->accelerometer) sdl::SDL_SensorClose(impl_->accelerometer);
    if (impl_->subsystems & SDL_INIT_SENSOR) sdl::SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (impl_->subsystems & SDL_INIT_GAMECONTROLLER) sdl::SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (impl_->subsystems & SDL_INIT_EVENTS) sdl::SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputBackend::Poll(InputDeviceState& state, float dt) {
    if (!impl_->subsystems) return;
    SDL_Event e;
    while (sdl::SDL_PollEvent(&e)) impl_->HandleEvent(e, state);
    // Axes, tilt and touches are read after the queue is empty, so they reflect this poll's pad
    // changes, tilt keys and finger moves.
    impl_->ReadPadAxes(state);
    impl_->ReadAcceleration(state, dt);
    impl_->touches.Report(state);
    // Desktops keep SDL's text input on (it costs nothing); phones show their on-screen keyboard only on request.
    if (sdl::SDL_HasScreenKeyboardSupport() &&
        WindowEvents::textInputWanted() != (sdl::SDL_IsTextInputActive() == SDL_TRUE)) {
        // Reached only when the wanted and actual states differ, so the keyboard is started or
        // stopped once per change, not every frame.
        if (WindowEvents::textInputWanted())
            sdl::SDL_StartTextInput();
        else
            sdl::SDL_StopTextInput();
    }
}

// Reflects the last poll, so it can change as a pad with a motion sensor is plugged in or removed.
// It is also true before the first poll when there is no device accelerometer.
bool SdlInputBackend::emulatedTiltActive() const {
    return impl_->accelerometer == nullptr && !impl_->padTilt;
}

bool SdlInputBackend::touchScreenPresent() const {
    // Without SDL running, the device calls below must not be made.
    if (!impl_->subsystems) return false;
    // A screen you touch, not a laptop's touch pad.
    for (int i = 0; i < sdl::SDL_GetNumTouchDevices(); ++i)
        if (sdl::SDL_GetTouchDeviceType(sdl::SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

// Counts all open pads, at most 8, including those whose input is not being read.
int SdlInputBackend::gamepadCount() const {
    return impl_->padCount;
}

}  // namespace engine
