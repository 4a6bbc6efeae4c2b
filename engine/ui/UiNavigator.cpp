#include "engine/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool Down(Key key) {
    return Input::GetKeyDown(key);
}

bool Pad(GamepadButton button) {
    return Input::GetJoystickButtonDown(static_cast<int>(button));
}

// A button that is up and can be pressed.
bool Reachable(const Button* b) {
    return b && b->gameObject().activeInHierarchy() && b->enabled() && b->IsInteractable();
}

// The key owner while it is up.
UiNavigator* Owner() {
    UiNavigator* owner = UiNavigator::keyOwner.get();
    return owner && owner->isActiveAndEnabled() ? owner : nullptr;
}

}  // namespace

UiNavigator* UiNavigator::current() {
    if (!Engine::HasCurrent()) return nullptr;
    if (UiNavigator* owner = Owner()) return owner;
    return Engine::Current().scene().FindObjectOfType<UiNavigator>();
}

void UiNavigator::RemapRefs(RefRemap& remap) {
    for (auto& m : modals) remap(m);
    onBack.RemapRefs(remap);
}

UiNavigator::Move UiNavigator::ReadInput() const {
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
    if (Move m = ReadInput(); m != Move::None && !(modalsOnly && m == Move::Back)) Apply(m);
    PlaceFrame();
}

void UiNavigator::OnDisable() {
    if (SceneObject* f = frame_.get()) f->SetActive(false);
}

std::vector<Button*> UiNavigator::Candidates() const {
    const SceneObject* scope = modalsOnly ? nullptr : &gameObject();
    for (const auto& m : modals)
        if (m && m->activeInHierarchy()) scope = m.get();
    std::vector<Button*> out;
    if (!scope) return out;
    for (Button* b : scope->GetComponentsInChildren<Button>())
        if (Reachable(b)) out.push_back(b);
    return out;
}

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
    const std::vector<Button*> candidates = Candidates();
    Button* now = focused_.get();
    if (now && std::find(candidates.begin(), candidates.end(), now) == candidates.end()) now = nullptr;
    switch (move) {
        case Move::None:
            return;
        case Move::Back:
            onBack.Invoke();
            return;
        case Move::Press:
            if (now) {
                now->Click();
            } else if (!candidates.empty()) {
                Focus(candidates.front());
            }
            return;
        default:
            break;
    }
    if (!now) {
        if (!candidates.empty()) Focus(candidates.front());
        return;
    }
    const Vector2 direction = move == Move::Up     ? Vector2(0.0f, 1.0f)
                              : move == Move::Down ? Vector2(0.0f, -1.0f)
                              : move == Move::Left ? Vector2(-1.0f, 0.0f)
                                                   : Vector2(1.0f, 0.0f);
    MoveFocus(direction);
}

void UiNavigator::MoveFocus(const Vector2& direction) {
    Button* now = focused_.get();
    const RectTransform* from = now ? now->GetComponent<RectTransform>() : nullptr;
    if (!from) return;
    const Vector2 origin = from->screenCenter();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : Candidates()) {
        if (b == now) continue;
        const RectTransform* rt = b->GetComponent<RectTransform>();
        if (!rt) continue;
        const Vector2 d = rt->screenCenter() - origin;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        // The nearest button ahead, buttons straight ahead first.
        const float score = along + 2.5f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    if (best) Focus(best);
}

void UiNavigator::Focus(Button* button) {
    focused_ = button ? Ref<Button>(*button) : Ref<Button>();
    PlaceFrame();
}

// The frame: four thin bars round the focused button, drawn over it.
void UiNavigator::PlaceFrame() {
    Button* b = focused_.get();
    if (b && !Reachable(b)) {
        focused_.reset();
        b = nullptr;
    }
    SceneObject* frame = frame_.get();
    if (!b) {
        if (frame) frame->SetActive(false);
        return;
    }
    if (!frame) {
        Scene* scene = gameObject().scene();
        frame = &scene->CreateObject("FocusFrame", &b->transform());
        frame->AddComponent<RectTransform>().Stretch(-6, -6, -6, -6);
        const float w = frameWidth;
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
            img.raycastTarget = false;
        }
        frame_ = *frame;
    }
    if (frame->transform().parent() != &b->transform()) frame->transform().SetParent(&b->transform(), false);
    frame->transform().SetAsLastSibling();
    frame->SetActive(true);
}

}  // namespace engine
