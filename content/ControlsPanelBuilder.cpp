#include "content/ControlsPanelBuilder.h"

#include <string>

#include "engine/ui/TallScreenPlacement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiStyle.h"
#include "game/control/ControlBindings.h"

namespace content {

using engine::Anchor;
using engine::Color;
using engine::TextAnchor;
using engine::UiFactory;
using engine::Vector2;
using Trelvik::ControlBindings;

namespace {

constexpr float kRowTop = 94.0f;
constexpr float kRowStep = 36.0f;
constexpr float kRowHeight = 30.0f;
constexpr float kKeyColumn = 330.0f;
constexpr float kPadColumn = 590.0f;
constexpr float kColumnWidth = 230.0f;

engine::Text& Label(engine::Transform& parent, std::string name, std::string_view text, float size, const Color& color,
                    TextAnchor align) {
    engine::Text& t = UiFactory::CreateText(std::move(name), parent, text, size, color, align, true);
    t.raycastTarget = false;
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return t;
}

// A binding button; its label is the binding the page shows.
engine::Text& BindingButton(engine::Transform& card, std::string name, float x, float y, Trelvik::ControlsPage& page,
                            const std::string& method) {
    engine::Button& b = UiFactory::CreateButton(std::move(name), card, "");
    b.GetComponent<engine::RectTransform>()->Place(Anchor::TopLeft, {x, y}, {kColumnWidth, kRowHeight});
    if (engine::Graphic* bg = b.targetGraphic.get()) bg->color = engine::UiStyle::Default().buttonSecondary;
    b.onClick.AddCall(page, method);
    engine::Text* label = UiFactory::LabelOf(b);
    label->fontSize = 20.0f;
    return *label;
}

}  // namespace

Trelvik::ControlsPage& ControlsPanelBuilder::Build(engine::Transform& parent, Trelvik::MenuManager& menu) {
    const auto& s = engine::UiStyle::Default();
    engine::Image& dim = UiFactory::CreatePanel("ControlsPanel", parent, Color(0.0f, 0.0f, 0.0f, 0.6f), 0);
    dim.rectTransform()->Stretch();
    Trelvik::ControlsPage& page = dim.gameObject().AddComponent<Trelvik::ControlsPage>();
    engine::Image& card = UiFactory::CreatePanel("Card", dim.transform(), s.panel, 18);
    // Below the screen's title bar, clear of the BACK button.
    card.rectTransform()->Place(Anchor::Center, {0, -30}, {860, 580});
    engine::TallScreenPlacement& tall = card.gameObject().AddComponent<engine::TallScreenPlacement>();
    tall.anchor = Anchor::Center;
    tall.position = {0, 0};
    tall.scale = 1.4f;
    engine::Transform& c = card.transform();

    Label(c, "Title", "CONTROLS", 36, s.text, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::Top, {0, 12}, {600, 44});
    Label(c, "KeyboardCaption", "KEYBOARD", 18, s.mutedText, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::TopLeft, {kKeyColumn, 60}, {kColumnWidth, 28});
    Label(c, "GamepadCaption", "GAMEPAD", 18, s.mutedText, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::TopLeft, {kPadColumn, 60}, {kColumnWidth, 28});
    for (int row = 0; row < ControlBindings::actionCount; ++row) {
        const ControlBindings::Action action = ControlBindings::allActions[static_cast<size_t>(row)];
        const std::string id(ControlBindings::ActionId(action));
        const float y = kRowTop + kRowStep * static_cast<float>(row);
        Label(c, id, ControlBindings::ActionLabel(action), 19, s.text, TextAnchor::MiddleLeft)
            .rectTransform()
            ->Place(Anchor::TopLeft, {40, y}, {270, kRowHeight});
        const std::string n = std::to_string(row);
        page.keyLabels.emplace_back(BindingButton(c, id + "Key", kKeyColumn, y, page, "AwaitKey(" + n + ")"));
        page.padLabels.emplace_back(BindingButton(c, id + "Pad", kPadColumn, y, page, "AwaitPad(" + n + ")"));
    }
    engine::Text& message = Label(c, "Message", Trelvik::ControlsPage::kHint, 20, s.accent, TextAnchor::MiddleCenter);
    message.rectTransform()->Place(Anchor::Bottom, {0, 78}, {800, 30});
    page.message = message;

    engine::Button& defaults = UiFactory::CreateButton("Defaults", c, "DEFAULTS");
    defaults.GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {-130, 14}, {220, 56});
    if (engine::Graphic* bg = defaults.targetGraphic.get()) bg->color = s.buttonSecondary;
    defaults.onClick.AddCall(page, "RestoreDefaults");
    engine::Button& done = UiFactory::CreateButton("Done", c, "DONE");
    done.GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {130, 14}, {220, 56});
    if (engine::Graphic* bg = done.targetGraphic.get()) bg->color = s.good;
    done.onClick.AddCall(page, "Close");

    menu.controlsPage = page;
    dim.gameObject().SetActive(false);
    return page;
}

}  // namespace content
