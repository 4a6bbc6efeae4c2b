/*
 * Lays out the controls panel and connects its buttons to a ControlsPage component on the panel
 * itself. The rows come from ControlBindings in the order of allActions, and a row's number serves
 * as the argument of its button calls and as its place in the page's label lists. Placements are
 * given twice, for a wide and for an upright screen, with TallScreenPlacement holding the upright
 * one. The finished page is handed to the menu manager and left switched off.
 */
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

// The actions stand in two blocks of five (driving, then the rest): side by side on a wide screen, one over the
// other on a screen held upright. Every binding is a button a finger can hit.
constexpr int kRowsPerBlock = 5;
constexpr float kCaptionHeight = 28.0f;
constexpr float kRowTop = 34.0f;
constexpr float kRowStep = 70.0f;
constexpr float kRowHeight = 64.0f;
constexpr float kLabelWidth = 170.0f;
constexpr float kKeyWidth = 170.0f;
constexpr float kPadWidth = 190.0f;
constexpr float kButtonGap = 10.0f;
// 170 + 170 + 190 and two gaps of 10 make 550 units.
constexpr float kBlockWidth = kLabelWidth + kKeyWidth + kPadWidth + 2 * kButtonGap;
// The last row has no step after it, only its own height: 34 + 4 * 70 + 64 = 378.
constexpr float kBlockHeight = kRowTop + kRowStep * (kRowsPerBlock - 1) + kRowHeight;
constexpr float kBlocksTop = 66.0f;
constexpr float kBlockGap = 14.0f;
constexpr float kCardMargin = 30.0f;
constexpr float kColumnGap = 60.0f;
// The card under the screen's title bar and clear of the BACK button; upright it is as wide as the canvas allows.
const Vector2 kWideCard{2 * (kBlockWidth + kCardMargin) + kColumnGap, 580.0f};
// Leaves 20 units on either side within the 700 unit upright card.
constexpr float kTallBlockWidth = 660.0f;
// 66 + 2 * 378 + 14 + 138 = 974. The last 138 units hold the message line and the two bottom
// buttons, so they must grow if those do.
const Vector2 kTallCard{700.0f, kBlocksTop + 2 * kBlockHeight + kBlockGap + 138.0f};
constexpr float kTallCardTop = 196.0f;

// Makes bold text that takes no presses and never wraps. The caller places it through the returned
// reference.
engine::Text& Label(engine::Transform& parent, std::string name, std::string_view text, float size, const Color& color,
                    TextAnchor align) {
    engine::Text& t = UiFactory::CreateText(std::move(name), parent, text, size, color, align, true);
    t.raycastTarget = false;
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    return t;
}

// A binding button at the right of its block, `right` units from the block's right edge; its label is the binding
// the page shows, made smaller for a long gamepad name.
engine::Text& BindingButton(engine::Transform& block, std::string name, float right, float width, float y,
                            Trelvik::ControlsPage& page, const std::string& method) {
    // The label starts empty because the page writes the binding's name into it; the returned text
    // is what the page keeps for that.
    engine::Button& b = UiFactory::CreateButton(std::move(name), block, "");
    b.GetComponent<engine::RectTransform>()->Place(Anchor::TopRight, {right, y}, {width, kRowHeight});
    if (engine::Graphic* bg = b.targetGraphic.get()) bg->color = engine::UiStyle::Default().buttonSecondary;
    // The call is stored as text with its argument inside, such as "AwaitKey(7)", so renaming the
    // page's method means changing the string in Block too.
    b.onClick.AddCall(page, method);
    engine::Text* label = UiFactory::LabelOf(b);
    label->fontSize = 20.0f;
    // Best fit picks a size between 16 and 20, so a long name shrinks a little but stays readable.
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 16.0f;
    label->resizeTextMaxSize = 20.0f;
    return *label;
}

