/*
 * Builds the table of axis and button entries, either from code or from JSON text. Shipped caches
 * what LoadFile gives for the current assets path; LoadFile reads the file and hands its text to
 * Parse, which lets an EntryReader check and convert each list element. The first bad field is
 * thrown as a Fault, caught in Parse and turned into one error line, so a table is accepted whole
 * or not at all. When the file cannot be opened or parsed, LoadFile logs the error and falls back
 * to Defaults.
 */
#include "engine/input/InputMapping.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/JsonText.h"

namespace engine {
namespace {
using nlohmann::json;

// Rates are per second: a held steering key takes 1 / 2 = 0.5 s from centre to full, and letting
// go from full takes 1 / 5 = 0.2 s.
constexpr float kSteerRise = 2.0f;
constexpr float kSteerReturn = 5.0f;
// With these two, a stick at 0.5 gives (0.5 - 0.15) / 0.85 = 0.41, and 0.41 to the power 1.6 is
// about 0.24.
constexpr float kSteerStickDeadZone = 0.15f;
constexpr float kSteerStickCurve = 1.6f;

AxisSource KeyAxis(std::string name, Key negative, Key positive, Key altNegative, Key altPositive) {
    AxisSource s;
    s.name = std::move(name);
    s.negative = negative;
    s.positive = positive;
    s.altNegative = altNegative;
    s.altPositive = altPositive;
    // Keyboard throttle eases in and out, and flips straight through 0 when reversed.
    s.gravity = 3.0f;
    s.sensitivity = 3.0f;
    s.deadZone = 0.001f;
    s.snap = true;
    return s;
}

// Keyboard steering rises slowly enough that a held key can be judged, and centres back quickly when let go.
AxisSource SteerKeys(std::string name, Key negative, Key positive, Key altNegative, Key altPositive) {
    AxisSource s = KeyAxis(std::move(name), negative, positive, altNegative, altPositive);
    s.sensitivity = kSteerRise;
    s.gravity = kSteerReturn;
    return s;
}

// Leaves the default rates of 1000 per second, so the value goes from 0 to 1 within one frame of
// more than 1 ms; as no negative key is set, it does not go below 0.
AxisSource Button(std::string name, Key positive) {
    AxisSource s;
    s.name = std::move(name);
    s.positive = positive;
    return s;
}

AxisSource Pad(std::string name, GamepadAxis axis, float deadZone, bool invert = false) {
    AxisSource s;
    s.name = std::move(name);
    s.type = AxisSourceType::GamepadAxis;
    s.gamepadAxis = axis;
    s.deadZone = deadZone;
    // The field's default of 1000 is a key rate; for a pad it is a multiplier, so it has to be set
    // to 1 to keep the reading within -1 .. 1.
    s.sensitivity = 1.0f;
    s.invert = invert;
    return s;
}

// The steering stick: small movements near the centre turn the wheel less than in proportion.
AxisSource SteerStick(std::string name) {
    AxisSource s = Pad(std::move(name), GamepadAxis::LeftX, kSteerStickDeadZone);
    s.curve = kSteerStickCurve;
    return s;
}

AxisSource Mouse(std::string name, MouseAxis axis) {
    AxisSource s;
    s.name = std::move(name);
    s.type = AxisSourceType::MouseMovement;
    s.mouseAxis = axis;
    // A scale per pixel or notch: 12 pixels of movement in a frame read as 1.2, one wheel notch as
    // 0.1.
    s.sensitivity = 0.1f;
    return s;
}

constexpr float kStickDeadZone = 0.19f;
constexpr float kTriggerDeadZone = 0.05f;

// Order must follow the GamepadAxis enumerators, and the next list MouseAxis: Choice returns an
// index into the list, which Read casts straight to the enum.
constexpr const char* kGamepadAxisNames[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
constexpr const char* kMouseAxisNames[] = {"X", "Y", "ScrollWheel"};

// A fault in the file: "field: what was expected".
struct Fault {
    std::string text;
};

// Reads one entry; throws Fault.
class EntryReader {
public:
    EntryReader(const json& j, std::string path) : j_(j), path_(std::move(path)) {}

    // Starts from AxisSource's defaults and overwrites only what the entry gives. Unknown fields
    // are refused first, so a misspelt name such as "deadzone" is reported instead of quietly
    // leaving the default in force.
    AxisSource Read() {
        if (!j_.is_object()) Fail(path_, "expected an object");
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!IsKnownField(it.key())) Fail(path_ + "." + it.key(), "unknown field");

        AxisSource s;
        if (!j_.contains("name")) Fail(path_ + ".name", "missing (every entry needs a name)");
        s.name = String("name");
        if (s.name.empty()) Fail(path_ + ".name", "expected a non-empty name");

        // The type is settled before the numbers are read because it changes the default
        // sensitivity, which Number below takes as its fallback.
        std::string type = j_.contains("type") ? String("type") : "keys";
        if (type == "keys") {
            s.type = AxisSourceType::Keys;
        } else if (type == "gamepadAxis") {
            s.type = AxisSourceType::GamepadAxis;
            s.sensitivity = 1.0f;
        } else if (type == "mouseMovement") {
            s.type = AxisSourceType::MouseMovement;
            s.sensitivity = 0.1f;
        } else {
            Fail(path_ + ".type", "expected \"keys\", \"gamepadAxis\" or \"mouseMovement\", got \"" + type + "\"");
        }

        s.negative = KeyField("negative");
        s.positive = KeyField("positive");
        s.altNegative = KeyField("altNegative");
        s.altPositive = KeyField("altPositive");
        s.gravity = Number("gravity", s.gravity, 0.0f, 1e6f);
        s.sensitivity = Number("sensitivity", s.sensitivity, 0.0f, 1e6f);
        // The upper limit stays below 1 because pad readings are divided by 1 - deadZone.
        s.deadZone = Number("deadZone", s.deadZone, 0.0f, 0.99f);
        if (j_.contains("curve") && s.type != AxisSourceType::GamepadAxis)
            Fail(path_ + ".curve", "only gamepadAxis entries take a curve");
        s.curve = Number("curve", s.curve, 0.2f, 5.0f);
        s.snap = Bool("snap", s.snap);
        s.invert = Bool("invert", s.invert);

        if (s.type == AxisSourceType::GamepadAxis)
            s.gamepadAxis = static_cast<GamepadAxis>(Choice("axis", kGamepadAxisNames, true));
        else if (s.type == AxisSourceType::MouseMovement)
            s.mouseAxis = static_cast<MouseAxis>(Choice("axis", kMouseAxisNames, true));
        else if (j_.contains("axis"))
            Fail(path_ + ".axis", "only gamepadAxis and mouseMovement entries take an axis");
        return s;
    }

    [[noreturn]] static void Fail(const std::string& field, const std::string& what) {
        throw Fault{field + ": " + what};
    }

private:
    static bool IsKnownField(const std::string& k) {
        // A field added to Read must be listed here too, or a file that uses it is refused.
        static const char* const kFields[] = {"name",        "type",    "negative",    "positive", "altNegative",
                                              "altPositive", "gravity", "sensitivity", "deadZone", "curve",
                                              "snap",        "invert",  "axis"};
        for (const char* f : kFields)
            if (k == f) return true;
        return false;
    }

    std::string String(const char* field) {
        // The const operator[] does not insert a missing key and is undefined for one, so callers
        // check contains before coming here.
        const json& v = j_[field];
        if (!v.is_string()) Fail(path_ + "." + field, "expected a string, got " + v.dump());
        return v.get<std::string>();
    }

    // A missing field and an empty string both mean no key; only a non-empty name that KeyFromName
    // does not know is a fault.
    Key KeyField(const char* field) {
        if (!j_.contains(field)) return Key::None;
        std::string name = String(field);
        if (name.empty()) return Key::None;
        auto key = KeyFromName(name);
        if (!key) Fail(path_ + "." + field, "unknown key \"" + name + "\"");
        return *key;
    }

    float Number(const char* field, float fallback, float lo, float hi) {
        if (!j_.contains(field)) return fallback;
        const json& v = j_[field];
        if (!v.is_number()) Fail(path_ + "." + field, "expected a number, got " + v.dump());
        double d = v.get<double>();
        if (!(d >= lo && d <= hi)) {
            std::ostringstream os;
            os << "expected a number from " << lo << " to " << hi << ", got " << v.dump();
            Fail(path_ + "." + field, os.str());
        }
        return static_cast<float>(d);
    }

    bool Bool(const char* field, bool fallback) {
        if (!j_.contains(field)) return fallback;
        const json& v = j_[field];
        if (!v.is_boolean()) Fail(path_ + "." + field, "expected true or false, got " + v.dump());
        return v.get<bool>();
    }

    template <size_t N>
    int Choice(const char* field, const char* const (&names)[N], bool required) {
        if (!j_.contains(field)) {
            if (required) Fail(path_ + "." + field, "missing");
            return 0;
        }
        std::string value = String(field);
        std::string options;
        // Gathers the names passed over while searching, so when none matches the message can list
        // them all: "X", "Y", "ScrollWheel".
        for (size_t i = 0; i < N; ++i) {
            if (value == names[i]) return static_cast<int>(i);
            options += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
        }
        Fail(path_ + "." + field, "expected one of " + options + ", got \"" + value + "\"");
    }

    // Only referred to, not copied: the JSON element must outlive the reader.
    const json& j_;
    std::string path_;
};
}  // namespace

// Order matters among entries of one name, as an exact tie in magnitude goes to the earlier one;
// it also counts in operator==, which compares the lists position by position.
InputMapping InputMapping::Defaults() {
    InputMapping m;
    auto& e = m.entries;
    e.push_back(SteerKeys("Horizontal", Key::LeftArrow, Key::RightArrow, Key::A, Key::D));
    e.push_back(SteerStick("Horizontal"));
    e.push_back(KeyAxis("Vertical", Key::DownArrow, Key::UpArrow, Key::S, Key::W));
    e.push_back(Pad("Vertical", GamepadAxis::LeftY, kStickDeadZone));
    e.push_back(Button("Jump", Key::Space));
    e.push_back(Pad("RT", GamepadAxis::RightTrigger, kTriggerDeadZone));
    e.push_back(Pad("LT", GamepadAxis::LeftTrigger, kTriggerDeadZone));
    e.push_back(SteerStick("LeftAnalogHorizontal"));
    e.push_back(Pad("LeftAnalogVertical", GamepadAxis::LeftY, kStickDeadZone));
    // Right trigger pushes the combined axis up, left trigger down.
    e.push_back(Pad("Triggers", GamepadAxis::RightTrigger, kTriggerDeadZone));
    // Inverted, so a full left trigger gives -1. The larger pull decides, not the difference:
    // right 0.6 with left 0.9 after the dead zone reads -0.9, and an even pull goes to the right
    // trigger, which is listed first.
    e.push_back(Pad("Triggers", GamepadAxis::LeftTrigger, kTriggerDeadZone, true));
    e.push_back(Pad("RightAnalogHorizontal", GamepadAxis::RightX, kStickDeadZone));
    e.push_back(Pad("RightAnalogVertical", GamepadAxis::RightY, kStickDeadZone));
    e.push_back(Mouse("Mouse X", MouseAxis::X));
    e.push_back(Mouse("Mouse Y", MouseAxis::Y));
    e.push_back(Mouse("Mouse ScrollWheel", MouseAxis::ScrollWheel));
    e.push_back(Button("Fire2", Key::Mouse1));
    e.push_back(Button("A", JoystickKey(GamepadButton::A)));
    e.push_back(Button("B", JoystickKey(GamepadButton::B)));
    e.push_back(Button("X", JoystickKey(GamepadButton::X)));
    e.push_back(Button("Y", JoystickKey(GamepadButton::Y)));
    e.push_back(Button("LB", JoystickKey(GamepadButton::LB)));
    e.push_back(Button("RB", JoystickKey(GamepadButton::RB)));
    e.push_back(Button("Back", JoystickKey(GamepadButton::Back)));
    e.push_back(Button("Start", JoystickKey(GamepadButton::Start)));
    e.push_back(Button("LeftAnalogueClick", JoystickKey(GamepadButton::LeftStick)));
    e.push_back(Button("RightAnalogueClick", JoystickKey(GamepadButton::RightStick)));
    return m;
}

std::string InputMapping::DefaultPath() {
    // The game's assets folder as the command line set it (--assets), like every other data file.
    return Resources::AssetPath("input.json").string();
}

std::optional<InputMapping> InputMapping::Parse(std::string_view text, std::string_view fileLabel, std::string& error) {
    const std::string label(fileLabel);
    std::optional<json> parsed = engine::ParseJsonText(text, label, error);
    if (!parsed) return std::nullopt;
    json& root = *parsed;
    try {
        if (!root.is_object()) EntryReader::Fail("(top level)", "expected an object with an \"inputs\" list");
        for (auto it = root.begin(); it != root.end(); ++it)
            if (it.key() != "inputs" && it.key() != "about") EntryReader::Fail(it.key(), "unknown field");
        if (!root.contains("inputs")) EntryReader::Fail("inputs", "missing");
        const json& inputs = root["inputs"];
        if (!inputs.is_array()) EntryReader::Fail("inputs", "expected a list of entries");
        InputMapping m;
        m.entries.reserve(inputs.size());
        // The index goes into the path, so a fault reads like "inputs[3].deadZone: expected a
        // number from 0 to 0.99, got 2".
        for (size_t i = 0; i < inputs.size(); ++i)
            m.entries.push_back(EntryReader(inputs[i], "inputs[" + std::to_string(i) + "]").Read());
        return m;
    } catch (const Fault& fault) {
        error = label + ": " + fault.text;
        return std::nullopt;
    }
}

InputMapping InputMapping::LoadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error(path + ": cannot open the input mapping; using the built-in one");
        return Defaults();
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string error;
    if (auto m = Parse(buffer.str(), path, error)) return std::move(*m);
    Log::Error(error + "; using the built-in input mapping");
    return Defaults();
}

InputMapping InputMapping::Shipped() {
    static std::string readFrom;
    static std::optional<InputMapping> shipped;
    const std::string path = DefaultPath();
    // Only the latest path is remembered: a changed assets folder causes a new read, while edits
    // to the same file go unnoticed as long as the path stays the same. The cached table may also
    // be the Defaults fallback, which is what keeps the error from being logged again.
    if (!shipped || readFrom != path) {
        shipped = LoadFile(path);
        readFrom = path;
    }
    return *shipped;
}

}  // namespace engine
