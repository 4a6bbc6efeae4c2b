/*
 * Keeps a chosen index into options and builds the open list out of ordinary scene objects. Show
 * adds a blocker and a list under the canvas object, and their buttons call back into Hide and
 * SetValue. Hide removes both and runs on a choice, a tap outside, disable and destroy. list_ is
 * the one sign of being open, so it must be reset whenever the list goes.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace engine {

// The open list belongs to the original; a copy starts closed.
Dropdown::Dropdown(const Dropdown& other)
    : Selectable(other),
      options(other.options),
      captionText(other.captionText),
      onValueChanged(other.onValueChanged),
      itemHeight(other.itemHeight),
      itemFontSize(other.itemFontSize),
      listColor(other.listColor),
      itemColor(other.itemColor),
      itemHighlightColor(other.itemHighlightColor),
      itemTextColor(other.itemTextColor),
      selectedItemColor(other.selectedItemColor),
      value_(other.value_) {}

void Dropdown::SetValue(int index) {
    Set(index, true);
}
void Dropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

// Both setters end here. The index is clamped, so with three options 7 becomes 2, and an empty
// list gives 0. The caption is rewritten even when the index stays the same, since the option's
// text may have changed.
void Dropdown::Set(int index, bool notify) {
    const int next = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    const bool changed = next != value_;
    value_ = next;
    RefreshShownValue();
    // Comes last, so listeners already see the new value and caption.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// Resets the choice to 0 without raising onValueChanged.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// The range is checked here because options is public and can shrink without value_ following; the
// caption is then emptied.
void Dropdown::RefreshShownValue() {
    if (Text* t = captionText.get())
        t->SetText(value_ >= 0 && value_ < static_cast<int>(options.size()) ? std::string_view(options[value_])
                                                                            : std::string_view());
}

void Dropdown::Start() {
    RefreshShownValue();
}

// The list hangs under the canvas object, not under the dropdown, so disabling the dropdown would
// not take it off the screen.
void Dropdown::OnDisable() {
    Hide();
    Selectable::OnDisable();
}

void Dropdown::OnDestroy() {
    Hide();
}

// When it cannot react, it returns before Use and leaves the event unused.
void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    eventData.Use();
    if (IsExpanded())
        Hide();
    else
        Show();
}

// Does nothing when already open or without options, so a second list is never built over the
// first.
void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    RectTransform* own = GetComponent<RectTransform>();
    Canvas* canvas = own ? own->canvas() : nullptr;
    if (!canvas) {
        Log::Error("UI: dropdown '" + gameObject().name() + "' is not on a canvas; its list cannot open");
        return;
    }
    SceneObject& root = canvas->gameObject();
    Scene& scene = *root.scene();

    // Over everything else on the canvas: a clear full-screen blocker that closes the list, then the list.
    SceneObject& blocker = scene.CreateObject(gameObject().name() + " Blocker", &root.transform());
    blocker.AddComponent<RectTransform>().Stretch();
    // Invisible, but Raycast can only return a graphic, so the blocker needs one to catch taps.
    blocker.AddComponent<Image>().color = Color::Clear();
    Button& close = blocker.AddComponent<Button>();
    close.transition = Transition::None;
    // The listeners hold a Ref, not a raw pointer, so a tap does nothing once the dropdown is
    // gone.
    Ref<Dropdown> self(this);
    close.onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    blocker_ = Ref<SceneObject>(blocker);

    // Below the dropdown in canvas units, or above it when the screen ends first.
    const auto corners = own->GetWorldCorners();
    const Vector2 lo = canvas->ScreenToCanvasPoint(Vector2(corners[0]));
    const Vector2 hi = canvas->ScreenToCanvasPoint(Vector2(corners[2]));
    const float pad = 6.0f;
    const float height = options.size() * itemHeight + 2 * pad;
    // Below is also the choice when neither side has room. Three options of 44 need 3 * 44 + 12 =
    // 144 units: with lo.y 100 they do not fit below, and with hi.y 140 on a canvas 720 high they
    // end at 284, so the list opens above.
    const bool below = lo.y - height >= 0 || hi.y + height > canvas->size().y;

    SceneObject& list = scene.CreateObject(gameObject().name() + " List", &root.transform());
    RectTransform& lr = list.AddComponent<RectTransform>();
    // Anchored to the canvas's bottom-left corner, the origin ScreenToCanvasPoint measures from,
    // so lo and hi serve as positions directly.
    lr.anchorMin = lr.anchorMax = Vector2(0, 0);
    // The pivot is the list's edge nearest the dropdown, so the list grows away from it.
    lr.pivot = below ? Vector2(0, 1) : Vector2(0, 0);
    lr.anchoredPosition = below ? Vector2(lo.x, lo.y - 4) : Vector2(lo.x, hi.y + 4);
    lr.sizeDelta = Vector2(hi.x - lo.x, height);
    Image& bg = list.AddComponent<Image>();
    bg.sprite = Sprite::RoundedRect(10);
    bg.type = Image::Type::Sliced;
    bg.color = listColor;
    list_ = Ref<SceneObject>(list);

    const Text* caption = captionText.get();
    for (size_t i = 0; i < options.size(); ++i) {
        SceneObject& item = scene.CreateObject("Item " + std::to_string(i), &list.transform());
        RectTransform& ir = item.AddComponent<RectTransform>();
        ir.anchorMin = Vector2(0, 1);
        ir.anchorMax = Vector2(1, 1);
        ir.pivot = Vector2(0.5f, 1);
        // The anchors span the list's width, so -12 leaves 6 units free on each side.
        ir.sizeDelta = Vector2(-2 * pad, itemHeight);
        // Item 2 starts at -6 - 2 * 44 = -94 and ends at -138, leaving 6 of the 144 units as the
        // bottom margin.
        ir.anchoredPosition = Vector2(0, -pad - float(i) * itemHeight);
        Image& ib = item.AddComponent<Image>();
        ib.sprite = Sprite::RoundedRect(8);
        ib.type = Image::Type::Sliced;
        ib.color = int(i) == value_ ? selectedItemColor : itemColor;
        Button& b = item.AddComponent<Button>();
        b.colors.normalColor = Color::White();
        b.colors.highlightedColor = itemHighlightColor;
        b.colors.pressedColor = itemHighlightColor.Scaled(0.8f);
        const int index = static_cast<int>(i);
        // Closes first, so onValueChanged listeners find the dropdown closed and may open it
        // again. The item running this listener survives the call, as Hide destroys it only at the
        // end of the frame.
        b.onClick.AddListener([self, index] {
            if (Dropdown* d = self.get()) {
                d->Hide();
                d->SetValue(index);
            }
        });

        SceneObject& label = scene.CreateObject("Label", &item.transform());
        label.AddComponent<RectTransform>().Stretch(16, 0, 12, 0);
        Text& t = label.AddComponent<Text>();
        t.font = caption ? caption->font : nullptr;
        t.fontSize = itemFontSize;
        t.color = itemTextColor;
        t.alignment = TextAnchor::MiddleLeft;
        t.horizontalOverflow = HorizontalWrapMode::Overflow;
        t.SetText(options[i]);
    }
}

void Dropdown::Hide() {
    // Off at once (no more taps reach it), gone at the end of the frame.
    for (Ref<SceneObject>* part : {&list_, &blocker_})
        if (SceneObject* o = part->get()) {
            o->SetActive(false);
            Destroy(*o);
        }
    // Reset now, though the objects last until the frame ends, so IsExpanded is false at once and
    // a repeated Hide does nothing.
    list_.reset();
    blocker_.reset();
}

// list_ and blocker_ are left out, as the copy constructor leaves them empty.
void Dropdown::RemapRefs(RefRemap& remap) {
    Selectable::RemapRefs(remap);
    remap(captionText);
    onValueChanged.RemapRefs(remap);
}

}  // namespace engine
