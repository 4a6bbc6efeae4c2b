/*
 * Turns raw device state into the per-frame answers for named axes, buttons, keys, touches and
 * tilt. SetMapping groups the mapping's entries by name. Update then polls the back end, works out
 * key edges, eases the entries, folds those of one name into a single value with its button flags,
 * and gives touches their phases; the walk over the names is skipped while everything rests at
 * zero and nothing comes in. Axis and button getters return the stored results, so these hold
 * until the next Update, ResetAxes or SetMapping.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
InputSystem* g_active = nullptr;

// Lands exactly on the target when it is within reach, so a step of 0 or more does not overshoot:
// from 0.95 towards 1 with a step of 0.06 gives 1, not 1.01.
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// Readings inside the dead zone are 0; the rest is stretched so full travel still reads 1, then bent by the
// response curve (an exponent: 1 keeps it straight).
float ApplyDeadZone(float v, float deadZone, float curve) {
    float a = std::fabs(v);
    if (a <= deadZone) return 0.0f;
    float scaled = std::min(1.0f, (a - deadZone) / (1.0f - deadZone));
    if (curve != 1.0f) scaled = std::pow(scaled, curve);
    return v < 0.0f ? -scaled : scaled;
}

bool Held(const InputDeviceState& d, Key a, Key b) {
    return (a != Key::None && d.held[static_cast<int>(a)]) || (b != Key::None && d.held[static_cast<int>(b)]);
}

bool Bit(const std::bitset<kKeyCount>& bits, Key k) {
    return k != Key::None && bits[static_cast<int>(k)];
}
}  // namespace

InputSystem::InputSystem(InputMapping mapping) {
    SetMapping(std::move(mapping));
}

InputSystem::~InputSystem() {
    if (g_active == this) g_active = nullptr;
}

InputSystem& InputSystem::Active() {
    if (g_active) return *g_active;
    static InputSystem idle;
    return idle;
}

void InputSystem::SetActive(InputSystem* system) {
    g_active = system;
}

void InputSystem::SetMapping(InputMapping mapping) {
    mapping_ = std::move(mapping);
    entries_.clear();
    named_.clear();
    index_.clear();
    for (const AxisSource& s : mapping_.entries) {
        // try_emplace keeps the first index given to a name, so later entries join that group.
        // With the built-in table, "Horizontal" becomes named_[0] with entries 0 and 1, and
        // "Vertical" named_[1] with entries 2 and 3.
        auto [it, added] = index_.try_emplace(s.name, static_cast<int>(named_.size()));
        if (added) named_.push_back(Named{s.name, {}});
        named_[it->second].entries.push_back(static_cast<int>(entries_.size()));
        entries_.push_back(Entry{s});
    }
    // Keys stay at 0 only with a finite gravity of at least 0, and a pad's 0 reads 0 only with a dead zone of at
    // least 0: anything else can move an axis with no input at all.
    restStays_ = std::all_of(entries_.begin(), entries_.end(), [](const Entry& e) {
        return (e.source.type != AxisSourceType::Keys ||
                (std::isfinite(e.source.gravity) && e.source.gravity >= 0.0f)) &&
               (e.source.type != AxisSourceType::GamepadAxis || e.source.deadZone >= 0.0f);
    });
    atRest_ = false;
}

void InputSystem::Update(InputBackend* backend, float dt) {
    const std::bitset<kKeyCount> before = device_.held;
    device_.ClearEdges();
    if (backend) {
        backend->Poll(device_, dt);
        emulatedTilt_ = backend->emulatedTiltActive();
        touchScreen_ = backend->touchScreenPresent();
    }
    // Joins the back end's own events with the change in held flags. A tap that starts and ends
    // between two polls leaves held unchanged but sets both pressed and released, so the key reads
    // down and up in the same frame.
    down_ = device_.pressed | (device_.held & ~before);
    up_ = device_.released | (~device_.held & before);

    const bool noInput = device_.held.none() && down_.none() && up_.none() && !device_.gamepadConnected &&
                         device_.mouseDelta == glm::vec2(0.0f) && device_.scrollDelta == glm::vec2(0.0f) &&
                         !(backend && backend->HasOverrides());
    // Skipping is right only if a walk would change nothing. A negative dt must not skip, as
    // MoveTowards with a negative step moves a value away even from rest.
    if (!(atRest_ && noInput && dt >= 0.0f)) {
        for (Named& n : named_) UpdateNamed(n, backend, dt);
        atRest_ = restStays_ && AtRest();
    }
    UpdateTouches();
}

bool InputSystem::AtRest() const {
    // A plain +0: a -0 would come back as +0 from a walk.
    const auto zero = [](float v) { return v == 0.0f && !std::signbit(v); };
    for (const Entry& e : entries_)
        if (!zero(e.value)) return false;
    for (const Named& n : named_)
        if (!zero(n.value) || !zero(n.raw) || n.held || n.down || n.up) return false;
    return true;
}

void InputSystem::UpdateEntry(Entry& e, float dt, float& value, float& raw) const {
    const AxisSource& s = e.source;
    const float sign = s.invert ? -1.0f : 1.0f;
    switch (s.type) {
        case AxisSourceType::Keys: {
            float target = (Held(device_, s.positive, s.altPositive) ? 1.0f : 0.0f) -
                           (Held(device_, s.negative, s.altNegative) ? 1.0f : 0.0f);
            if (target != 0.0f) {
                // From 0.6 to the right, pressing left starts at 0 and reaches -0.04 in this step
                // (2 per second, 0.02 s) instead of first working its way back through 0.56.
                if (s.snap && e.value * target < 0.0f) e.value = 0.0f;
                e.value = MoveTowards(e.value, target, s.sensitivity * dt);
            } else {
                e.value = MoveTowards(e.value, 0.0f, s.gravity * dt);
            }
            // The stored value stays without sign flip and dead zone; only the reported one has
            // them, so the next step eases on from the true position.
            value = std::fabs(e.value) < s.deadZone ? 0.0f : sign * e.value;
            raw = sign * target;
            return;
        }
        case AxisSourceType::GamepadAxis: {
            float v = device_.gamepadConnected ? device_.gamepadAxes[static_cast<int>(s.gamepadAxis)] : 0.0f;
            value = raw = sign * s.sensitivity * ApplyDeadZone(v, s.deadZone, s.curve);
            return;
        }
        case AxisSourceType::MouseMovement: {
            float v = s.mouseAxis == MouseAxis::X   ? device_.mouseDelta.x
                      : s.mouseAxis == MouseAxis::Y ? device_.mouseDelta.y
                                                    : device_.scrollDelta.y;
            value = raw = sign * s.sensitivity * v;
            return;
        }
    }
}

void InputSystem::UpdateNamed(Named& n, const InputBackend* backend, float dt) {
    float best = 0.0f, bestRaw = 0.0f;
    bool held = false, anyDown = false, anyUp = false;
    for (int i : n.entries) {
        Entry& e = entries_[i];
        float v = 0.0f, r = 0.0f;
        UpdateEntry(e, dt, v, r);
        // Strictly greater, so the earlier entry wins a tie. A key eased to 0.4 against a stick at
        // -0.7 gives -0.7; the entries are not added up.
        if (std::fabs(v) > std::fabs(best)) best = v;
        if (std::fabs(r) > std::fabs(bestRaw)) bestRaw = r;
        if (e.source.type == AxisSourceType::Keys) {
            // Only key entries act as buttons, and only through their positive keys: with the
            // built-in table, holding S drives "Vertical" to -1 but does not make it held as a
            // button.
            held = held || Held(device_, e.source.positive, e.source.altPositive);
            anyDown = anyDown || Bit(down_, e.source.positive) || Bit(down_, e.source.altPositive);
            anyUp = anyUp || Bit(up_, e.source.positive) || Bit(up_, e.source.altPositive);
        }
    }
    if (backend) {
        // A forced value replaces both readings, even when it is 0, while a forced button can only
        // add to the held state.
        if (auto forced = backend->AxisOverride(n.name)) best = bestRaw = *forced;
        held = held || backend->ButtonOverride(n.name);
    }
    const bool wasHeld = n.held;
    n.value = best;
    n.raw = bestRaw;
    n.held = held;
    // A second key of the same button going down while the first is held is no new press.
    n.down = !wasHeld && (held || anyDown);
    n.up = !held && (wasHeld || anyUp);
}

void InputSystem::UpdateTouches() {
    std::array<Touch, kMaxTouches> previous = touches_;
    const int previousCount = touchCount_;
    touchCount_ = 0;
    for (int i = 0; i < device_.touchCount; ++i) {
        const RawTouch& r = device_.touches[i];
        const Touch* before = nullptr;
        // A finger that ended or was canceled is no match, since ids are reused: a new finger with
        // the same id must begin afresh with a zero delta, not as a jump from the old position.
        for (int j = 0; j < previousCount; ++j)
            if (previous[j].fingerId == r.fingerId && previous[j].phase != TouchPhase::Ended &&
                previous[j].phase != TouchPhase::Canceled)
                before = &previous[j];

        Touch t;
        t.fingerId = r.fingerId;
        t.position = r.position;
        t.deltaPosition = before ? r.position - before->position : glm::vec2(0.0f);
        switch (r.state) {
            case RawTouchState::Down:
                t.phase = !before                           ? TouchPhase::Began
                          : t.deltaPosition != glm::vec2(0) ? TouchPhase::Moved
                                                            : TouchPhase::Stationary;
                break;
            case RawTouchState::Released:
                t.phase = TouchPhase::Ended;
                break;
            case RawTouchState::Canceled:
                t.phase = TouchPhase::Canceled;
                break;
        }
        touches_[touchCount_++] = t;
    }
}

glm::vec3 InputSystem::acceleration() const {
    glm::vec3 a = device_.acceleration;
    // Neutral comes off before the dead zone is applied: with a neutral x of 0.10, a reading of
    // 0.14 leaves 0.04 and reads 0, while 0.25 reads 0.15.
    a.x -= tiltNeutral_.x;
    a.y -= tiltNeutral_.y;
    if (std::fabs(a.x) < Input::kTiltDeadZone) a.x = 0.0f;
    return a;
}

void InputSystem::CalibrateTilt() {
    // Takes the raw reading, not acceleration(), which already has the previous neutral
    // subtracted.
    tiltNeutral_ = glm::vec2(device_.acceleration.x, device_.acceleration.y);
}

void InputSystem::ResetAxes() {
    // The entries are zeroed along with the names because easing goes on from e.value; otherwise
    // the next Update would bring back the old value.
    for (Entry& e : entries_) e.value = 0.0f;
    for (Named& n : named_) n.value = n.raw = 0.0f;
    atRest_ = false;  // buttons may still be held: the next frame looks at every name
}

const InputSystem::Named* InputSystem::Lookup(std::string_view name) const {
    auto it = index_.find(name);
    if (it != index_.end()) return &named_[it->second];
    if (reportedUnknown_.find(name) == reportedUnknown_.end()) {
        reportedUnknown_.emplace(name);
        Log::Error("Input: no axis or button is named \"" + std::string(name) +
                   "\" in the input mapping; it reads as 0");
    }
    return nullptr;
}

// Asks the index directly rather than through Lookup, so probing for a name logs nothing.
bool InputSystem::HasInput(std::string_view name) const {
    return index_.find(name) != index_.end();
}

float InputSystem::GetAxis(std::string_view name) const {
    const Named* n = Lookup(name);
    return n ? n->value : 0.0f;
}
float InputSystem::GetAxisRaw(std::string_view name) const {
    const Named* n = Lookup(name);
    return n ? n->raw : 0.0f;
}
bool InputSystem::GetButton(std::string_view name) const {
    const Named* n = Lookup(name);
    return n && n->held;
}
bool InputSystem::GetButtonDown(std::string_view name) const {
    const Named* n = Lookup(name);
    return n && n->down;
}
bool InputSystem::GetButtonUp(std::string_view name) const {
    const Named* n = Lookup(name);
    return n && n->up;
}

Touch InputSystem::GetTouch(int index) const {
    if (index < 0 || index >= touchCount_) {
        Log::Error("Input: touch " + std::to_string(index) + " asked for, but " + std::to_string(touchCount_) +
                   " fingers are down");
        return Touch{};
    }
    return touches_[index];
}

}  // namespace engine
