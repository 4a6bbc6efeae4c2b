#pragma once
// InputField: a one-line text box. Tapping it gives it the keyboard (on a phone the on-screen keyboard opens):
// typed characters are added at the end, backspace takes the last character away, and a caret blinks after the
// text. Return, or tapping anywhere else, ends the edit and raises onEndEdit with the text. characterLimit (when
// above 0) caps the length in characters. The shown text goes to textComponent; placeholder shows while empty.
#include <string>
#include <string_view>

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
    BR_COMPONENT(InputField)
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    Color caretColor = Color::White();
    float caretWidth = 2.0f;
    // Blinks per second.
    float caretBlinkRate = 1.0f;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to characterLimit; raises onValueChanged when the text changes.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);

    bool isFocused() const { return focused_; }
    // Takes the keyboard (when interactable).
    void ActivateInputField();
    // Gives the keyboard back, raising onEndEdit when it had it.
    void DeactivateInputField();

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnTextInput(std::string_view utf8, int backspaces, bool submit) override;
    void RemapRefs(RefRemap& remap) override;

private:
    // Characters (not bytes) in s.
    static size_t Length(std::string_view s);
    bool Assign(std::string_view text);
    void UpdateVisuals();
    void PlaceCaret();

    std::string text_;
    bool focused_ = false;
    double focusTime_ = 0;
    Ref<Image> caret_;
};

}  // namespace engine
