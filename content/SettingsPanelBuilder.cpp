/*
 * Lays out the settings page as six fixed rows, each a caption on the left and its widgets to the
 * right, and stores the widgets in the menu manager's fields. Creation and placement are chained
 * through small helpers that share one row grid. Clicks are bound to the manager by method name,
 * so the strings given to AddCall must keep matching its methods.
 */
#include "content/SettingsPanelBuilder.h"

#include <string>
#include <string_view>

#include "engine/ui/UiFactory.h"
#include "engine/ui/UiStyle.h"
#include "game/state/PlayerName.h"

namespace content {

using engine::Anchor;
using engine::TextAnchor;
using engine::UiFactory;
using engine::Vector2;

namespace {

// Rows a finger can hit on a phone.
constexpr float kRowHeight = 64.0f;
constexpr float kRowGap = 8.0f;
constexpr float kCaptionWidth = 180.0f;

// Rows are 72 apart, gap included, so row 3 starts at 216.
float RowTop(int row) {
    return static_cast<float>(row) * (kRowHeight + kRowGap);
}

void Caption(engine::Transform& content, int row, std::string_view text) {
    const auto& s = engine::UiStyle::Default();
    engine::Text& t = UiFactory::CreateText("Caption" + std::to_string(row), content, text, 21, s.mutedText,
                                            TextAnchor::MiddleLeft, true);
    // The caption is only a label and must not catch touches.
    t.raycastTarget = false;
    t.rectTransform()->Place(Anchor::TopLeft, {0, RowTop(row)}, {kCaptionWidth, kRowHeight});
}

// A widget to the right of its row's caption.
template <class Widget>
Widget& InRow(Widget& widget, int row, float x, float width) {
    // x counts from the end of the caption column, so 0 is the first free position. The widget
    // comes back unchanged, which lets callers create, place and assign it in one expression.
    widget.template GetComponent<engine::RectTransform>()->Place(Anchor::TopLeft, {kCaptionWidth + x, RowTop(row)},
                                                                 {width, kRowHeight});
    return widget;
}

engine::Toggle& Choice(engine::Transform& content, std::string name, std::string_view label, int row, float x,
                       float width = 150.0f) {
    return InRow(UiFactory::CreateToggle(std::move(name), content, label, false), row, x, width);
}

}  // namespace

void SettingsPanelBuilder::Build(engine::Transform& content, Trelvik::MenuManager& menu) {
    const auto& s = engine::UiStyle::Default();

    Caption(content, 0, "VOLUME");
    menu.masterVolume = InRow(UiFactory::CreateSlider("MasterVolume", content, 0.0f, 1.0f, 1.0f), 0, 0, 300);
    // The mute switch: a full disc while sound is on, a ring while it is off.
    engine::Button& sound = UiFactory::CreateButton("SoundButton", content, "");
    // The slider is 300 wide, so 316 leaves a gap of 16 before this square button.
    sound.GetComponent<engine::RectTransform>()->Place(Anchor::TopLeft, {kCaptionWidth + 316, RowTop(0)},
                                                       {kRowHeight, kRowHeight});
    sound.onClick.AddCall(menu, "CheckVolume");
    menu.soundOn = engine::Sprite::Circle();
    menu.SoundOff = engine::Sprite::Ring(0.22f);
    // The target graphic may be of another type; then soundBtn is not set here.
    if (auto* picture = dynamic_cast<engine::Image*>(sound.targetGraphic.get())) {
        picture->sprite = menu.soundOn;
        picture->color = s.accent;
        menu.soundBtn = picture;
    }

    Caption(content, 1, "GRAPHICS");
    menu.graphicLevel = InRow(UiFactory::CreateDropdown("GraphicLevel", content, {"LOW", "MEDIUM", "HIGH"}), 1, 0, 260);

    Caption(content, 2, "PLAYER NAME");
    engine::InputField& name = InRow(UiFactory::CreateInputField("PlayerName", content, "Your name"), 2, 0, 360);
    // The field accepts four times the visible maximum, so it does not itself hold a name to that
    // length.
    name.characterLimit = static_cast<int>(PlayerName::maxVisible) * 4;
    menu.playerName = name;

    Caption(content, 3, "STEERING");
    // The three choices share one row with gaps of 12: 170 + 12 = 182, and 182 + 120 + 12 = 314.
    menu.mobileTouchSteer = Choice(content, "TouchSteer", "BUTTONS", 3, 0, 170.0f);
    menu.mobileTiltSteer = Choice(content, "TiltSteer", "TILT", 3, 182, 120.0f);
    menu.mobileSteeringWheel = Choice(content, "SteeringWheel", "WHEEL", 3, 314, 140.0f);

    Caption(content, 4, "ACCELERATION");
    menu.mobileAutoAcceleration = Choice(content, "AutoAcceleration", "AUTOMATIC", 4, 0, 260.0f);

    Caption(content, 5, "CONTROLS");
    engine::Button& controls = InRow(UiFactory::CreateButton("Controls", content, "KEYS & GAMEPAD"), 5, 0, 300);
    if (engine::Graphic* bg = controls.targetGraphic.get()) bg->color = s.buttonSecondary;
    controls.onClick.AddCall(menu, "OpenControls");
}

}  // namespace content
