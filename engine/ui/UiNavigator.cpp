/*
 * Turns key and gamepad presses into focus moves, presses and back events for the UI under one
 * scope. Update takes at most one Move from ReadInput and hands it to Apply, which finds the
 * elements in reach through Scope and Candidates and then presses, slides or moves the focus.
 * PressKey enters at Apply directly, past the key-owner and modalsOnly checks in Update. focused_
 * and frame_ are the state kept between calls: focus changes go through Focus, and PlaceFrame
 * drops an element that can no longer be worked.
 */
#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace engine {

namespace {

bool Down(Key key) {
    return Input::GetKeyDown(key);
}

bool Pad(GamepadButton button) {
    return Input::GetJoystickButtonDown(static_cast<int>(button));
}

// A button, toggle, drop-down or slider that is up and can be worked (a text field is left to the finger).
bool Reachable(const Selectable* s) {
    if (!s || !s->gameObject().activeInHierarchy() || !s->enabled() || !s->IsInteractable()) return false;
    return dynamic_cast<const Button*>(s) || dynamic_cast<const Toggle*>(s) || dynamic_cast<const Dropdown*>(s) ||
           dynamic_cast<const Slider*>(s);
}

// A drop-down under scope whose list is open: its options take the keys until it closes.
Dropdown* OpenDropdown(const SceneObject* scope) {
    if (!scope) return nullptr;
    for (Dropdown* d : scope->GetComponentsInChildren<Dropdown>())
        if (const SceneObject* list = d->list(); list && list->activeInHierarchy()) return d;
    return nullptr;
}

void Press(Selectable* s) {
    // A slider has no branch here, so pressing one does nothing; its value changes through Slide.
    if (auto* button = dynamic_cast<Button*>(s)) {
        button->Click();
    } else if (auto* toggle = dynamic_cast<Toggle*>(s)) {
        toggle->Click();
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(s)) {
        dropdown->Show();
    }
}

// The key owner while it is up.
UiNavigator* Owner() {
    // A key owner that is disabled counts as none, so the other navigators get their keys back
    // without keyOwner being cleared.
    UiNavigator* owner = UiNavigator::keyOwner.get();
    return owner && owner->isActiveAndEnabled() ? owner : nullptr;
}

}  // namespace

UiNavigator* UiNavigator::current() {
    // Checked first because the scene search below needs a running engine; without one the result
    // is null.
    if (!Engine::HasCurrent()) return nullptr;
    if (UiNavigator* owner = Owner()) return owner;
    return Engine::Current().scene().FindObjectOfType<UiNavigator>();
}

void UiNavigator::RemapRefs(RefRemap& remap) {
    for (auto& m : modals) remap(m);
    onBack.RemapRefs(remap);
}

UiNavigator::Move UiNavigator::ReadInput() const {
    // The order is the priority when several keys go down in one frame: Up with Right gives Up,
    // and the other press is dropped.
    if (Down(Key::UpArrow) || Pad(GamepadButton::DPadUp)) return Move::Up;
    if (Down(Key::DownArrow) || Pad(GamepadButton::DPadDown)) return Move::Down;
    if (Down(Key::LeftArrow) || Pad(GamepadButton::DPadLeft)) return Move::Left;
    if (Down(Key::RightArrow) || Pad(GamepadButton::DPadRight)) return Move::Right;
    if (Down(Key::Return) || Down(Key::KeypadEnter) || Pad(GamepadButton::A)) return Move::Press;
    if (Down(Key::Escape) || Pad(GamepadButton::B)) return Move::Back;
    return Move::None;
}

void UiNavigator::Update() {
    if (const UiNavigator* owner = Owner(); owner && owner != this) return;
    // With modalsOnly set, Back is dropped here even while a modal is up; PressKey(Key::Escape)
    // still reaches Apply.
    if (Move m = ReadInput(); m != Move::None && !(modalsOnly && m == Move::Back)) Apply(m);
    // Runs without a key press too, because the focused element can be hidden or disabled at any
    // time.
    PlaceFrame();
}

void UiNavigator::OnDisable() {
    // Only the frame is hidden. focused_ stays, so the first Update after enabling shows the frame
    // again if the element is still reachable.
    if (SceneObject* f = frame_.get()) f->SetActive(false);
}

const SceneObject* UiNavigator::Scope() const {
    const SceneObject* scope = modalsOnly ? nullptr : &gameObject();
    // Later entries overwrite earlier ones: with modals {A, B} both up, the scope is B. With
    // modalsOnly and none up it stays null, and Candidates is empty.
    for (const auto& m : modals)
        if (m && m->activeInHierarchy()) scope = m.get();
    return scope;
}

