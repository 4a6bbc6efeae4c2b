/*
 * Builds the help and settings panels of a level under the race display's canvas and stores them
 * in the level manager's fields. HelpPanel makes the common form, a dimmed screen with a card, and
 * leaves it switched off. BuildSteeringChoice then reworks the control settings panel, and
 * BuildRaceTypeTexts adds the race type texts to the start popup that the display already has. A
 * separate entry point adds the button that opens the control settings during a race. Buttons
 * reach their targets by method name, given as text.
 */
#include "content/LevelHelpBuilder.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiStyle.h"
#include "game/career/Levelmanager.h"
#include "game/control/ControlSettings.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Color;
using engine::SceneObject;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UiFactory;

const Color kDim(0.0f, 0.0f, 0.0f, 0.5f);

const engine::UiStyle& Style() {
    return engine::UiStyle::Default();
}

// Centred text that wraps at the given width; top is the distance from the upper edge of the card
// or holder it stands in.
Text& Body(Transform& card, std::string name, std::string_view text, float width, float top, float height) {
    Text& t = UiFactory::CreateText(std::move(name), card, text, 24, Style().mutedText, TextAnchor::MiddleCenter);
    t.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    t.lineSpacing = 1.2f;
    t.raycastTarget = false;
    t.rectTransform()->Place(Anchor::Top, {0, top}, {width, height});
    return t;
}

// A dimmed full-screen panel with a card: title, text and one button bound to a level manager operation.
SceneObject& HelpPanel(Transform& canvas, std::string name, std::string_view title, std::string_view text,
                       std::string_view button, Trelvik::Levelmanager& level, std::string method) {
    const auto& s = Style();
    engine::Image& dim = UiFactory::CreatePanel(std::move(name), canvas, kDim, 0);
    dim.rectTransform()->Stretch();
    // The dimmed area takes presses itself, so they do not reach the race controls under an open
    // panel.
    dim.raycastTarget = true;
    engine::Image& card = UiFactory::CreatePanel("Card", dim.transform(), s.panel, 18);
    card.rectTransform()->Place(Anchor::Center, {0, 0}, {680, 460});
    Text& heading = UiFactory::CreateText("Title", card.transform(), title, s.titleFontSize, s.text,
                                          TextAnchor::MiddleCenter, true);
    heading.raycastTarget = false;
    heading.rectTransform()->Place(Anchor::Top, {0, 26}, {600, 60});
    // The text covers 96 to 346 of the card's 460 units. The button begins at 460 - 28 - 64 = 368,
    // so a longer text has about 20 units to spare.
    Body(card.transform(), "Text", text, 620, 96, 250);
    engine::Button& close = UiFactory::CreateButton("Close", card.transform(), button);
    if (engine::Graphic* bg = close.targetGraphic.get()) bg->color = s.good;
    // With the label out of the way, a press on the words lands on the button itself.
    if (Text* label = UiFactory::LabelOf(close)) label->raycastTarget = false;
    close.GetComponent<engine::RectTransform>()->Place(Anchor::Bottom, {0, 28}, {260, 64});
    // The method travels as text, so it must match the name of a level manager operation exactly;
    // the compiler does not check it.
    close.onClick.AddCall(level, std::move(method));
    // Built closed. The returned object is what the caller stores, so the panel can be shown
    // later.
    dim.gameObject().SetActive(false);
    return dim.gameObject();
}

// Written out by hand and not taken from the stored bindings, so a change to the default keys has
// to be made here too.
constexpr std::string_view kControls =
    "Keys: Up or W accelerates, Down or S brakes and reverses, Left and Right (A and D) steer, Space is the "
    "handbrake, Left Shift the nitro, Return puts you back on the road, Esc pauses, V changes the camera, "
    "Q, E and C look left, right and back.\n"
    "Gamepad: right trigger accelerates, left trigger brakes, the left stick steers, A nitro, B handbrake, "
    "Y back on the road, Start pauses, Back changes the camera.";
// Build picks this text in place of the keys when its touch flag is set.
constexpr std::string_view kTouchControls =
    "GAS and BRAKE on the right drive and stop the car, the arrows on the left steer (or tilt the phone, or the "
    "wheel, as chosen in the settings). HAND is the handbrake, NITRO the boost; II pauses, CAM changes the "
    "camera and RESET puts you back on the road.";
constexpr std::string_view kRace =
    "Race the laps against the field. Finish first or second (in a drift: reach silver or gold) to open the "
    "next level; the first three places pay a share of the level's reward.";
