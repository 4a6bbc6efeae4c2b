/*
 * Keeps the edited string in text_ and the edit state in focused_, and mirrors both into a label,
 * a placeholder and a caret. Selection or a click starts an edit through ActivateInputField; typed
 * input then passes through OnTextInput, SetText and Assign, and listeners hear of it after the
 * visuals are updated. DeactivateInputField closes the edit on deselection, submit or disable.
 * Strings are UTF-8, so cutting and erasing work on whole characters.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/WindowEvents.h"
#include "engine/ui/EventSystem.h"

namespace engine {

size_t InputField::Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

bool InputField::Assign(std::string_view text) {
    // Cut at a character boundary once the limit is reached.
    size_t bytes = text.size();
    // Bytes of the form 10xxxxxx continue a character; other bytes start one. With a limit of 2,
    // "aéb" is cut at byte 3, where the third character starts, leaving "aé". A limit of 0 or
    // below keeps the whole text.
    if (characterLimit > 0) {
        size_t chars = 0;
        for (size_t i = 0; i < text.size(); ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && ++chars > size_t(characterLimit)) {
                bytes = i;
                break;
            }
    }
    const std::string_view kept = text.substr(0, bytes);
    if (kept == text_) return false;
    text_.assign(kept.data(), kept.size());
    return true;
}

void InputField::SetText(std::string_view text) {
    if (Assign(text)) {
        UpdateVisuals();
        // Listeners get a copy, so one that calls SetText does not change the string still being
        // handed round.
        const std::string now = text_;
        onValueChanged.Invoke(now);
    }
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    if (Assign(text)) UpdateVisuals();
}

void InputField::ActivateInputField() {
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    // Set before SetSelected, so an OnSelect that comes back from it stops at the guard above.
    focused_ = true;
    focusTime_ = Time::unscaledTime();
    WindowEvents::SetTextInputWanted(true);
    if (EventSystem* es = EventSystem::current(); es && es->currentSelected() != &gameObject())
        es->SetSelected(&gameObject());
    UpdateVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event goes out, so a listener that deactivates the field again cannot
    // raise onEndEdit twice.
    focused_ = false;
    WindowEvents::SetTextInputWanted(false);
    UpdateVisuals();
    const std::string edited = text_;
    onEndEdit.Invoke(edited);
}

void InputField::Start() {
    UpdateVisuals();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnTextInput(std::string_view utf8, int backspaces, bool submit) {
    if (!focused_) return;
    std::string next = text_;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) continue;  // control characters are not text
        next += static_cast<char>(c);
    }
    // Backspaces come off after the new text went on: "ab" with one backspace typed into "x"
    // leaves "xa".
    for (int k = 0; k < backspaces && !next.empty(); ++k) {
        // Step back over continuation bytes to the character's first byte, so a two-byte "é" goes
        // in one piece.
        size_t end = next.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(next[end]) & 0xC0) == 0x80) --end;
        next.erase(end);
    }
    if (next != text_) {
        focusTime_ = Time::unscaledTime();  // the caret stays lit while typing
        SetText(next);
    }
    // focused_ is tested again because an onValueChanged listener may have ended the edit during
    // SetText.
    if (submit && focused_) {
        if (EventSystem* es = EventSystem::current(); es && es->currentSelected() == &gameObject())
            es->SetSelected(nullptr);  // deselecting ends the edit
        // Does nothing if the deselection already ended the edit; otherwise, as when another
        // object is selected, it ends it here.
        DeactivateInputField();
    }
}

void InputField::UpdateVisuals() {
    if (Text* t = textComponent.get()) t->SetText(text_);
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty() && !focused_);
}

void InputField::LateUpdate() {
    // The label must hold the current text before PlaceCaret asks it where the text ends.
    UpdateVisuals();
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* t = textComponent.get();
    if (!t) return;
    // The caret is created on the first focus and afterwards just switched on and off.
    if (!caret_ && focused_) {
        SceneObject& o = t->gameObject().scene()->CreateObject("Caret", &t->transform());
        o.AddComponent<RectTransform>();
        Image& img = o.AddComponent<Image>();
        img.raycastTarget = false;
        caret_ = Ref<Image>(img);
    }
    Image* caret = caret_.get();
    if (!caret) return;
    // A rate of 2 gives a period of 0.5 s, lit for the first 0.25 s after focusTime_. A rate of 0
    // or below keeps the caret lit.
    const double period = caretBlinkRate > 0 ? 1.0 / caretBlinkRate : 0.0;
    const bool lit = period <= 0 || std::fmod(Time::unscaledTime() - focusTime_, period) < period * 0.5;
    caret->SetEnabled(focused_ && lit);
    caret->color = caretColor;
    if (!focused_) return;
    RectTransform* rt = caret->rectTransform();
    const RectTransform* textRect = t->rectTransform();
    if (!rt || !textRect) return;
    const float size = t->renderedFontSize();
    const Font& f = t->usedFont();
    const Vector2 end = t->endOfText();
    const Rect r = textRect->rect();
    // Anchored to the centre of the text's rectangle, hence the r.center() subtracted below. The
    // height formula takes descent as negative: size 20, ascent 0.8 and descent -0.2 give a caret
    // 20 high, centred 6 above end.y.
    rt->anchorMin = rt->anchorMax = rt->pivot = Vector2(0.5f);
    rt->sizeDelta = Vector2(caretWidth, size * (f.ascent() - f.descent()));
    rt->anchoredPosition = Vector2(end.x + caretWidth, end.y + size * (f.ascent() + f.descent()) * 0.5f) - r.center();
}

void InputField::RemapRefs(RefRemap& remap) {
    Selectable::RemapRefs(remap);
    remap(textComponent);
    remap(placeholder);
    remap(caret_);
    onValueChanged.RemapRefs(remap);
    onEndEdit.RemapRefs(remap);
}

}  // namespace engine