std::vector<Selectable*> UiNavigator::Candidates() const {
    const SceneObject* scope = Scope();
    // An open list replaces the whole scope, so elements outside it cannot take the focus until it
    // closes.
    if (const Dropdown* open = OpenDropdown(scope)) scope = open->list();
    std::vector<Selectable*> out;
    if (!scope) return out;
    for (Selectable* s : scope->GetComponentsInChildren<Selectable>())
        if (Reachable(s)) out.push_back(s);
    return out;
}

// True means the key is one the navigator uses, not that anything changed.
bool UiNavigator::PressKey(Key key) {
    switch (key) {
        case Key::UpArrow:
            Apply(Move::Up);
            return true;
        case Key::DownArrow:
            Apply(Move::Down);
            return true;
        case Key::LeftArrow:
            Apply(Move::Left);
            return true;
        case Key::RightArrow:
            Apply(Move::Right);
            return true;
        case Key::Return:
        case Key::KeypadEnter:
            Apply(Move::Press);
            return true;
        case Key::Escape:
            Apply(Move::Back);
            return true;
        default:
            return false;
    }
}

void UiNavigator::Apply(Move move) {
    Dropdown* open = OpenDropdown(Scope());
    const std::vector<Selectable*> candidates = Candidates();
    Selectable* now = focused_.get();
    // Focus outside the present candidates, for example behind a modal that has just opened,
    // counts as no focus, so nothing hidden behind it gets pressed.
    if (now && std::find(candidates.begin(), candidates.end(), now) == candidates.end()) now = nullptr;
    switch (move) {
        case Move::None:
            return;
        case Move::Back:
            // Escape closes an open list first, as a tap beside it would.
            if (open) {
                // The frame is a child of the focused option, so it has to move to the drop-down
                // before the list goes.
                Focus(open);
                open->Hide();
                return;
            }
            onBack.Invoke();
            return;
        case Move::Press:
            if (now && open) {
                // The frame goes back to the drop-down before the option closes the list it sits in.
                Focus(open);
                // focused_ is the drop-down by now; the local still holds the option that was
                // chosen.
                Press(now);
            } else if (now) {
                Press(now);
                if (auto* dropdown = dynamic_cast<Dropdown*>(now); dropdown && dropdown->list()) {
                    // The focus starts on the current choice: value 2 looks for "Item 2". If there
                    // is no such item the focus is cleared, and the next arrow takes the first
                    // option.
                    const Transform* item =
                        dropdown->list()->transform().Find("Item " + std::to_string(dropdown->value()));
                    Focus(item ? item->gameObject().GetComponent<Button>() : nullptr);
                }
            } else if (!candidates.empty()) {
                // With nothing focused, the first press only shows where the focus is; a second
                // one works the element.
                Focus(candidates.front());
            }
            return;
        default:
            break;
    }
    // The first arrow places the focus on the first candidate, whatever its direction.
    if (!now) {
        if (!candidates.empty()) Focus(candidates.front());
        return;
    }
    // A slider at its end returns false, and the same key press then moves the focus on.
    if ((move == Move::Left || move == Move::Right) && Slide(now, move == Move::Right ? 1.0f : -1.0f)) return;
    const Vector2 direction = move == Move::Up     ? Vector2(0.0f, 1.0f)
                              : move == Move::Down ? Vector2(0.0f, -1.0f)
                              : move == Move::Left ? Vector2(-1.0f, 0.0f)
                                                   : Vector2(1.0f, 0.0f);
    MoveFocus(direction);
}

bool UiNavigator::Slide(Selectable* element, float direction) {
    auto* slider = dynamic_cast<Slider*>(element);
    if (!slider) return false;
    float step = (slider->maxValue - slider->minValue) / 10.0f;
    // A whole-number slider must move by at least 1: a range of 0 to 3 gives 0.3, which rounds to
    // 0 and is raised to 1.
    if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
    const float from = slider->value();
    // std::clamp needs its low bound first, so the limits are ordered in case minValue is above
    // maxValue. From 0.95 in a 0 to 1 range, Right gives 1.05, cut to 1.
    const float to = std::clamp(from + direction * step, std::min(slider->minValue, slider->maxValue),
                                std::max(slider->minValue, slider->maxValue));
    if (std::abs(to - from) < 1e-6f) return false;
    slider->SetValue(to);
    return true;
}