constexpr std::string_view kCheckpoints =
    "Follow the arrow to the glowing checkpoint and drive through it. Collect the target before the clock runs "
    "out - the opponents move the checkpoint on when they reach it first.";
constexpr std::string_view kFlags =
    "Follow the arrow to the flag, pick it up and carry it to its drop point. Ram a carrier to take the flag; "
    "deliver the target before the clock runs out.";

// One row per race type. The last member is a pointer to a level manager field, which lets one
// loop fill five different fields.
struct RaceTypeText {
    const char* name;
    const char* title;
    const char* text;
    engine::Ref<SceneObject> Trelvik::Levelmanager::*field;
};
// A new race type needs a row here and a field of its own in the level manager. The names become
// the object names under the popup's card.
constexpr RaceTypeText kRaceTypes[] = {
    {"CircuitHelp", "CIRCUIT", "Race the laps: the first across the line after the last lap wins.",
     &Trelvik::Levelmanager::Circuit_HelpText},
    {"SpeedTrapHelp", "SPEED TRAP", "Radar gates measure your speed; the fastest total over the race wins.",
     &Trelvik::Levelmanager::SpeedTrap_HelpText},
    {"CheckpointHelp", "CHECKPOINTS", "Reach every checkpoint before the clock runs out; each one adds time.",
     &Trelvik::Levelmanager::Checkpoint_HelpText},
    {"EliminationHelp", "ELIMINATION", "Each time the clock runs out the last racer drops out. Stay ahead to the end.",
     &Trelvik::Levelmanager::Elimination_HelpText},
    {"LapKnockOutHelp", "LAP KNOCKOUT", "At the end of every lap the last racer is knocked out.",
     &Trelvik::Levelmanager::LapKnockOut_Helptext},
};

// The start popup's own title and text give way to the race type of the level: each race type is one object
// with its own title and text, and the level manager switches on the one of the level.
void BuildRaceTypeTexts(Trelvik::RaceUI& display, Trelvik::Levelmanager& level) {
    SceneObject* popup = display.HelpPopups.get();
    Transform* card = popup ? popup->transform().Find("Card") : nullptr;
    // Without a popup, or without a card in it, nothing is built and the level manager's five
    // fields stay as they were.
    if (!card) return;
    // The popup's own parts are only switched off and stay in the card; one that is not there is
    // skipped.
    for (const char* own : {"Title", "Text"})
        if (Transform* part = card->Find(own)) part->gameObject().SetActive(false);
    const auto& s = Style();
    for (const RaceTypeText& type : kRaceTypes) {
        engine::RectTransform& holder = UiFactory::CreateRect(type.name, *card);
        // The holder fills the card, so the offsets below count from the card's edges.
        holder.Stretch();
        Text& title = UiFactory::CreateText("Title", holder.transform(), type.title, s.titleFontSize, s.text,
                                            TextAnchor::MiddleCenter, true);
        title.raycastTarget = false;
        title.rectTransform()->Place(Anchor::Top, {0, 26}, {560, 60});
        Body(holder.transform(), "Text", type.text, 560, 110, 130);
        // The five holders lie on top of one another, so they start hidden and only the one for
        // the level should be switched on.
        holder.gameObject().SetActive(false);
        // The member access binds first, so this reads as level.*(type.field) and assigns the
        // field named by the row.
        level.*type.field = holder.gameObject();
    }
}

constexpr std::string_view kSteeringChoice =
    "On a phone or tablet, steer with the on-screen buttons, by tilting it, or with a wheel. Tilt accelerates "
    "for you.";

