#pragma once
// InputBackend: where device state comes from (SDL on the desktop and phone, a script in tests and headless runs).
#include <optional>
#include <string_view>

#include "engine/input/InputDeviceState.h"

namespace engine {

class InputBackend {
public:
    virtual ~InputBackend() = default;

    // Brings `state` up to date: held flags stay as they were unless a device changed them; the one-poll events
    // (pressed, released, mouse delta, scroll) have been cleared by the caller. dt is the frame time in seconds.
    virtual void Poll(InputDeviceState& state, float dt) = 0;

    // True when the accelerometer is emulated from keys (no real sensor).
    virtual bool emulatedTiltActive() const { return false; }
    // True when the device has a touch screen.
    virtual bool touchScreenPresent() const { return false; }

    // A value forced onto a named axis (scripts); it replaces what the mapping gives.
    virtual std::optional<float> AxisOverride(std::string_view name) const {
        (void)name;
        return std::nullopt;
    }
    // A named button held by a script, on top of what the mapping gives.
    virtual bool ButtonOverride(std::string_view name) const {
        (void)name;
        return false;
    }
    // True while AxisOverride or ButtonOverride may answer anything but "nothing" for some name.
    virtual bool HasOverrides() const { return false; }
};

}  // namespace engine
