#pragma once
// InputMapping: the table behind the named axes and buttons ("Vertical", "Jump", "A", ...). Several entries may
// share a name (arrows, WASD and the left stick all feed "Horizontal"); the axis reads the entry with the
// largest magnitude, and the button is held while any entry's positive key is.
//
// Entry kinds:
// - keys: a negative and a positive key (and an alternative of each). The value rises towards the held
//   direction at `sensitivity` per second and returns to 0 at `gravity` per second once the keys are let go;
//   with `snap` it jumps to 0 first when the opposite direction is pressed. The raw value is -1, 0 or 1.
// - gamepadAxis: a stick or trigger of the first gamepad; readings inside `deadZone` are 0 and the rest is
//   rescaled to reach 1 at full travel, raised to the power `curve` (1 straight; above 1 finer near the centre,
//   still 1 at full travel), then multiplied by `sensitivity`.
// - mouseMovement: the mouse movement (pixels this frame) or the wheel (notches), times `sensitivity`.
// `invert` flips the sign of any entry.
//
// The table is read from assets/input.json; a file that is missing or wrong is reported once, naming the file
// and the field, and the built-in table (the same as the shipped file) is used instead.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputDeviceState.h"
#include "engine/input/Key.h"

namespace engine {

enum class AxisSourceType { Keys, GamepadAxis, MouseMovement };
enum class MouseAxis { X, Y, ScrollWheel };

struct AxisSource {
    std::string name;
    AxisSourceType type = AxisSourceType::Keys;
    Key negative = Key::None;
    Key positive = Key::None;
    Key altNegative = Key::None;
    Key altPositive = Key::None;
    float gravity = 1000.0f;      // keys: per second back to 0
    float sensitivity = 1000.0f;  // keys: per second towards the target; other kinds: a scale
    float deadZone = 0.0f;
    float curve = 1.0f;  // gamepadAxis: response exponent after the dead zone
    bool snap = false;
    bool invert = false;
    GamepadAxis gamepadAxis = GamepadAxis::LeftX;
    MouseAxis mouseAxis = MouseAxis::X;

    bool operator==(const AxisSource&) const = default;
};

class InputMapping {
public:
    std::vector<AxisSource> entries;

    bool operator==(const InputMapping&) const = default;

    // The built-in table: the same entries as the shipped assets/input.json.
    static InputMapping Defaults();
    // The shipped file's path.
    static std::string DefaultPath();

    // Parses a mapping file's text. On failure returns nullopt and sets `error` to one line naming `fileLabel`
    // and the field at fault.
    static std::optional<InputMapping> Parse(std::string_view text, std::string_view fileLabel, std::string& error);
    // Reads and parses a file; on any problem logs one error and returns Defaults().
    static InputMapping LoadFile(const std::string& path);
    // The shipped file as LoadFile gives it, read once per assets folder: a damaged file is reported once a run,
    // not at every scene and every key the player binds.
    static InputMapping Shipped();
};

}  // namespace engine