// The control-settings panel's steering choice: three method buttons and the check mark on the chosen one.
void BuildSteeringChoice(SceneObject& panel) {
    // Relies on the names "Card" and "Text" that HelpPanel gives its parts.
    Transform* card = panel.transform().Find("Card");
    if (!card) return;
    if (Transform* text = card->Find("Text")) {
        // HelpPanel filled this text with the list of keys. It is replaced here and its box cut
        // from 250 to 80 units, ending at 172, so the buttons fit in from 190 down.
        if (auto* body = text->gameObject().GetComponent<Text>()) body->SetText(kSteeringChoice);
        if (auto* rect = text->gameObject().GetComponent<engine::RectTransform>())
            rect->Place(Anchor::Top, {0, 92}, {600, 80});
    }
    // The component sits on the panel itself; its button and check mark fields are filled in
    // below.
    Trelvik::ControlSettings& settings = panel.AddComponent<Trelvik::ControlSettings>();
    struct Method {
        const char* name;
        const char* label;
        const char* call;
        engine::Ref<engine::Button> Trelvik::ControlSettings::*field;
        float x;
    };
    // Centres 200 apart with buttons 180 wide leave gaps of 20, and the row takes 580 of the
    // card's 680 units. The call names must match methods of ControlSettings.
    constexpr Method kMethods[] = {
        {"TouchButton", "BUTTONS", "TouchControls", &Trelvik::ControlSettings::touchBtn, -200},
        {"TiltButton", "TILT", "TiltControl", &Trelvik::ControlSettings::tiltBtn, 0},
        {"SteerButton", "WHEEL", "SteerControls", &Trelvik::ControlSettings::steerBtn, 200},
    };
    for (const Method& m : kMethods) {
        engine::Button& button = UiFactory::CreateButton(m.name, *card, m.label);
        if (engine::Graphic* bg = button.targetGraphic.get()) bg->color = Style().buttonSecondary;
        if (Text* label = UiFactory::LabelOf(button)) label->raycastTarget = false;
        button.GetComponent<engine::RectTransform>()->Place(Anchor::Top, {m.x, 190}, {180, 70});
        // These presses go to the settings component, while the panel's DONE button goes to the
        // level manager.
        button.onClick.AddCall(settings, m.call);
        settings.*m.field = button;
    }
    // Made after the buttons, which puts it later in the card than they are.
    engine::Image& mark = UiFactory::CreateImage("CheckMark", *card, engine::Sprite::Circle(), Style().good);
    mark.raycastTarget = false;
    mark.rectTransform()->Place(Anchor::TopRight, {-8, -8}, {26, 26});
    // Hidden at first, so no method looks chosen until the mark is switched on.
    mark.gameObject().SetActive(false);
    settings.checkMark = mark.gameObject();
}

}  // namespace

// Fills five panel fields of the level manager and then refines two parts. The panels are added
// after what the canvas already holds, which is why the fade has to be moved back to the end.
void LevelHelpBuilder::Build(Trelvik::RaceUI& display, Trelvik::Levelmanager& level, bool touch) {
    Transform& canvas = display.transform();
    level.MobileControlsHelp = HelpPanel(canvas, "MobileControlsHelp", "CONTROLS", touch ? kTouchControls : kControls,
                                         "GOT IT", level, "HideMobileControlHelp");
    // The race, checkpoint and flag panels share one closing operation, unlike the two controls
    // panels, which have their own.
    level.raceHelp = HelpPanel(canvas, "RaceHelp", "RACE", kRace, "LET'S GO", level, "HideAllHelps");
    level.checkPointHelp =
        HelpPanel(canvas, "CheckPointHelp", "CHECKPOINT MISSION", kCheckpoints, "LET'S GO", level, "HideAllHelps");
    level.flagHelp = HelpPanel(canvas, "FlagHelp", "FLAG MISSION", kFlags, "LET'S GO", level, "HideAllHelps");
    // Starts with the key list as its text, which the steering choice replaces in the next step.
    level.ControlSettings =
        HelpPanel(canvas, "ControlSettings", "CONTROL SETTINGS", kControls, "DONE", level, "HideControlSettings");
    // Reads the field that was just assigned, so the panel has to be built before this call.
    BuildSteeringChoice(*level.ControlSettings);
    // Works on the display's start popup, which must already exist with its card at this point.
    BuildRaceTypeTexts(display, level);
    // The full-screen fade stays over everything.
    if (Transform* fade = canvas.Find("ScreenFade")) fade->SetAsLastSibling();
}

void LevelHelpBuilder::BuildControlSettingsButton(Trelvik::RaceUI& display, Trelvik::RaceManager& race) {
    SceneObject* panel = display.racePanel.get();
    // A display without a race panel gets no button, and this is not treated as an error.
    if (!panel) return;
    engine::Button& button = UiFactory::CreateButton("ControlSettingsButton", panel->transform(), "CONTROLS");
    if (engine::Graphic* bg = button.targetGraphic.get()) bg->color = Style().buttonSecondary;
    if (Text* label = UiFactory::LabelOf(button)) {
        label->raycastTarget = false;
        // A smaller size than the standard label, to suit a button only 140 units wide.
        label->fontSize = 20;
    }
    // In the row of the pause button, left of the touch screen's camera and respawn buttons: the radar minimap
    // hangs right under that row.
    button.GetComponent<engine::RectTransform>()->Place(Anchor::TopRight, {264, 194}, {140, 64});
    // This one calls the race manager and not the level manager, whose HideControlSettings is
    // bound to the panel's DONE button.
    button.onClick.AddCall(race, "ShowControlSettings");
}

}  // namespace content