void UiNavigator::MoveFocus(const Vector2& direction) {
    Selectable* now = focused_.get();
    const RectTransform* from = now ? now->GetComponent<RectTransform>() : nullptr;
    if (!from) return;
    const Vector2 origin = from->screenCenter();
    // How far apart two elements are across the way the focus moves: the gap between their edges (0 when they
    // overlap), so a narrow choice in the next row is found before a wide one two rows on.
    const auto span = [&](const RectTransform& r) {
        const auto c = r.GetWorldCorners();
        float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
        for (const auto& p : c) {
            // Measured across the move: heights for Left and Right, widths for Up and Down.
            const float v = direction.x != 0.0f ? p.y : p.x;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return std::pair<float, float>(lo, hi);
    };
    const auto [fromLo, fromHi] = span(*from);
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* b : Candidates()) {
        if (b == now) continue;
        const RectTransform* rt = b->GetComponent<RectTransform>();
        if (!rt) continue;
        const Vector2 d = rt->screenCenter() - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        // Wholly ahead of the focused element's middle: a wide one below is not to the right.
        float nearest = std::numeric_limits<float>::max();
        for (const auto& p : rt->GetWorldCorners())
            nearest = std::min(nearest, (p.x - origin.x) * direction.x + (p.y - origin.y) * direction.y);
        // Moving right from (0, 0), an element spanning x from -50 to 150 has its centre 50 ahead
        // but its near edge at -50, so it is skipped.
        if (along <= 1.0f || nearest <= 1.0f) continue;
        const auto [lo, hi] = span(*rt);
        // Spans 0 to 100 and 130 to 180 give 130 - 100 = 30; overlapping spans give a negative
        // number, raised to 0.
        const float gap = std::max(0.0f, std::max(lo, fromLo) - std::min(hi, fromHi));
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // The nearest element ahead, those straight ahead first; centres in line break a tie.
        const float score = along + 2.5f * gap + 0.01f * across;
        // On equal scores the earlier candidate stays.
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    // With nothing ahead the focus stays where it is.
    if (best) Focus(best);
}

void UiNavigator::Focus(Selectable* element) {
    focused_ = element ? Ref<Selectable>(*element) : Ref<Selectable>();
    PlaceFrame();
}

// The frame: four thin bars round the focused element, drawn over it.
void UiNavigator::PlaceFrame() {
    Selectable* b = focused_.get();
    // The focus is forgotten, not paused: an element that comes back later does not regain it by
    // itself.
    if (b && !Reachable(b)) {
        focused_.reset();
        b = nullptr;
    }
    SceneObject* frame = frame_.get();
    if (!b) {
        if (frame) frame->SetActive(false);
        return;
    }
    // Built on first need, and again whenever frame_ no longer gives an object.
    if (!frame) {
        Scene* scene = gameObject().scene();
        frame = &scene->CreateObject("FocusFrame", &b->transform());
        frame->AddComponent<RectTransform>().Stretch(-6, -6, -6, -6);
        // Width and colour are read only while building, so later changes to frameWidth or
        // frameColor do not reach an existing frame.
        const float w = frameWidth;
        // Each bar is anchored along one edge and given its thickness by the offsets: with w = 4,
        // Top spans the full width from 4 below the upper edge up to it.
        const struct {
            const char* name;
            Vector2 min, max, offMin, offMax;
        } bars[] = {{"Top", {0, 1}, {1, 1}, {0, -w}, {0, 0}},
                    {"Bottom", {0, 0}, {1, 0}, {0, 0}, {0, w}},
                    {"Left", {0, 0}, {0, 1}, {0, 0}, {w, 0}},
                    {"Right", {1, 0}, {1, 1}, {-w, 0}, {0, 0}}};
        for (const auto& bar : bars) {
            SceneObject& o = scene->CreateObject(bar.name, &frame->transform());
            RectTransform& rt = o.AddComponent<RectTransform>();
            rt.SetAnchors(bar.min, bar.max);
            rt.SetOffsets(bar.offMin, bar.offMax);
            Image& img = o.AddComponent<Image>();
            img.color = frameColor;
            // The bars lie over the element and must not take the pointer from it.
            img.raycastTarget = false;
        }
        frame_ = *frame;
    }
    if (frame->transform().parent() != &b->transform()) frame->transform().SetParent(&b->transform(), false);
    // Repeated on each call, since children added to the element later would otherwise be drawn
    // over the frame.
    frame->transform().SetAsLastSibling();
    frame->SetActive(true);
}

}  // namespace engine