// Builds one block of five rows with its two captions. Block 0 takes rows 0 to 4 and block 1 rows
// 5 to 9.
void Block(engine::Transform& card, int index, Trelvik::ControlsPage& page) {
    const auto& s = engine::UiStyle::Default();
    engine::RectTransform& block = UiFactory::CreateRect("Block" + std::to_string(index), card);
    // On a wide screen block 1 starts at 30 + 610 = 640 and ends at 1190, which leaves the same
    // margin of 30 in the 1220 unit card.
    block.Place(Anchor::TopLeft, {kCardMargin + (kBlockWidth + kColumnGap) * static_cast<float>(index), kBlocksTop},
                {kBlockWidth, kBlockHeight});
    // Upright, the blocks stand one over the other: block 1 starts at 66 + 392 = 458 and ends at
    // 836, just above the 138 units kept for the message and buttons.
    engine::TallScreenPlacement::Add(block.gameObject(), Anchor::Top,
                                     {0, kBlocksTop + (kBlockHeight + kBlockGap) * static_cast<float>(index)},
                                     {kTallBlockWidth, kBlockHeight});
    engine::Transform& b = block.transform();
    // The key column sits left of the pad column, 190 + 10 = 200 units from the block's right
    // edge. The captions use the same offsets as the buttons below them.
    const float keyRight = kPadWidth + kButtonGap;
    Label(b, "KeyboardCaption", "KEYBOARD", 18, s.mutedText, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::TopRight, {keyRight, 0}, {kKeyWidth, kCaptionHeight});
    Label(b, "GamepadCaption", "GAMEPAD", 18, s.mutedText, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::TopRight, {0, 0}, {kPadWidth, kCaptionHeight});
    for (int i = 0; i < kRowsPerBlock; ++i) {
        // For block 1 and i = 2 this is row 7, the index into allActions.
        const int row = index * kRowsPerBlock + i;
        const ControlBindings::Action action = ControlBindings::allActions[static_cast<size_t>(row)];
        const std::string id(ControlBindings::ActionId(action));
        const float y = kRowTop + kRowStep * static_cast<float>(i);
        Label(b, id, ControlBindings::ActionLabel(action), 19, s.text, TextAnchor::MiddleLeft)
            .rectTransform()
            ->Place(Anchor::TopLeft, {0, y}, {kLabelWidth, kRowHeight});
        const std::string n = std::to_string(row);
        // The labels are appended, not stored by index, so the lists match the row numbers only
        // while the blocks are built in order 0, 1 and a row adds exactly one label to each list.
        page.keyLabels.emplace_back(BindingButton(b, id + "Key", keyRight, kKeyWidth, y, page, "AwaitKey(" + n + ")"));
        page.padLabels.emplace_back(BindingButton(b, id + "Pad", 0, kPadWidth, y, page, "AwaitPad(" + n + ")"));
    }
}

}  // namespace

Trelvik::ControlsPage& ControlsPanelBuilder::Build(engine::Transform& parent, Trelvik::MenuManager& menu) {
    // Block reads ten entries of allActions, so a new action must stop the build here until the
    // layout has a row for it.
    static_assert(ControlBindings::actionCount == 2 * kRowsPerBlock, "two blocks of rows hold every action");
    const auto& s = engine::UiStyle::Default();
    engine::Image& dim = UiFactory::CreatePanel("ControlsPanel", parent, Color(0.0f, 0.0f, 0.0f, 0.6f), 0);
    dim.rectTransform()->Stretch();
    // The page lives on the dimming panel, the root of everything built below, so switching that
    // one object shows or hides the whole panel.
    Trelvik::ControlsPage& page = dim.gameObject().AddComponent<Trelvik::ControlsPage>();
    // Solid: the settings card underneath would show through and muddle the rows.
    engine::Image& card =
        UiFactory::CreatePanel("Card", dim.transform(), Color(s.panel.r, s.panel.g, s.panel.b, 1.0f), 18);
    card.rectTransform()->Place(Anchor::Center, {0, -30}, kWideCard);
    engine::TallScreenPlacement::Add(card.gameObject(), Anchor::Top, {0, kTallCardTop}, kTallCard);
    engine::Transform& c = card.transform();

    Label(c, "Title", "CONTROLS", 36, s.text, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::Top, {0, 12}, {600, 44});
    // Block 0 must come first, since the page's label lists are filled in this order.
    for (int index = 0; index < 2; ++index) Block(c, index, page);
    engine::Text& message = Label(c, "Message", Trelvik::ControlsPage::kHint, 20, s.accent, TextAnchor::MiddleCenter);
    // The buttons below reach from 14 to 78 units above the card's bottom edge, so the line at 88
    // clears them by 10.
    message.rectTransform()->Place(Anchor::Bottom, {0, 88}, {640, 30});
    page.message = message;

    engine::Button& defaults = UiFactory::CreateButton("Defaults", c, "DEFAULTS");
    defaults.GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {-130, 14}, {220, 64});
    if (engine::Graphic* bg = defaults.targetGraphic.get()) bg->color = s.buttonSecondary;
    defaults.onClick.AddCall(page, "RestoreDefaults");
    engine::Button& done = UiFactory::CreateButton("Done", c, "DONE");
    done.GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {130, 14}, {220, 64});
    if (engine::Graphic* bg = done.targetGraphic.get()) bg->color = s.good;
    done.onClick.AddCall(page, "Close");

    // Gives the menu manager its reference to the page while the panel is still active; the next
    // line closes it.
    menu.controlsPage = page;
    dim.gameObject().SetActive(false);
    return page;
}

}  // namespace content
