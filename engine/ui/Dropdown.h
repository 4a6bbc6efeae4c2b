#pragma once
// Dropdown: shows the chosen option in captionText; a tap opens the list of options below it (above it when there
// is no room below), drawn over the whole canvas. Tapping an option chooses it (raising onValueChanged with its
// index when it changes) and closes the list; tapping anywhere else closes it too. The list's items are named
// "Item 0", "Item 1", ... under "<dropdown name> List", so scripts can tap them by path.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Dropdown : public Selectable, public IPointerClickHandler {
    BR_COMPONENT(Dropdown)
public:
    Dropdown() = default;
    Dropdown(const Dropdown& other);

    std::vector<std::string> options;
    Ref<Text> captionText;
    UiEvent<int> onValueChanged;

    // The list's look (canvas units); the item text uses the caption's font.
    float itemHeight = 44.0f;
    float itemFontSize = 22.0f;
    Color listColor{0.10f, 0.12f, 0.16f, 0.97f};
    Color itemColor{1, 1, 1, 0};
    Color itemHighlightColor{0.25f, 0.55f, 0.95f, 1.0f};
    Color itemTextColor = Color::White();
    Color selectedItemColor{0.25f, 0.55f, 0.95f, 0.35f};

    int value() const { return value_; }
    // Clamped to the options; raises onValueChanged when it changes.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& more);
    void ClearOptions();
    // Writes the chosen option into captionText.
    void RefreshShownValue();

    bool IsExpanded() const { return bool(list_); }
    // The open list (its options are buttons), or null.
    SceneObject* list() const { return list_.get(); }
    void Show();
    void Hide();

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void RemapRefs(RefRemap& remap) override;

private:
    void Set(int index, bool notify);

    int value_ = 0;
    Ref<SceneObject> list_;
    Ref<SceneObject> blocker_;
};

}  // namespace engine
