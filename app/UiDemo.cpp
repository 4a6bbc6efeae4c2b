/*
 * Shows the canvas UI in a window, with the race display, pedals and a settings card over a sky,
 * and checks that the layout fits. RunUiDemo builds the canvases, steps the engine, fills in
 * sample race values, works the card with scripted touches, and steps again before measuring. The
 * touches and the layout check find objects by path, so the names given while building must match
 * the paths used later. A failed layout check ends up in the exit status.
 */
#include "app/UiDemo.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/EngineSetup.h"
#include "content/RaceDisplayBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/input/InputSubsystem.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/ScreenFit.h"

namespace app {
namespace {
using engine::Anchor;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UiFactory;
using engine::Vector2;

const engine::UiStyle& Style() {
    return engine::UiStyle::Default();
}

// A dusk sky for the background, so the HUD is seen over something like the game's world.
std::shared_ptr<engine::Texture> Sky() {
    // The colours change along the 128-pixel side only. Clamping keeps filtering at one end from
    // mixing in the colour of the other.
    auto t = engine::Texture::Gradient(4, 128, Color::FromHex(0xE9804A), Color::FromHex(0x1E2A52));
    t->wrapMode = engine::TextureWrapMode::Clamp;
    return t;
}

// Gives the text a soft shadow, so that it stays readable over a bright background, and returns it
// for the caller to place.
Text& Label(Transform& parent, const char* name, std::string_view text, float size, const Color& c, TextAnchor align,
            bool bold = false) {
    Text& t = UiFactory::CreateText(name, parent, text, size, c, align, bold);
    t.shadowColor = Color(0, 0, 0, 0.45f);
    return t;
}

// The race display as a race builds it, filled with a race in progress: second of six on the first lap, the
// standings, the clocks, 128 on the speedometer in fourth gear with two thirds of the nitro left.
Trelvik::RaceUI& BuildHud(engine::Engine& engine) {
    Trelvik::RaceUI& display = content::RaceDisplayBuilder::Build(engine.scene());
    // Switched off right after building, before RunUiDemo takes its first engine step.
    display.fadeOnStart = false;
    return display;
}

// Called after the first engine step, so these values go on top of whatever that step wrote to the
// display.
void ShowRaceInProgress(Trelvik::RaceUI& hud) {
    const auto& s = Style();
    if (engine::SceneObject* panel = hud.racePanel.get()) panel->SetActive(true);
    Trelvik::RacingUI& r = hud.racingUI;
    r.rank->SetText("Pos 2/6");
    r.lap->SetText("Lap 1/3");
    r.currentLapTime->SetText("Current 00:42:17");
    r.previousLapTime->SetText("Last 01:03:88");
    r.bestLapTime->SetText("01:01:02");
    r.totalTime->SetText("Total 01:45:05");
    // A race, not a mission: no mission counter or clock.
    for (const auto& mission : {hud.targetTxtObj, hud.timerTxtObj})
        if (engine::SceneObject* o = mission.get()) o->SetActive(false);
    const char* names[] = {"Clara Engel", "You", "Jasper Hale", "Priya Nandan", "Tomas Berg", "Ines Duarte"};
    // Stops at the shorter of the two lists, so a display with fewer than six rows shows just the
    // first names. Index 1 is the player, in line with the second place shown above, and gets the
    // player's colour.
    for (size_t i = 0; i < std::size(names) && i < r.inRaceStandings.size(); ++i) {
        Trelvik::RacerInfoUI& row = r.inRaceStandings[i];
        // The row's object is the parent of its position text, and it has to be active for the row
        // to show.
        row.position->transform().parent()->gameObject().SetActive(true);
        row.name->SetText(names[i]);
        const Color& c = i == 1 ? r.playerColor : s.text;
        row.name->color = row.position->color = c;
    }
    Trelvik::VehicleUI& v = hud.vehicleUI;
    v.currentSpeed->SetText("128  KPH");
    v.currentGear->SetText("4");
    // The stored angle and the drawn rotation have opposite signs. Both are set here so that the
    // display's own value agrees with the picture.
    v.needleRotation = v.NeedleAngle(128.0f);
    v.needle->SetLocalRotation(engine::Quat::Euler(0, 0, -v.needleRotation));
    v.nitroBar->fillAmount = 0.65f;
}

// The phone's pedals, round and thumb-sized.
void BuildPedals(Transform& root) {
    const auto& s = Style();
    RectTransform& pedals = UiFactory::CreateRect("Pedals", root);
    // The box is exactly as wide as its contents: Brake covers 0 to 136, a gap of 18 follows, and
    // Gas covers 154 to 290. LayoutHolds measures this box and not the buttons, so resize it when
    // a pedal moves or grows.
    pedals.Place(Anchor::BottomLeft, {24, 24}, {290, 136});
    const auto pedal = [&](const char* name, const char* label, const Color& c, float x) {
        engine::Button& b = UiFactory::CreateButton(name, pedals.transform(), label);
        Image* img = b.GetComponent<Image>();
        img->sprite = Sprite::Circle();
        img->type = Image::Type::Simple;
        img->color = c;
        b.GetComponent<RectTransform>()->Place(Anchor::BottomLeft, {x, 0}, {136, 136});
        UiFactory::LabelOf(b)->fontSize = 24;
    };
    pedal("Brake", "BRAKE", s.bad, 0);
    pedal("Gas", "GAS", s.good, 154);
}

// Lays the card out from the top in rows, with a line of buttons along the bottom. Offsets count
// inwards from the anchored edge, and the controls keep a margin of 28.
void BuildCard(Transform& root) {
    const auto& s = Style();
    Image& card = UiFactory::CreatePanel("Card", root, s.panel, 18);
    card.rectTransform()->Place(Anchor::Center, {0, 0}, {560, 560});
    Transform& c = card.transform();
    Label(c, "Title", "SETTINGS", 38, s.text, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {28, 22}, {300, 48});
    Label(c, "Coins", "12,450", 26, s.accent, TextAnchor::MiddleRight, true)
        .rectTransform()
        ->Place(Anchor::TopRight, {64, 26}, {200, 40});
    // The coin takes up 28 to 56 from the right edge and the amount starts at 64, which leaves 8
    // between them.
    Image& coin = UiFactory::CreateImage("Coin", c, Sprite::Circle(), s.accent);
    coin.rectTransform()->Place(Anchor::TopRight, {28, 32}, {28, 28});
    Image& inner = UiFactory::CreateImage("Inner", coin.transform(), Sprite::Ring(0.25f), Color::FromHex(0xC77D00));
    inner.rectTransform()->Stretch(5, 5, 5, 5);
    Label(c, "Subtitle", "Every widget of the canvas UI", 20, s.mutedText, TextAnchor::MiddleLeft)
        .rectTransform()
        ->Place(Anchor::TopLeft, {28, 72}, {500, 26});

    float y = 116;
    // Adds a caption and returns the row's top, moving y on to the next row: 116, 180, 244, 308
    // and 372 for the five rows here. The last ends at 424 and the buttons begin at 472, so a
    // sixth row, from 436 to 488, would run into them.
    const auto row = [&](const char* label) {
        Label(c, "Caption", label, 21, s.mutedText, TextAnchor::MiddleLeft)
            .rectTransform()
            ->Place(Anchor::TopLeft, {28, y}, {150, 52});
        const float at = y;
        y += 64;
        return at;
    };
    float at = row("Player name");
    engine::InputField& name = UiFactory::CreateInputField("PlayerName", c, "Your name");
    name.characterLimit = 12;
    name.GetComponent<RectTransform>()->Place(Anchor::TopRight, {28, at}, {350, 52});

    at = row("Volume");
    engine::Slider& volume = UiFactory::CreateSlider("Volume", c, 0, 1, 0.3f);
    // Controls lower than the 52 of a row are centred by half the difference, here (52 - 40) / 2 =
    // 6. The slider covers 96 to 378 from the right, clear of the percentage at 28 to 92 and level
    // with the name field's far edge.
    volume.GetComponent<RectTransform>()->Place(Anchor::TopRight, {96, at + 6}, {282, 40});
    // Written by hand to match the slider's starting value of 0.3, because the listener that
    // updates it is added later.
    Text& percent = Label(c, "VolumeValue", "30 %", 20, s.text, TextAnchor::MiddleRight);
    percent.rectTransform()->Place(Anchor::TopRight, {28, at}, {64, 52});
    // The listener holds a Ref and tests it on each call instead of keeping a plain reference to a
    // label that may be gone by then.
    engine::Ref<Text> percentRef(percent);
    volume.onValueChanged.AddListener([percentRef](float v) {
        // The static buffer keeps its capacity from one change to the next. Rounding to the
        // nearest whole number turns 0.297 into 30 %, where cutting off would show 29.
        static std::string buffer;
        buffer.clear();
        engine::TextFormat::AppendInt(buffer, static_cast<int>(std::lround(v * 100)));
        buffer += " %";
        if (Text* t = percentRef.get()) t->SetText(buffer);
    });

    at = row("Graphics");
    engine::Dropdown& quality = UiFactory::CreateDropdown("Quality", c, {"Low", "Medium", "High"});
    quality.GetComponent<RectTransform>()->Place(Anchor::TopRight, {28, at}, {350, 52});
    quality.SetValueWithoutNotify(1);

    at = row("Steering");
    // The group sits on the card, the parent of the toggles that are given its address. Only the
    // first toggle starts on, so they join with a single choice already made.
    engine::ToggleGroup& group = card.gameObject().AddComponent<engine::ToggleGroup>();
    const char* methods[] = {"Touch", "Tilt", "Wheel"};
    for (int i = 0; i < 3; ++i) {
        engine::Toggle& t = UiFactory::CreateToggle(methods[i], c, methods[i], i == 0);
        // Counts places from the right, so the first method ends up leftmost: offsets 264, 146 and
        // 28, each 112 wide with a gap of 6.
        t.GetComponent<RectTransform>()->Place(Anchor::TopRight, {28 + (2 - i) * 118.0f, at + 4}, {112, 44});
        t.transform().Find("Label")->gameObject().GetComponent<Text>()->fontSize = 20;
        t.transform().Find("Label")->gameObject().GetComponent<RectTransform>()->Stretch(44, 0, 0, 0);
        t.SetGroup(&group);
    }

    at = row("Nitro");
    Image& barBack = UiFactory::CreatePanel("NitroBar", c, s.track, 8);
    // The bar covers 214 to 378 from the right, next to the toggle at 28 to 198. Its offset of 16
    // centres a height of 20 in the row.
    barBack.rectTransform()->Place(Anchor::TopRight, {214, at + 16}, {164, 20});
    Image& bar = UiFactory::CreatePanel("Fill", barBack.transform(), Color::FromHex(0x3AA8FF), 8);
    bar.rectTransform()->Stretch();
    bar.type = Image::Type::Filled;
    bar.fillAmount = 0.65f;
    engine::Toggle& auto_ = UiFactory::CreateToggle("AutoAccelerate", c, "Auto gas", true);
    auto_.GetComponent<RectTransform>()->Place(Anchor::TopRight, {28, at + 4}, {170, 44});

    engine::Button& back = UiFactory::CreateButton("Back", c, "Back");
    back.GetComponent<Image>()->color = s.buttonSecondary;
    back.GetComponent<RectTransform>()->Place(Anchor::BottomLeft, {28, 28}, {150, 60});
    engine::Button& locked = UiFactory::CreateButton("Locked", c, "Locked");
    locked.GetComponent<Image>()->color = s.buttonSecondary;
    // Turning off interaction is paired with a muted label colour set by hand, so the button also
    // looks unavailable.
    locked.interactable = false;
    UiFactory::LabelOf(locked)->color = s.mutedText;
    // Centred in the 560-wide card it covers 205 to 355. Back ends at 178 and Race begins at 382,
    // which leaves 27 on either side.
    locked.GetComponent<RectTransform>()->Place(Anchor::Bottom, {0, 28}, {150, 60});
    engine::Button& race = UiFactory::CreateButton("Race", c, "RACE \u25B6");
    race.GetComponent<Image>()->color = s.good;
    race.GetComponent<RectTransform>()->Place(Anchor::BottomRight, {28, 28}, {150, 60});
}

// What a player does on the settings card, through the event system like real fingers.
void PlayScript(engine::Engine& engine) {
    engine::UiDriver driver(engine);
    driver.Tap("Cards/Card/PlayerName");
    driver.Type("Ace Racer");
    driver.Submit();
    if (auto volume = engine::UiDriver::CenterOf("Cards/Card/Volume")) {
        // CenterOf answers in screen pixels while the drag is meant in canvas units, so the
        // offsets are scaled. At a scale of 0.5 the finger goes from 50 pixels left of the centre
        // to 20 right of it.
        const float scale = engine::FindObjectOfType<engine::Canvas>()->scaleFactor();
        driver.Drag(*volume - Vector2(100 * scale, 0), *volume + Vector2(40 * scale, 0), 6);
    }
    driver.Tap("Cards/Card/Tilt");
    driver.Tap("Cards/Card/Quality");
    driver.Tap("Cards/Quality List/Item 2");
}

// The demo's blocks: none may overlap another or leave the screen.
bool LayoutHolds() {
    const char* blocks[] = {"RaceCanvas/RacePanel/PositionBox",
                            "RaceCanvas/RacePanel/Standings",
                            "RaceCanvas/RacePanel/LapTimes",
                            "RaceCanvas/RacePanel/TotalTime",
                            "RaceCanvas/RacePanel/Pause",
                            "RaceCanvas/RacePanel/Speedometer",
                            "RaceCanvas/RacePanel/Nitro",
                            "RaceCanvas/RacePanel/NitroCaption",
                            "RaceCanvas/RacePanel/Gear",
                            "RaceCanvas/RacePanel/GearCaption",
                            "Controls/Pedals",
                            "Cards/Card"};
    std::vector<engine::Rect> rects;
    bool ok = true;
    const Vector2 screen = engine::Canvas::ScreenSize();
    for (const char* name : blocks) {
        engine::SceneObject* object = engine::Find(name);
        if (!object) {
            engine::Log::Error(std::string("UI demo: no ") + name);
            ok = false;
            // An empty rectangle keeps rects in step with blocks, so that rects[i] and blocks[i]
            // still belong together in the overlap message.
            rects.push_back(engine::Rect());
            continue;
        }
        // Two opposite corners are enough to describe an upright rectangle.
        const auto c = object->GetComponent<RectTransform>()->GetWorldCorners();
        const engine::Rect r = engine::Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
        // The slack of 0.01 on the far edges absorbs rounding from the canvas scale: on a screen
        // 1280 wide, 1280.005 passes and 1280.02 fails.
        if (r.xMin() < 0 || r.yMin() < 0 || r.xMax() > screen.x + 0.01f || r.yMax() > screen.y + 0.01f) {
            engine::Log::Error(std::string("UI demo: ") + name + " leaves the screen");
            ok = false;
        }
        // Compares with earlier blocks only and adds r afterwards, so no block meets itself and
        // each pair is tested once: 66 pairs for the twelve blocks. A failure does not end the
        // loop, so one run logs them all.
        for (size_t i = 0; i < rects.size(); ++i)
            if (rects[i].Overlaps(r)) {
                engine::Log::Error(std::string("UI demo: ") + blocks[i] + " overlaps " + name);
                ok = false;
            }
        rects.push_back(r);
    }
    return ok;
}
}  // namespace

// Returns 1 when the window does not open, the layout check fails or a requested screenshot cannot
// be saved, and 0 otherwise. A null or empty screenshotPath means no picture.
int RunUiDemo(int frames, const char* screenshotPath, int w, int h) {
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine engine(config);
    engine::Renderer* opened = OpenShowcaseWindow(engine, "Brontal Race — UI demo", w, h, false, frames);
    if (!opened) return 1;
    engine::Renderer& r = *opened;
    engine::UiSubsystem::Install(engine);

    // The sky under the race display, the pedals and the settings card over it.
    engine::Canvas& back = UiFactory::CreateCanvas("Sky", -1);
    engine::RawImage& sky = UiFactory::CreateRawImage("Sky", back.transform(), Sky());
    sky.rectTransform()->Stretch();
    // The sky covers the whole screen and is only a backdrop, so it is kept from being a target
    // for touches.
    sky.raycastTarget = false;
    Trelvik::RaceUI& hud = BuildHud(engine);
    engine::Canvas& controls = UiFactory::CreateCanvas("Controls", 1);
    BuildPedals(controls.transform());
    engine::Canvas& canvas = UiFactory::CreateCanvas("Cards", 2);
    BuildCard(canvas.transform());
    // Every canvas keeps the whole reference screen, as the race's does.
    for (engine::Canvas* c : {&back, &controls, &canvas}) c->gameObject().AddComponent<Trelvik::ScreenFit>();

    engine.Step();
    ShowRaceInProgress(hud);
    PlayScript(engine);
    // Lets the new texts and the results of the touches pass through a frame before the rectangles
    // are measured.
    engine.Step();
    const bool layoutOk = LayoutHolds();
    // The word "overlaps" stands for any failed check, a block that is absent or off the screen
    // included; the errors logged before it tell which.
    std::printf("UI demo at %d x %d: scale %.3f, layout %s\n", w, h, canvas.scaleFactor(),
                layoutOk ? "holds" : "overlaps");

    RunShowcaseFrames(engine, frames);
    // Taken after the showcase frames, so the picture shows the state they end in.
    if (screenshotPath && *screenshotPath && !r.Screenshot(screenshotPath)) return 1;
    return layoutOk ? 0 : 1;
}

}  // namespace app
