#pragma once
// SdlInputBackend: keyboard, mouse, touch screen, gamepads and the accelerometer through SDL2. It also pumps the
// window's events into WindowEvents (quit, resize, focus, F11, typed text), so it is the one place SDL's event
// queue is read.
//
// - The left mouse button also acts as one finger on the touch screen (real touches are reported as well).
// - Gamepads come and go while the game runs; the first one connected and still present is the one read.
// - The tilt comes from the device's accelerometer; without one, from the first gamepad's motion sensor when it
//   has one; without either it is emulated: hold [ to tilt left, ] to tilt right.
#include <memory>

#include "engine/input/InputBackend.h"

namespace engine {

class SdlInputBackend : public InputBackend {
public:
    static constexpr Key kTiltLeftKey = Key::LeftBracket;
    static constexpr Key kTiltRightKey = Key::RightBracket;
    // How fast the emulated tilt swings to a side and back, in units of gravity per second.
    static constexpr float kTiltRate = 2.5f;

    // Starts SDL's event, gamepad and sensor subsystems (the renderer starts video). On failure logs one
    // warning and reports nothing but window events it can still read.
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void Poll(InputDeviceState& state, float dt) override;
    bool emulatedTiltActive() const override;
    bool touchScreenPresent() const override;

    int gamepadCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
