#pragma once
// InputSystem: the per-frame input state behind the Input facade. Each poll it asks the back end for the device
// state, works out what went down or up this frame, moves the named axes by their sensitivity and gravity, and
// gives every finger its phase. The InputSubsystem owns the system the game reads; without one, Input reads an
// idle system (everything at rest) with the built-in mapping.
#include <array>
#include <bitset>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/InputBackend.h"
#include "engine/input/InputDeviceState.h"
#include "engine/input/InputMapping.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class InputSystem {
public:
    explicit InputSystem(InputMapping mapping = InputMapping::Defaults());
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    void SetMapping(InputMapping mapping);
    const InputMapping& mapping() const { return mapping_; }

    // One poll: device state from `backend` (none: everything stays at rest), then edges, axes and touches.
    void Update(InputBackend* backend, float dt);
    // Every axis back to 0 until its keys are pressed again (used when play pauses or resumes).
    void ResetAxes();

    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // True when the mapping has an entry of this name.
    bool HasInput(std::string_view name) const;

    bool GetKey(Key key) const { return Valid(key) && device_.held[Index(key)]; }
    bool GetKeyDown(Key key) const { return Valid(key) && down_[Index(key)]; }
    bool GetKeyUp(Key key) const { return Valid(key) && up_[Index(key)]; }
    bool anyKey() const { return device_.held.any(); }
    bool anyKeyDown() const { return down_.any(); }

    int touchCount() const { return touchCount_; }
    Touch GetTouch(int index) const;

    glm::vec2 mousePosition() const { return device_.mousePosition; }
    glm::vec2 mouseScrollDelta() const { return device_.scrollDelta; }
    // The tilt measured from the neutral position, with the sideways dead zone (Input::acceleration).
    glm::vec3 acceleration() const;
    void CalibrateTilt();
    bool gamepadConnected() const { return device_.gamepadConnected; }
    bool emulatedTiltActive() const { return emulatedTilt_; }
    bool touchScreenPresent() const { return touchScreen_; }
    const InputDeviceState& deviceState() const { return device_; }

    // The system Input reads: the one set last, or the idle one.
    static InputSystem& Active();
    static void SetActive(InputSystem* system);

private:
    struct Entry {
        AxisSource source;
        float value = 0.0f;  // keys: the eased value kept between frames
    };
    struct Named {
        std::string name;
        std::vector<int> entries;
        float value = 0.0f;
        float raw = 0.0f;
        bool held = false;
        bool down = false;
        bool up = false;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using NameIndex = std::unordered_map<std::string, int, Hash, std::equal_to<>>;

    static bool Valid(Key key) { return Index(key) >= 0 && Index(key) < kKeyCount; }
    static int Index(Key key) { return static_cast<int>(key); }
    void UpdateEntry(Entry& e, float dt, float& value, float& raw) const;
    void UpdateNamed(Named& n, const InputBackend* backend, float dt);
    void UpdateTouches();
    bool AtRest() const;
    const Named* Lookup(std::string_view name) const;

    InputMapping mapping_;
    std::vector<Entry> entries_;
    std::vector<Named> named_;
    NameIndex index_;
    mutable std::unordered_set<std::string, Hash, std::equal_to<>> reportedUnknown_;

    InputDeviceState device_;
    std::bitset<kKeyCount> down_;
    std::bitset<kKeyCount> up_;
    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
    bool emulatedTilt_ = false;
    bool touchScreen_ = false;
    // Every axis and button reads a plain 0 (no key eased part way, nothing held or just let go) as of the last
    // frame, and the mapping cannot move an axis away from 0 by itself: a frame with no device input and no
    // script then changes nothing, and the names are not walked.
    bool atRest_ = false;
    bool restStays_ = false;
    glm::vec2 tiltNeutral_{0.0f};
};

}  // namespace engine
