/*
 * Builds the race display as a tree of widgets under one canvas: the in-race panel, the replay
 * bar, the modal screens and a fade on top. The builder functions create their parts through Ui
 * and store references to them in the RaceUI component, whose data then drives the labels, bars
 * and panels left empty or hidden here. Wide-screen positions are set with Place, and Upright adds
 * a second placement for a portrait canvas. Creation order matters twice: later siblings draw over
 * earlier ones, and the replay bar adds the ReplayPanel that the fail and completion screens look
 * up.
 */
#include "content/RaceDisplayBuilder.h"

#include <string>

#include "content/GameSettings.h"
#include "content/MinimapBuilder.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TallScreenPlacement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiStyle.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/ReplayPanel.h"
#include "game/presentation/ReplaySeekBar.h"
#include "game/presentation/ScreenFit.h"
#include "game/presentation/TextAlpha.h"
#include "game/race/Timer.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Color;
using engine::HorizontalWrapMode;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Sprite;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UiFactory;
using engine::Vector2;
using Trelvik::RacerInfoUI;
using Trelvik::RaceUI;

const engine::UiStyle& Style() {
    return engine::UiStyle::Default();
}

const Color kDim(0.0f, 0.0f, 0.0f, 0.5f);
const Color kNitro = Color::FromHex(0x3AA8FF);
const Color kGold = Color::FromHex(0xFFD34D);
const Color kSilver = Color::FromHex(0xC9CED6);
const Color kBronze = Color::FromHex(0xCD7F32);
// Handed to the display as a pair with kOtherRow, the player's colour first; the rows themselves
// are created in kOtherRow.
const Color kPlayerRow = Color::FromHex(0x1E7A4C, 0.95f);
const Color kOtherRow = Color::FromHex(0x1B2029, 0.9f);
// Dark enough that white, gold and green words read on it over a white sky.
const Color kGearDisc = Color::FromHex(0x1D4FA0);
const Color kHudCard = Color::FromHex(0x11151D, 0.8f);
// Words straight over the race (no card under them) carry a strong shadow.
const Color kHudShadow(0.0f, 0.0f, 0.0f, 0.75f);

// The speedometer's dial sweeps 240°, from eight o'clock to four o'clock. The needle points up when its angle is
// 0, and the display turns it by minus the needle angle (−20° at rest), so its holder starts 100° round.
constexpr float kDialSweep = 240.0f;
// At rest the holder's 100° and the needle's own +20° add up to 120°, the angle of the first tick.
// A needle angle of 220 gives 100 − 220 = −120°, the last tick, so the range −20 to 220 covers the
// 240° sweep.
constexpr float kNeedleHolderTurn = 100.0f;
// Serves both as the countdown label's starting size and as the cap of its best fit, so the text
// can shrink from here but not grow past it.
constexpr float kCountdownSize = 132.0f;
const Color kCountdownPlate = Color::FromHex(0x11151D, 0.9f);
const Vector2 kCountdownPlateSize{300, 184};
// Upright the middle of the screen holds the player's car on the grid and, in a mission or a drift, the counters
// under the maps: the countdown goes higher, between the standings and the radar, a little smaller.
const Vector2 kUprightCountdownAt{51, 274};
// With the plate's top at 274 it covers 274 to 434. The label is placed 5 lower and is 150 high,
// so it covers 279 to 429 and both share the centre line at 354. Change the two sizes and that
// offset of 5 together.
const Vector2 kUprightCountdownPlateSize{256, 160};
const Vector2 kUprightCountdownSize{240, 150};

// The race display's widgets: the engine's UI factory builds them into the scene being loaded (their parent's),
// with the display's own touches — decoration ignores taps, labels carry a drop shadow and never wrap.
class Ui {
public:
    // The parent is dereferenced at once, so it must not be null. This overload leaves the rect
    // unplaced, for callers that stretch it or turn it; the one taking a reference places it as
    // well.
    RectTransform& Rect(std::string name, Transform* parent) { return UiFactory::CreateRect(std::move(name), *parent); }
    RectTransform& Rect(std::string name, Transform& parent, Anchor anchor, Vector2 at, Vector2 size) {
        RectTransform& r = Rect(std::move(name), &parent);
        r.Place(anchor, at, size);
        return r;
    }
    // Taps pass through the panel, so decoration cannot block a button behind it. A panel meant to
    // take touches has to switch raycastTarget back on after this call, as Screen and the replay
    // track do.
    Image& Panel(std::string name, Transform& parent, const Color& color, int radius) {
        Image& img = UiFactory::CreatePanel(std::move(name), parent, color, radius);
        img.raycastTarget = false;
        return img;
    }
    Image& Picture(std::string name, Transform& parent, std::shared_ptr<Sprite> sprite, const Color& color) {
        Image& img = UiFactory::CreateImage(std::move(name), parent, std::move(sprite), color);
        img.raycastTarget = false;
        return img;
    }
    // Overflow means a long text runs past its box instead of wrapping. Callers that need other
    // behaviour change it afterwards: names get an ellipsis, the help text wraps, and several
    // messages shrink by best fit.
    Text& Label(std::string name, Transform& parent, std::string_view text, float size, const Color& color,
                TextAnchor align, bool bold = false) {
        Text& t = UiFactory::CreateText(std::move(name), parent, text, size, color, align, bold);
        t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        t.shadowColor = Color(0.0f, 0.0f, 0.0f, 0.45f);
        t.shadowOffset = Vector2(2.0f, -2.0f);
        t.raycastTarget = false;
        return t;
    }
    // A Label with the font swapped, used for clocks and lap times: digits of one width keep a
    // right-aligned time from shifting as it counts. There is no bold option here.
    Text& Mono(std::string name, Transform& parent, std::string_view text, float size, const Color& color,
               TextAnchor align) {
        Text& t = Label(std::move(name), parent, text, size, color, align);
        t.font = engine::Font::DefaultMono();
        return t;
    }
    // A button bound by name to one of the registered methods of target (the display, or its replay controls).
    engine::Button& Button(std::string name, Transform& parent, std::string_view label, const Color& color,
                           engine::Component& target, std::string method) {
        // The method is bound by its name as text, so the compiler cannot catch a misspelt one. It
        // has to match a name registered for the target's class, and renaming such a method means
        // changing the string here too.
        engine::Button& b = UiFactory::CreateButton(std::move(name), parent, label);
        if (engine::Graphic* bg = b.targetGraphic.get()) bg->color = color;
        b.onClick.AddCall(target, std::move(method));
        // The label lies over the button's background, so it must let presses through for them to
        // land on the button itself.
        if (Text* t = UiFactory::LabelOf(b)) t->raycastTarget = false;
        return b;
    }
    // A full-screen panel that dims the race behind it and catches every tap meant for the race.
    SceneObject& Screen(std::string name, Transform& parent) {
        // Radius 0 keeps the corners square, so the dimming reaches the corners of the screen once
        // the panel is stretched.
        Image& dim = Panel(std::move(name), parent, kDim, 0);
        dim.rectTransform()->Stretch();
        // Panel has just switched this off. Without it, taps beside the card would reach the race
        // controls and the pause button underneath.
        dim.raycastTarget = true;
        return dim.gameObject();
    }
    // The translucent card in the middle of a screen.
    Transform& Card(Transform& screen, Vector2 size) {
        // The card itself ignores taps; one that misses its buttons falls through to the dimmed
        // screen behind, which swallows it.
        Image& card = Panel("Card", screen, Style().panel, 18);
        card.rectTransform()->Place(Anchor::Center, {0.0f, 0.0f}, size);
        return card.transform();
    }
    // A band 60 units high across the card's top edge, 24 in from both sides. top is the gap above
    // it: the default 26 puts the title from 26 to 86 down, and the starting grid passes 18 so
    // that the title ends at 78, above its first row at 88.
    Text& Title(Transform& card, std::string_view text, const Color& color, float top = 26.0f) {
        Text& t = Label("Title", card, text, Style().titleFontSize, color, TextAnchor::MiddleCenter, true);
        t.rectTransform()->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
        t.rectTransform()->pivot = {0.5f, 1.0f};
        t.rectTransform()->SetOffsets({24.0f, -top - 60.0f}, {-24.0f, -top});
        return t;
    }
};

void Place(Text& t, Anchor anchor, Vector2 at, Vector2 size) {
    t.rectTransform()->Place(anchor, at, size);
}

// Returns the same object, so it can be switched off and stored in a field in one expression.
SceneObject& Inactive(SceneObject& object) {
    object.SetActive(false);
    return object;
}

// Where a part goes on a screen held upright, whose canvas is 720 units wide: placed anew as Place takes it
// (a zero size keeps the wide one), scaled about its anchor.
void Upright(SceneObject& object, Anchor anchor, Vector2 at, Vector2 size = {0, 0}, float scale = 1.0f) {
    engine::TallScreenPlacement::Add(object, anchor, at, size, scale);
}
// For components such as Image, Text or RectTransform, whose scene object it passes on. A
// SceneObject argument matches the plain overload above exactly and goes there, which is also what
// keeps this call from recursing.
template <class Part>
void Upright(Part& part, Anchor anchor, Vector2 at, Vector2 size = {0, 0}, float scale = 1.0f) {
    Upright(part.gameObject(), anchor, at, size, scale);
}

// The upright card of the results: as wide as the canvas allows, its parts stacked.
constexpr float kUprightCardWidth = 696.0f;
// 696 − 64 = 632: the contents keep 32 units clear on both sides of the card. The buttons, strips
// and tables of the upright cards are sized from this value.
constexpr float kUprightInner = kUprightCardWidth - 64.0f;
// Its title and purse take the top 130 units, the reward strip and its offer the next 180, the table (or a mission
// or drift summary) 276, the buttons two rows at the bottom.
constexpr float kUprightRewardTop = 136.0f;
constexpr float kUprightTableTop = 320.0f;
// The table area ends at 320 + 276 = 596. The upper button row starts at 800 − 110 − 66 = 624 and
// the lower one at 706, ending 28 above the card's bottom edge.
constexpr float kUprightCardHeight = 800.0f;

// ---- in-race display --------------------------------------------------------------------------------------

void BuildPositionAndLap(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    Image& box = ui.Panel("PositionBox", panel, kHudCard, 14);
    // The box ends at 20 + 116 = 136 from the top, leaving 14 units before the standings at 150.
    box.rectTransform()->Place(Anchor::TopLeft, {24, 20}, {250, 116});
    Text& rank = ui.Label("Rank", box.transform(), "", 50, s.text, TextAnchor::MiddleLeft, true);
    Place(rank, Anchor::TopLeft, {18, 6}, {226, 64});
    Text& lap = ui.Label("Lap", box.transform(), "", 28, s.text, TextAnchor::MiddleLeft);
    Place(lap, Anchor::TopLeft, {20, 70}, {226, 38});
    display.racingUI.rank = rank;
    display.racingUI.lap = lap;
    display.positionBg = box.gameObject();
}

void BuildStandings(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    RectTransform& list =
        ui.Rect("Standings", panel, Anchor::TopLeft, {24, 150}, {250, 30.0f * RaceDisplayBuilder::kStandingsRows});
    display.standingsObj = list.gameObject();
    for (int i = 0; i < RaceDisplayBuilder::kStandingsRows; ++i) {
        Image& row = ui.Panel("Row" + std::to_string(i + 1), list.transform(), kHudCard, 8);
        // Rows are 27 high on a pitch of 30, which leaves a 3-unit gap. The list's height above
        // uses the same 30, so change both together.
        row.rectTransform()->Place(Anchor::TopLeft, {0, 30.0f * i}, {250, 27});
        Text& position = ui.Label("Position", row.transform(), "", 18, s.text, TextAnchor::MiddleCenter, true);
        Place(position, Anchor::Left, {4, 0}, {32, 27});
        Text& name = ui.Label("Name", row.transform(), "", 18, s.text, TextAnchor::MiddleLeft);
        Place(name, Anchor::Left, {42, 0}, {200, 27});
        name.horizontalOverflow = HorizontalWrapMode::Ellipsis;  // a name of any length stays in its row
        // The values are positional: position, name, vehicle, then two more that stay empty here
        // because these rows show neither vehicle nor times. A field added to or moved in
        // RacerInfoUI has to be matched here and in the starting grid. Entry i of the list is the
        // row drawn i-th from the top.
        display.racingUI.inRaceStandings.push_back({position, name, {}, {}, {}});
        // The race shows one row per racer once they are on the grid.
        Inactive(row.gameObject());
    }
}

void BuildTimes(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    Image& laps = ui.Panel("LapTimes", panel, kHudCard, 14);
    // Ends at 20 + 112 = 132 from the top. The total time follows at 140 to 184 and the pause
    // button at 194, so a taller card pushes both down.
    laps.rectTransform()->Place(Anchor::TopRight, {24, 20}, {300, 112});
    display.timerBg = laps.gameObject();
    // Row i starts 10 + 31 × i down the card: 10, 41 and 72. The last one ends at 102, which
    // leaves the same 10 units below as above. The width of 268 is the card's 300 less 16 on both
    // sides.
    const auto row = [&](const char* name, int i, const Color& c) -> Text& {
        Text& t = ui.Mono(name, laps.transform(), "", 22, c, TextAnchor::MiddleRight);
        Place(t, Anchor::TopRight, {16, 10.0f + 31.0f * i}, {268, 30});
        return t;
    };
    display.racingUI.currentLapTime = row("Current", 0, s.text);
    display.racingUI.previousLapTime = row("Last", 1, s.text);
    display.racingUI.bestLapTime = row("Best", 2, s.text);
    // A fixed word on the same line as the best lap time, row 2 at 72 down. It is aligned left and
    // the time right, so the two share the line without meeting.
    Text& caption = ui.Mono("BestCaption", laps.transform(), "Best", 22, s.accent, TextAnchor::MiddleLeft);
    Place(caption, Anchor::TopLeft, {16, 10.0f + 31.0f * 2}, {80, 30});

    Image& total = ui.Panel("TotalTime", panel, kHudCard, 14);
    total.rectTransform()->Place(Anchor::TopRight, {24, 140}, {300, 44});
    display.totalTimeBg = total.gameObject();
    Text& t = ui.Mono("Total", total.transform(), "", 22, s.text, TextAnchor::MiddleRight);
    t.rectTransform()->Stretch(16, 0, 16, 0);
    display.racingUI.totalTime = t;
}

void BuildCentre(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    // Under the countdown, and on only while it shows something: an opponent's name label behind the numbers
    // would run through them.
    Image& plate = ui.Panel("CountdownPlate", panel, kCountdownPlate, 28);
    plate.rectTransform()->Place(Anchor::Center, {0, 70}, kCountdownPlateSize);
    Upright(plate, Anchor::Top, kUprightCountdownAt, kUprightCountdownPlateSize);
    // The plate is created before the countdown label so that it draws behind it. The display
    // holds the plate's object apart from the text and can switch it on and off without touching
    // the label.
    display.racingUI.countdownPlate = Inactive(plate.gameObject());
    Text& countdown = ui.Label("Countdown", panel, "", kCountdownSize, s.text, TextAnchor::MiddleCenter, true);
    Place(countdown, Anchor::Center, {0, 70}, {520, 200});
    Upright(countdown, Anchor::Top, kUprightCountdownAt + Vector2(0, 5), kUprightCountdownSize);
    // As big as its place lets "GO!" be.
    countdown.resizeTextForBestFit = true;
    // Best fit picks a size between 72 and kCountdownSize to suit the box. The upright box is 240
    // × 150 against 520 × 200 on a wide screen, so the same word can come out smaller there.
    countdown.resizeTextMinSize = 72;
    countdown.resizeTextMaxSize = kCountdownSize;
    countdown.shadowColor = kHudShadow;
    countdown.shadowOffset = Vector2(4.0f, -4.0f);
    display.racingUI.countdown = countdown;

    Text& info = ui.Label("RaceInfo", panel, "", 38, s.text, TextAnchor::MiddleCenter, true);
    // Under the track map and the mission and drift counters at the top.
    Place(info, Anchor::Center, {0, 155}, {900, 60});
    // Upright the one free band across the screen is just above the speedometer, under the maps and counters.
    Upright(info, Anchor::Center, {0, -20}, {680, 60});
    // The wide box is 900 units and the upright one 680, so a long message shrinks from 38 to as
    // little as 24 to stay on the narrow screen.
    info.resizeTextForBestFit = true;
    info.resizeTextMinSize = 24;
    info.resizeTextMaxSize = 38;
    info.shadowColor = kHudShadow;
    display.racingUI.raceInfo = info;

    RectTransform& finished = ui.Rect("Finished", panel, Anchor::Center, {0, 40}, {1100, 130});
    Upright(finished, Anchor::Center, {0, 40}, {680, 130});
    Text& word = ui.Label("FinishedText", finished.transform(), "", 84, s.accent, TextAnchor::MiddleCenter, true);
    word.rectTransform()->Stretch();
    // "RACE COMPLETED" at full size is wider than an upright screen: it shrinks to the width it has.
    word.resizeTextForBestFit = true;
    word.resizeTextMinSize = 40;
    word.resizeTextMaxSize = 84;
    word.shadowColor = kHudShadow;
    word.shadowOffset = Vector2(4.0f, -4.0f);
    display.racingUI.finishedText = word;

    // "Wrong Way!" on a red sign; the sign shows only while the player goes the wrong way.
    RectTransform& wrong = ui.Rect("WrongWay", panel, Anchor::Center, {0, 130}, {380, 70});
    Upright(wrong, Anchor::Center, {0, 14}, {300, 64});
    Image& sign = ui.Panel("Sign", wrong.transform(), s.bad.WithAlpha(0.9f), 20);
    sign.rectTransform()->Stretch();
    // Switches off the image but leaves its object active. The warning text is a sibling of the
    // sign, not its child, so hiding the sign does not hide the text; the text stays invisible
    // while it is empty.
    sign.SetEnabled(false);
    Text& warning = ui.Label("Text", wrong.transform(), "", 40, s.text, TextAnchor::MiddleCenter, true);
    warning.shadowColor = kHudShadow;
    warning.rectTransform()->Stretch();
    display.racingUI.wrongwayImage = sign;
    display.racingUI.wrongwayText = warning;

    // The knock-out hint sweeps round once when the player is knocked out.
    RectTransform& hint = ui.Rect("HintFail", panel, Anchor::Center, {0, -80}, {120, 120});
    Image& sweep = ui.Picture("Sweep", hint.transform(), Sprite::Ring(0.16f), s.bad);
    sweep.rectTransform()->Stretch();
    // A filled image shows the share of itself given by fillAmount: starting at the top, the ring
    // is empty at 0 and closed at 1.
    sweep.type = Image::Type::Filled;
    sweep.fillMethod = Image::FillMethod::Radial360;
    sweep.fillOrigin = Image::RadialTop;
    sweep.fillAmount = 0.0f;
    display.HintFailImage = sweep;
    // The switched-off object is the parent of the stored image. Showing the sweep therefore takes
    // this object being active as well as a fill amount above 0.
    Inactive(hint.gameObject());
}

void BuildDriftCounters(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    Image& box = ui.Panel("DriftPanel", panel, kHudCard, 14);
    // A little right of the middle: clear of the track map at the top left of the narrowest screen.
    box.rectTransform()->Place(Anchor::Top, {24, 20}, {440, 156});
    // Upright the top corners leave no room between them: the counters go under the map.
    Upright(box, Anchor::TopRight, {24, 450}, {0, 0}, 0.9f);
    // The rows run down the 156-unit box in fixed bands: the total from 6 to 58, the current drift
    // and its multiplier from 60 to 94, the status from 94 to 122 and the medals from 126 to 150.
    Transform& b = box.transform();
    Trelvik::DriftingUI& d = display.driftUI;
    d.driftPanel = box.gameObject();
    d.totalDriftPoints = ui.Label("Total", b, "0 Pts", 42, s.text, TextAnchor::MiddleCenter, true);
    Place(*d.totalDriftPoints, Anchor::Top, {0, 6}, {420, 52});
    d.currentDriftPoints = ui.Label("Current", b, "", 26, s.good, TextAnchor::MiddleLeft, true);
    Place(*d.currentDriftPoints, Anchor::TopLeft, {22, 60}, {300, 34});
    d.driftMultiplier = ui.Label("Multiplier", b, "", 30, s.accent, TextAnchor::MiddleRight, true);
    Place(*d.driftMultiplier, Anchor::TopRight, {22, 60}, {110, 34});
    d.driftStatus = ui.Label("Status", b, "", 22, s.text, TextAnchor::MiddleCenter, true);
    Place(*d.driftStatus, Anchor::Top, {0, 94}, {420, 28});
    // Puts a coloured dot and its points label side by side at the box's foot. The dot is 16 high
    // at 10 and the label 24 high at 6, so both centre at 18. One entry is 22 + 110 = 132 wide;
    // with starts at 24, 164 and 304, 8 units stay free between entries and the last ends at 436
    // of 440.
    const auto medal = [&](const char* name, const Color& c, float x) -> Text& {
        Image& dot = ui.Picture(std::string(name) + "Medal", b, Sprite::Circle(), c);
        dot.rectTransform()->Place(Anchor::BottomLeft, {x, 10}, {16, 16});
        Text& t = ui.Label(name, b, "", 18, s.text, TextAnchor::MiddleLeft);
        Place(t, Anchor::BottomLeft, {x + 22, 6}, {110, 24});
        return t;
    };
    d.goldPoints = medal("Gold", kGold, 24);
    d.silverPoints = medal("Silver", kSilver, 164);
    d.bronzePoints = medal("Bronze", kBronze, 304);
    Inactive(box.gameObject());
}

void BuildMissionCounters(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    // The count and the clock below it take the same area as the drift counters, at the top centre
    // on a wide screen and 450 down the right side on an upright one, so the two sets are meant
    // for different kinds of race.
    Image& target = ui.Panel("Target", panel, kHudCard, 14);
    target.rectTransform()->Place(Anchor::Top, {0, 20}, {300, 60});
    Upright(target, Anchor::TopRight, {24, 450});
    Text& count = ui.Label("Text", target.transform(), "", 34, s.text, TextAnchor::MiddleCenter, true);
    count.rectTransform()->Stretch();
    display.targetTxtObj = target.gameObject();
    display.targetTxt = count;
    Image& timer = ui.Panel("MissionTimer", panel, kHudCard, 14);
    // Starts 8 units under the count: 20 + 60 + 8 = 88. Upright the same gap gives 450 + 60 + 8 =
    // 518, so both placements move together if the count's card changes height.
    timer.rectTransform()->Place(Anchor::Top, {0, 88}, {300, 44});
    Upright(timer, Anchor::TopRight, {24, 518});
    Text& clock = ui.Mono("Text", timer.transform(), "", 24, s.accent, TextAnchor::MiddleCenter);
    clock.rectTransform()->Stretch();
    // The mission clock: it stands still while its card is hidden, as it is in every race but a mission.
    clock.gameObject().AddComponent<Trelvik::Timer>();
    display.timerTxtObj = timer.gameObject();
}

// Upright the speedometer stands higher: the bottom-right corner is the right thumb's (the on-screen pedals).
constexpr float kUprightGaugeLift = 300.0f;

void BuildSpeedometer(Ui& ui, Transform& panel, RaceUI& display) {
    const auto& s = Style();
    RectTransform& gauge = ui.Rect("Speedometer", panel, Anchor::BottomRight, {24, 52}, {240, 240});
    // The gear, its caption, the nitro bar and the nitro caption are children of the race panel,
    // not of the gauge. They do not follow it, so each needs the same lift added to its own
    // upright place.
    Upright(gauge, Anchor::BottomRight, {24, 52 + kUprightGaugeLift});
    Transform& g = gauge.transform();
    // Creation order is draw order in the dial: face, track, ticks, needle, hub, then the speed
    // text, which stays readable when the needle passes.
    ui.Picture("Face", g, Sprite::Circle(), s.panel.WithAlpha(0.78f)).rectTransform()->Stretch();
    Image& track = ui.Picture("Track", g, Sprite::Ring(0.12f), s.track);
    track.rectTransform()->Stretch(10, 10, 10, 10);
    track.type = Image::Type::Filled;
    track.fillMethod = Image::FillMethod::Radial360;
    track.fillOrigin = Image::RadialBottom;
    // 240 / 360 fills two thirds of the ring. The fill starts at the bottom, six o'clock, and the
    // turn of −60° on the next line moves that start clockwise to eight.
    track.fillAmount = kDialSweep / 360.0f;
    track.transform().SetLocalRotation(engine::Quat::Euler(0, 0, -60));  // the dial starts at eight o'clock
    // Ticks every 20°, the long ones every 40°; the last stretch of the dial in red.
    for (int k = 0; k <= 12; ++k) {
        RectTransform& holder = ui.Rect("Tick", &g);
        holder.Stretch();
        // The holder fills the dial, so turning it carries the mark round the centre. Tick 0 is at
        // 120° (eight o'clock), tick 6 at 0° (the top) and tick 12 at −120° (four o'clock),
        // because positive angles turn counter-clockwise.
        holder.transform().SetLocalRotation(engine::Quat::Euler(0, 0, 120.0f - 20.0f * k));
        const bool major = k % 2 == 0;
        // Ticks 11 and 12 are red, at −100° and −120°, so the red stretch covers the last 20° of
        // the sweep.
        Image& tick = ui.Panel("Mark", holder.transform(), k >= 11 ? s.bad : s.mutedText, 0);
        tick.rectTransform()->Place(Anchor::Top, {0, 28}, {major ? 4.0f : 2.0f, major ? 16.0f : 10.0f});
    }
    RectTransform& turn = ui.Rect("NeedleHolder", &g);
    turn.Stretch();
    turn.transform().SetLocalRotation(engine::Quat::Euler(0, 0, kNeedleHolderTurn));
    // A point of zero size at the dial's centre. The display turns this object, while the holder
    // around it keeps the fixed 100°, so setting the needle's rotation does not wipe out the
    // offset.
    RectTransform& pivot = ui.Rect("NeedlePivot", turn.transform(), Anchor::Center, {0, 0}, {0, 0});
    Image& needle = ui.Panel("Needle", pivot.transform(), s.bad, 3);
    needle.rectTransform()->anchorMin = needle.rectTransform()->anchorMax = {0.5f, 0.5f};
    // The needle turns about a point a tenth of the way up its 98 units: about 88 reach outwards,
    // and a tail of 9.8 stays under the hub, whose radius is 10.
    needle.rectTransform()->pivot = {0.5f, 0.1f};
    needle.rectTransform()->sizeDelta = {7, 98};
    ui.Picture("Hub", g, Sprite::Circle(), s.text).rectTransform()->Place(Anchor::Center, {0, 0}, {20, 20});

    Text& speed = ui.Label("Speed", g, "0  MPH", 30, s.text, TextAnchor::MiddleCenter, true);
    Place(speed, Anchor::Center, {0, -54}, {200, 40});
    // The gear beside the dial, clear of the needle's sweep.
    Image& gearDisc = ui.Picture("Gear", panel, Sprite::Circle(), kGearDisc);
    // The gauge takes 24 to 264 from the right edge, so the disc at 272 stands 8 clear of it. It
    // covers 272 to 330 and its caption 266 to 336, both centred on 301.
    gearDisc.rectTransform()->Place(Anchor::BottomRight, {272, 62}, {58, 58});
    Upright(gearDisc, Anchor::BottomRight, {272, 62 + kUprightGaugeLift});
    Text& gear = ui.Label("Text", gearDisc.transform(), "1", 32, s.text, TextAnchor::MiddleCenter, true);
    gear.rectTransform()->Stretch();
    Text& gearCaption = ui.Label("GearCaption", panel, "GEAR", 16, s.text, TextAnchor::MiddleCenter, true);
    gearCaption.shadowColor = kHudShadow;
    Place(gearCaption, Anchor::BottomRight, {266, 124}, {70, 22});
    Upright(gearCaption, Anchor::BottomRight, {266, 124 + kUprightGaugeLift});

    Image& nitroTrack = ui.Panel("Nitro", panel, s.track, 8);
    // Centred under the gauge: 44 + 200 / 2 = 144, the same as 24 + 240 / 2. Its top is at 22 + 18
    // = 40, 12 below the dial.
    nitroTrack.rectTransform()->Place(Anchor::BottomRight, {44, 22}, {200, 18});
    Upright(nitroTrack, Anchor::BottomRight, {44, 22 + kUprightGaugeLift});
    Image& nitro = ui.Panel("Fill", nitroTrack.transform(), kNitro, 8);
    nitro.rectTransform()->Stretch();
    // The bar is cut by fillAmount and not resized, so the value runs from 0 for empty to 1 for
    // full across the whole track.
    nitro.type = Image::Type::Filled;
    nitro.fillMethod = Image::FillMethod::Horizontal;
    nitro.fillAmount = 0.0f;
    Text& caption = ui.Label("NitroCaption", panel, "NITRO", 16, kNitro, TextAnchor::MiddleRight, true);
    caption.shadowColor = kHudShadow;
    Place(caption, Anchor::BottomRight, {252, 18}, {70, 26});
    Upright(caption, Anchor::BottomRight, {252, 18 + kUprightGaugeLift});

    Trelvik::VehicleUI& v = display.vehicleUI;
    v.currentSpeed = speed;
    v.currentGear = gear;
    v.nitroBar = nitro;
    // It must be the pivot: the needle image is only its child, and turning the holder instead
    // would lose the dial's starting angle.
    v.needle = pivot.transform();
}

void BuildRacePanel(Ui& ui, Transform& canvas, RaceUI& display) {
    RectTransform& panel = ui.Rect("RacePanel", &canvas);
    panel.Stretch();
    Transform& p = panel.transform();
    display.racePanel = panel.gameObject();
    BuildPositionAndLap(ui, p, display);
    BuildStandings(ui, p, display);
    BuildTimes(ui, p, display);
    BuildDriftCounters(ui, p, display);
    BuildMissionCounters(ui, p, display);
    BuildSpeedometer(ui, p, display);
    // Built before the centre texts, so the countdown, the messages and the wrong-way sign draw
    // over the map where they meet.
    MinimapBuilder::Build(p);
    BuildCentre(ui, p, display);
    // Bound to the same method as RESUME on the pause screen, so one registered name serves both
    // ways.
    engine::Button& pause = ui.Button("Pause", p, "II", Style().buttonSecondary, display, "PauseResume");
    pause.GetComponent<RectTransform>()->Place(Anchor::TopRight, {24, 194}, {64, 64});
    // Switched off only after the parts are in place; hiding this one object hides the whole
    // in-race display, the map included.
    Inactive(panel.gameObject());
}

// ---- screens ----------------------------------------------------------------------------------------------

void BuildStartingGrid(Ui& ui, Transform& canvas, RaceUI& display) {
    const auto& s = Style();
    SceneObject& screen = ui.Screen("StartingGridPanel", canvas);
    display.startingGridPanel = screen;
    // 680 units fit the 720-unit upright canvas as they are, so this card has no upright
    // placement. The same goes for the pause and help cards.
    Transform& card = ui.Card(screen.transform(), {680, 620});
    ui.Title(card, "STARTING GRID", s.text, 18);
    for (int i = 0; i < RaceDisplayBuilder::kGridRows; ++i) {
        Image& row = ui.Panel("Row" + std::to_string(i + 1), card, kOtherRow, 8);
        // Rows start at 88, 124, 160 and so on. Their room ends 500 down the card, where the nitro
        // status line begins (620 − 90 − 30), which limits how large kGridRows can get.
        row.rectTransform()->Place(Anchor::Top, {0, 88.0f + 36.0f * i}, {620, 32});
        Text& position = ui.Label("Position", row.transform(), "", 20, s.text, TextAnchor::MiddleCenter, true);
        Place(position, Anchor::Left, {6, 0}, {40, 32});
        Text& name = ui.Label("Name", row.transform(), "", 20, s.text, TextAnchor::MiddleLeft, true);
        Place(name, Anchor::Left, {56, 0}, {280, 32});
        name.horizontalOverflow = HorizontalWrapMode::Ellipsis;
        Text& vehicle = ui.Label("Vehicle", row.transform(), "", 18, s.mutedText, TextAnchor::MiddleRight);
        Place(vehicle, Anchor::Right, {14, 0}, {240, 32});
        // Position, name and vehicle in the field order of RacerInfoUI; the grid shows no times,
        // so the last two stay empty.
        display.startingGrid.push_back({position, name, vehicle, {}, {}});
    }
    // The order counts: the player's colour first, the other racers' second.
    display.racingUI.RefColor = {kPlayerRow, kOtherRow};
    // START goes on to the race; beside it the offer of a full nitro for a watched video. START comes first: it
    // is the grid's own button, the one a computer player presses.
    engine::Button& go =
        ui.Button("Start", card, "START \u25B6", s.good, display, "WatchVideoToGetFullNitro_NoBtnClicked");
    // START spans 50 to 310 from the card's centre and the video offer −320 to 20, so 30 units
    // separate them. START is bound to the method that declines the video, which is how the race
    // goes ahead without the offer.
    go.GetComponent<RectTransform>()->Place(Anchor::Bottom, {180, 22}, {260, 64});
    engine::Button& nitro =
        ui.Button("FullNitro", card, "VIDEO: FULL NITRO", s.button, display, "WatchVideoToGetFullNitro_YesBtnClicked");
    nitro.GetComponent<RectTransform>()->Place(Anchor::Bottom, {-150, 22}, {340, 64});
    // The button's whole object is kept, not just its label, so the offer can be withdrawn while
    // START stays. Its status line is a separate child of the card and survives that.
    display.fullNitroOffer = nitro.gameObject();
    Text& status = ui.Label("FullNitroStatus", card, "", 18, kNitro, TextAnchor::MiddleCenter);
    Place(status, Anchor::Bottom, {0, 90}, {620, 30});
    display.fullNitroText = status;
    Inactive(screen);
}

void BuildPause(Ui& ui, Transform& canvas, RaceUI& display) {
    const auto& s = Style();
    SceneObject& screen = ui.Screen("PausePanel", canvas);
    display.pausePanel = screen;
    Transform& card = ui.Card(screen.transform(), {480, 380});
    // The title blinks on real time, so it goes on blinking while the game stands still.
    ui.Title(card, "PAUSED", s.text).gameObject().AddComponent<Trelvik::TextAlpha>().fadeSpeed = 1.0f;
    // Row i starts 120 + 84 × i down the card: 120, 204 and 288. At 66 high the last button ends
    // at 354 of 380.
    const auto button = [&](const char* name, const char* label, const Color& c, const char* method, int i) {
        engine::Button& b = ui.Button(name, card, label, c, display, method);
        b.GetComponent<RectTransform>()->Place(Anchor::Top, {0, 120.0f + 84.0f * i}, {320, 66});
    };
    button("Resume", "RESUME \u25B6", s.good, "PauseResume", 0);
    button("Restart", "RESTART", s.button, "Restart", 1);
    button("Menu", "MENU", s.buttonSecondary, "Exit", 2);
    Inactive(screen);
}

void BuildFail(Ui& ui, Transform& canvas, RaceUI& display) {
    const auto& s = Style();
    SceneObject& screen = ui.Screen("FailRacePanel", canvas);
    display.failRacePanel = screen;
    Transform& card = ui.Card(screen.transform(), {760, 340});
    // Upright the card is as wide as the canvas allows and its four buttons take two rows.
    Upright(card.gameObject(), Anchor::Center, {0, 0}, {kUprightCardWidth, 420});
    // A race lost at the line keeps these words; a knock-out, an elimination or a time-out brings its own.
    display.failTitle = ui.Title(card, "RACE LOST", s.bad, 36);
    // Title has already set the style's size; this replaces it for the fail screen alone and
    // leaves the 60-unit band as it is.
    display.failTitle->fontSize = 58;
    Text& reason =
        ui.Label("Reason", card, "Only the first two places win the race.", 26, s.mutedText, TextAnchor::MiddleCenter);
    Place(reason, Anchor::Top, {0, 120}, {580, 60});
    display.failReason = reason;
    Text& reward = ui.Label("FailReward", card, "", 26, s.accent, TextAnchor::MiddleCenter);
    Place(reward, Anchor::Top, {0, 182}, {580, 40});
    display.failReward = reward;
    // Slot i counts from the left. On a wide screen the centres stand at −270, −90, 90 and 270,
    // and buttons of 164 on a pitch of 180 leave 16 between them.
    const auto place = [](engine::Button& b, int i) {
        b.GetComponent<RectTransform>()->Place(Anchor::Bottom, {-270.0f + 180.0f * static_cast<float>(i), 36},
                                               {164, 66});
        // (632 − 16) / 2 = 308, two columns with 16 between. Slots 0 and 1 form the upper row at
        // 114 from the bottom and slots 2 and 3 the lower at 32: slot 3 goes to x = 32 + 324 = 356
        // and ends at 664, 32 short of the card's edge.
        constexpr float kHalf = (kUprightInner - 16.0f) / 2.0f;
        Upright(b.gameObject(), Anchor::BottomLeft,
                {32.0f + static_cast<float>(i % 2) * (kHalf + 16.0f), i < 2 ? 114.0f : 32.0f}, {kHalf, 66});
    };
    place(ui.Button("Retry", card, "RETRY", s.good, display, "Restart"), 0);
    place(ui.Button("Garage", card, "GARAGE", s.button, display, "Trucks_RetryClicked"), 1);
    place(ui.Button("Menu", card, "MENU", s.buttonSecondary, display, "Exit"), 2);
    // A lost race can be watched again too, while there is a recording to watch.
    if (Trelvik::ReplayPanel* controls = canvas.gameObject().GetComponent<Trelvik::ReplayPanel>()) {
        // Bound to the replay controls and not to the display, as ViewReplay is registered there.
        engine::Button& replay =
            ui.Button("FailReplay", card, "\u25B6 REPLAY", s.buttonSecondary, *controls, "ViewReplay");
        place(replay, 3);
        // The completion screen adds its own button to the same list, so the replay controls can
        // show or hide both offers together, whichever screen is up.
        controls->viewReplayButtons.emplace_back(replay.gameObject());
    }
    Inactive(screen);
}

// The place, the currency it earned, the player's purse and the double-reward offer.
void BuildReward(Ui& ui, Transform& card, RaceUI& display) {
    const auto& s = Style();
    Image& strip = ui.Panel("Reward", card, s.field, 12);
    // 936 is the 1000-unit card less 32 on both sides. The strip ends at 200, 14 above the table
    // at 214.
    strip.rectTransform()->Place(Anchor::TopLeft, {32, 112}, {936, 88});
    Upright(strip, Anchor::TopLeft, {32, kUprightRewardTop}, {kUprightInner, 88});
    Transform& r = strip.transform();
    Text& place = ui.Label("Place", r, "", 64, s.text, TextAnchor::MiddleRight, true);
    Place(place, Anchor::Left, {14, 0}, {86, 84});
    Text& tag = ui.Label("PlaceTag", r, "", 30, s.text, TextAnchor::UpperLeft, true);
    Place(tag, Anchor::Left, {104, -2}, {60, 50});
    ui.Label("PlaceCaption", r, "PLACE", 16, s.mutedText, TextAnchor::MiddleLeft)
        .rectTransform()
        ->Place(Anchor::Left, {106, -24}, {80, 22});
    Image& coin = ui.Picture("Coin", r, Sprite::Circle(), s.accent);
    coin.rectTransform()->Place(Anchor::Left, {240, 0}, {40, 40});
    ui.Picture("Inner", coin.transform(), Sprite::Ring(0.25f), Color::FromHex(0xC77D00))
        .rectTransform()
        ->Stretch(7, 7, 7, 7);
    ui.Label("RewardCaption", r, "REWARD", 16, s.mutedText, TextAnchor::MiddleLeft)
        .rectTransform()
        ->Place(Anchor::Left, {292, -24}, {120, 22});
    Text& reward = ui.Label("Currency", r, "", 44, s.accent, TextAnchor::MiddleLeft, true);
    Place(reward, Anchor::Left, {290, 8}, {200, 56});
    engine::Button& twice = ui.Button("DoubleReward", r, "\u00D72 WATCH VIDEO", s.button, display, "VideoDoubleReward");
    // On a wide screen the offer begins at 936 − 16 − 280 = 640, well past the reward. In the
    // 632-unit upright strip it would begin at 336 and cover the reward's 290 to 490, hence the
    // move below.
    twice.GetComponent<RectTransform>()->Place(Anchor::Right, {16, 0}, {280, 64});
    // Upright the offer goes under the strip.
    Upright(twice.gameObject(), Anchor::Bottom, {0, -72}, {320, 64});
    // The offer is a child of the strip, so its upright −72 counts from the strip's bottom edge:
    // with a height of 64 it hangs from 8 to 72 below it.
    display.doubleRewardOffer = twice.gameObject();
    // What became of the video, over the button; upright, under it.
    Text& video = ui.Label("DoubleRewardStatus", card, "", 18, s.accent, TextAnchor::MiddleCenter);
    video.horizontalOverflow = HorizontalWrapMode::Overflow;  // one line, shrunk to fit
    video.resizeTextForBestFit = true;
    video.resizeTextMinSize = 12;
    video.resizeTextMaxSize = 18;
    // A child of the card, unlike the offer, so both its places count from the card's corners.
    // Wide, it covers 78 to 108, just above the strip at 112; upright, 296 to 320, between the
    // offer and the table.
    Place(video, Anchor::TopRight, {8, 78}, {360, 30});
    Upright(video, Anchor::TopLeft, {32, 296}, {kUprightInner, 24});
    display.doubleRewardText = video;
    Trelvik::Rewards& texts = display.rewardTexts;
    texts.RacePosTxt = place;
    texts.racePosTag = tag;
    texts.rewardCurrency = reward;

    Image& purse = ui.Picture("PurseCoin", card, Sprite::Circle(), s.accent);
    // Left of the replay button; upright, under it.
    purse.rectTransform()->Place(Anchor::TopRight, {220, 36}, {32, 32});
    // The coin and the purse text are placed separately and must move as a pair. Wide, both centre
    // at 52 down (36 + 16 and 30 + 22); upright, both at 112. In both cases the text ends 8 units
    // left of the coin.
    Upright(purse, Anchor::TopRight, {32, 96});
    Text& total = ui.Label("Currency", card, "", 30, s.accent, TextAnchor::MiddleRight, true);
    Place(total, Anchor::TopRight, {260, 30}, {220, 44});
    Upright(total, Anchor::TopRight, {72, 90});
    display.TotalCurrencytxt = total;
}

void BuildResultsTable(Ui& ui, Transform& card, RaceUI& display) {
    const auto& s = Style();
    // A 36-unit header line and then 40 for every racer. The drift and mission summaries that take
    // the table's place have a fixed 276, which equals six rows, so a different row count calls
    // for a look at those too.
    const float height = 36.0f + 40.0f * RaceDisplayBuilder::kResultRows;
    RectTransform& table = ui.Rect("RaceResults", card, Anchor::TopLeft, {32, 214}, {936, height});
    Upright(table, Anchor::TopLeft, {32, kUprightTableTop}, {kUprightInner, height});
    display.raceResultsPanel = table.gameObject();
    Transform& t = table.transform();
    // One entry drives a column's header and its cells in both layouts. Rows start at the table's
    // left edge, so the same x fits header and cell and they stay lined up.
    struct Column {
        const char* title;
        float x, width;
        float uprightX, uprightWidth;
        TextAnchor align;
    };
    // The cells below pick columns by index, 0 for POS to 4 for TIME, so a reordered or inserted
    // column needs those numbers changed. The last column ends at 920 of 936 on a wide screen and
    // at 508 + 116 = 624 of 632 upright.
    const Column columns[] = {{"POS", 10, 50, 6, 40, TextAnchor::MiddleCenter},
                              {"DRIVER", 76, 300, 54, 200, TextAnchor::MiddleLeft},
                              {"VEHICLE", 386, 220, 262, 116, TextAnchor::MiddleLeft},
                              {"BEST LAP", 610, 150, 384, 116, TextAnchor::MiddleRight},
                              {"TIME", 770, 150, 508, 116, TextAnchor::MiddleRight}};
    for (const Column& c : columns) {
        Text& title = ui.Label(c.title, t, c.title, 16, s.mutedText, c.align, true);
        Place(title, Anchor::TopLeft, {c.x, 4}, {c.width, 28});
        Upright(title, Anchor::TopLeft, {c.uprightX, 4}, {c.uprightWidth, 28});
    }
    for (int i = 0; i < RaceDisplayBuilder::kResultRows; ++i) {
        // Even rows are slightly brighter than odd ones, so the eye can follow a line across the
        // table.
        Image& row = ui.Panel("Row" + std::to_string(i + 1), t, Color(1.0f, 1.0f, 1.0f, i % 2 ? 0.03f : 0.07f), 8);
        row.rectTransform()->Place(Anchor::TopLeft, {0, 36.0f + 40.0f * i}, {936, 36});
        Upright(row, Anchor::TopLeft, {0, 36.0f + 40.0f * i}, {kUprightInner, 36});
        Transform& r = row.transform();
        // Builds the cell of column c in the current row, with the column's alignment and both of
        // its placements. bold has no effect when mono is set, as Mono takes no such option.
        const auto cell = [&](int c, float size, const Color& color, bool bold, bool mono) -> engine::Ref<Text> {
            Text& label = mono ? ui.Mono(columns[c].title, r, "", size, color, columns[c].align)
                               : ui.Label(columns[c].title, r, "", size, color, columns[c].align, bold);
            Place(label, Anchor::Left, {columns[c].x, 0}, {columns[c].width, 36});
            Upright(label, Anchor::Left, {columns[c].uprightX, 0}, {columns[c].uprightWidth, 36});
            return label;
        };
        RacerInfoUI info;
        info.position = cell(0, 22, s.text, true, false);
        info.name = cell(1, 22, s.text, true, false);
        info.vehicleName = cell(2, 19, s.mutedText, false, false);
        // Names and vehicles can be of any length and would run into the next column, since labels
        // overflow by default; they end in an ellipsis instead.
        for (const engine::Ref<Text>& named : {info.name, info.vehicleName})
            named->horizontalOverflow = HorizontalWrapMode::Ellipsis;
        info.bestLapTime = cell(3, 20, s.text, false, true);
        info.totalTime = cell(4, 20, s.text, false, true);
        // Added after the fields are filled in, because the list receives a copy and later changes
        // to info would not reach it.
        display.raceResults.push_back(info);
        // Rows come up as the table is filled.
        Inactive(row.gameObject());
    }
}

void BuildDriftResults(Ui& ui, Transform& card, RaceUI& display) {
    const auto& s = Style();
    // Drawn over the results table, which a drift race keeps switched on under it.
    Image& backing = ui.Panel("DriftResults", card, Color::FromHex(0x161A22), 12);
    // Placed exactly over the table in both layouts. It has to be created after the table: the
    // opaque backing then hides the rows under it.
    RectTransform& box = *backing.rectTransform();
    box.Place(Anchor::TopLeft, {32, 214}, {936, 276});
    Upright(box, Anchor::TopLeft, {32, kUprightTableTop}, {kUprightInner, 276});
    display.driftResultsPanel = box.gameObject();
    Transform& b = box.transform();
    Trelvik::DriftResults& d = display.driftResults;
    const auto line = [&](const char* name, int i) -> engine::Ref<Text> {
        Text& t = ui.Label(name, b, "", 28, i == 0 ? s.text : s.mutedText, TextAnchor::MiddleLeft, i == 0);
        Place(t, Anchor::TopLeft, {24, 16.0f + 60.0f * i}, {620, 50});
        Upright(t, Anchor::TopLeft, {24, 16.0f + 60.0f * i}, {400, 50});
        return t;
    };
    d.totalPoints = line("TotalPoints", 0);
    d.driftRaceTime = line("Time", 1);
    d.bestDrift = line("BestDrift", 2);
    d.longestDrift = line("LongestDrift", 3);
    ui.Label("MedalCaption", b, "MEDAL", 18, s.mutedText, TextAnchor::MiddleCenter, true)
        .rectTransform()
        ->Place(Anchor::TopRight, {60, 20}, {160, 26});
    // The three medals lie on the same spot, so enabling one shows it and enabling two would hide
    // the earlier one. The circle covers 80 to 200 from the right edge and centres on 140, like
    // the caption above it.
    const auto medal = [&](const char* name, const Color& c) -> engine::Ref<Image> {
        Image& m = ui.Picture(name, b, Sprite::Circle(), c);
        m.rectTransform()->Place(Anchor::TopRight, {80, 60}, {120, 120});
        m.SetEnabled(false);
        return m;
    };
    d.gold = medal("Gold", kGold);
    d.silver = medal("Silver", kSilver);
    d.bronze = medal("Bronze", kBronze);
}

// Builds one mission summary, used for checkpoints and again for flags. The three labels go back
// through the reference parameters, straight into the display's own fields, and the returned
// object is the panel to switch on. Both summaries share the table's place and start hidden.
engine::Ref<SceneObject> BuildMissionResult(Ui& ui, Transform& card, const char* name, const char* caption,
                                            engine::Ref<Text>& collected, engine::Ref<Text>& coins,
                                            engine::Ref<Text>& score) {
    const auto& s = Style();
    RectTransform& box = ui.Rect(name, card, Anchor::TopLeft, {32, 214}, {936, 276});
    Upright(box, Anchor::TopLeft, {32, kUprightTableTop}, {kUprightInner, 276});
    Transform& b = box.transform();
    Text& title = ui.Label("Caption", b, caption, 26, s.mutedText, TextAnchor::MiddleLeft, true);
    Place(title, Anchor::TopLeft, {24, 20}, {400, 40});
    // Upright the left and right columns get 280 each: the left ends at 304 and the right begins
    // at 632 − 24 − 280 = 328. At the wide sizes of 400 and 300 they would overlap.
    Upright(title, Anchor::TopLeft, {24, 20}, {280, 40});
    collected = ui.Label("Collected", b, "", 40, s.text, TextAnchor::MiddleLeft, true);
    Place(*collected, Anchor::TopLeft, {24, 70}, {400, 56});
    Upright(*collected, Anchor::TopLeft, {24, 70}, {280, 56});
    coins = ui.Label("Coins", b, "", 26, s.accent, TextAnchor::MiddleLeft);
    Place(*coins, Anchor::TopLeft, {24, 140}, {400, 40});
    Upright(*coins, Anchor::TopLeft, {24, 140}, {280, 40});
    Text& scoreCaption = ui.Label("ScoreCaption", b, "LEVEL SCORE", 18, s.mutedText, TextAnchor::MiddleRight, true);
    Place(scoreCaption, Anchor::TopRight, {24, 20}, {300, 26});
    Upright(scoreCaption, Anchor::TopRight, {24, 20}, {280, 26});
    score = ui.Label("Score", b, "", 56, s.accent, TextAnchor::MiddleRight, true);
    Place(*score, Anchor::TopRight, {24, 52}, {300, 70});
    Upright(*score, Anchor::TopRight, {24, 52}, {280, 70});
    Inactive(box.gameObject());
    return box.gameObject();
}

void BuildLevelComplete(Ui& ui, Transform& canvas, RaceUI& display) {
    const auto& s = Style();
    SceneObject& screen = ui.Screen("RaceCompletePanel", canvas);
    display.raceCompletePanel = screen;
    Transform& card = ui.Card(screen.transform(), {1000, 620});
    Upright(card.gameObject(), Anchor::Center, {0, 0}, {kUprightCardWidth, kUprightCardHeight});
    // Not made with Title, which centres the words across the whole card: here the right of the
    // header holds the purse and the replay button. Upright the title ends at 472 and the replay
    // button starts at 696 − 32 − 176 = 488.
    Text& title = ui.Label("Title", card, "RACE COMPLETE", s.titleFontSize, s.text, TextAnchor::MiddleLeft, true);
    Place(title, Anchor::TopLeft, {32, 20}, {560, 56});
    Upright(title, Anchor::TopLeft, {32, 20}, {440, 56});
    Text& stage = ui.Label("Stage", card, "", 22, s.mutedText, TextAnchor::MiddleLeft);
    Place(stage, Anchor::TopLeft, {34, 74}, {300, 28});
    display.Currentlvltxt = stage;
    BuildReward(ui, card, display);
    BuildResultsTable(ui, card, display);
    BuildDriftResults(ui, card, display);
    display.checkPointResultPanel =
        BuildMissionResult(ui, card, "CheckpointResults", "CHECKPOINTS", display.targetCheckPointCollected,
                           display.checkPointsTotalCoinsTxt, display.levelScoreCheckPoint);
    display.flagCollectResultPanel =
        BuildMissionResult(ui, card, "FlagResults", "FLAGS", display.targetFlagPointCollected,
                           display.flagTotalCoinsTxt, display.levelScoreFlagTxt);
    // A row of five; upright three over two, the next level bottom right under the thumb.
    const auto button = [&](const char* name, const char* label, const Color& c, const char* method, float x,
                            Vector2 upright, float uprightWidth) {
        // x is the left edge in the wide row. Starts 190 apart with buttons of 176 leave 14
        // between them, and the fifth ends at 792 + 176 = 968, 32 inside the card.
        engine::Button& b = ui.Button(name, card, label, c, display, method);
        b.GetComponent<RectTransform>()->Place(Anchor::BottomLeft, {x, 28}, {176, 66});
        Upright(b.gameObject(), Anchor::BottomLeft, upright, {uprightWidth, 66});
    };
    // (632 − 32) / 3 = 200 and (632 − 16) / 2 = 308. The three upper buttons start at 32, 248 and
    // 464 and the two lower at 32 and 356; both rows end at 664, level with the table's right
    // edge.
    constexpr float kThird = (kUprightInner - 32.0f) / 3.0f, kHalf = (kUprightInner - 16.0f) / 2.0f;
    button("Restart", "RESTART", s.button, "Restart", 32, {32, 110}, kThird);
    button("Menu", "MENU", s.buttonSecondary, "Exit", 222, {48 + kThird, 110}, kThird);
    // Mind the names: GARAGE calls NextLevel, while the button named NextLevel calls
    // PlayNextLevel.
    button("Garage", "GARAGE", s.buttonSecondary, "NextLevel", 412, {64 + 2 * kThird, 110}, kThird);
    button("MoreGames", "MORE GAMES", s.buttonSecondary, "MoreGames", 602, {32, 28}, kHalf);
    button("NextLevel", "NEXT \u25B6", s.good, "PlayNextLevel", 792, {48 + kHalf, 28}, kHalf);
    // Watching the race again, offered while there is a recording to watch.
    if (Trelvik::ReplayPanel* controls = canvas.gameObject().GetComponent<Trelvik::ReplayPanel>()) {
        engine::Button& replay = ui.Button("Replay", card, "\u25B6 REPLAY", s.buttonSecondary, *controls, "ViewReplay");
        // Has no upright placement, since it fits the corner in both layouts. It covers 20 to 84
        // down, which is why the upright purse starts at 90.
        replay.GetComponent<RectTransform>()->Place(Anchor::TopRight, {32, 20}, {176, 64});
        controls->viewReplayButtons.emplace_back(replay.gameObject());
    }
    Inactive(screen);
}

void BuildReplayBar(Ui& ui, Transform& canvas, RaceUI& display) {
    const auto& s = Style();
    Image& bar = ui.Panel("ReplayPanel", canvas, s.panel, 14);
    bar.rectTransform()->Place(Anchor::Bottom, {0, 24}, {1180, 140});
    // Upright the controls take two rows.
    Upright(bar, Anchor::Bottom, {0, 24}, {kUprightCardWidth, 250});
    Transform& b = bar.transform();
    // Added to the canvas and not to the bar, so hiding the bar does not switch the controls off
    // and later builders can find them through the canvas.
    Trelvik::ReplayPanel& controls = canvas.gameObject().AddComponent<Trelvik::ReplayPanel>();
    Image& dot = ui.Picture("Rec", b, Sprite::Circle(), s.bad);
    dot.rectTransform()->Place(Anchor::TopLeft, {20, 27}, {18, 18});
    ui.Label("Title", b, "REPLAY", 26, s.text, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {46, 16}, {130, 40});
    Text& speed = ui.Label("Speed", b, "1\u00D7", 26, s.accent, TextAnchor::MiddleLeft, true);
    Place(speed, Anchor::TopLeft, {170, 16}, {120, 40});
    controls.speedLabel = speed;
    // Speeds, pause and a sample back or forward, restart and exit, left to right.
    struct Control {
        const char* name;
        const char* label;
        const char* method;
        float width;
    };
    // Upright the second row starts at the step buttons.
    const Control row[] = {{"RewindFast", "-4\u00D7", "RewindFast", 80},
                           {"Rewind", "-2\u00D7", "Rewind", 80},
                           {"Normal", "1\u00D7", "NormalSpeed", 80},
                           {"Fast", "2\u00D7", "Fast", 80},
                           {"Faster", "4\u00D7", "Faster", 80},
                           {"Pause", "II", "PauseReplay", 80},
                           {"StepBack", "<", "StepBack", 72},
                           {"StepForward", ">", "StepForward", 72},
                           {"Restart", "RESTART", "RestartReplay", 140},
                           {"Exit", "EXIT", "ExitReplay", 100}};
    // Left edge of the next button in the wide row, past the title and the speed label. The ten
    // widths add up to 864, so the row runs from 290 to 1154 inside the bar's 1180.
    float x = 290;
    // The same kind of running position for the upright layout, with a row of its own to track.
    // The first six buttons take 20 to 500 at 60 down.
    Vector2 upright(20, 60);
    for (const Control& c : row) {
        // Wrapped in string_view to compare the characters; comparing two const char pointers
        // would compare addresses.
        const Color& color = std::string_view(c.name) == "Exit" ? s.buttonSecondary : s.button;
        engine::Button& button = ui.Button(c.name, b, c.label, color, controls, c.method);
        // The drawn button is 8 narrower than its step, which makes the gap to the next one.
        button.GetComponent<RectTransform>()->Place(Anchor::TopLeft, {x, 10}, {c.width - 8, 64});
        // Starts the second upright row before this button is placed. In one row the buttons would
        // reach 20 + 864 = 884, past the 696-unit bar. The break hangs on the name StepBack, so
        // renaming or moving that entry moves the break.
        if (std::string_view(c.name) == "StepBack") upright = {20, 132};
        Upright(button.gameObject(), Anchor::TopLeft, upright);
        x += c.width;
        upright.x += c.width;
    }
    Image& track = ui.Panel("Track", b, s.track, 8);
    track.rectTransform()->Place(Anchor::Bottom, {0, 22}, {1130, 26});
    // Upright the second button row ends at 132 + 64 = 196 and the track begins at 250 − 22 − 26 =
    // 202, so the rows and the bar's height have to be changed together.
    Upright(track, Anchor::Bottom, {0, 22}, {kUprightCardWidth - 40.0f, 26});
    // The bar takes presses and drags: the replay jumps to where the finger is.
    track.raycastTarget = true;
    track.gameObject().AddComponent<Trelvik::ReplaySeekBar>();
    // A child of the track that ignores touches, so a press on the filled part still lands on the
    // track and its seek bar.
    Image& progress = ui.Panel("Progress", track.transform(), s.accent, 8);
    progress.rectTransform()->Stretch();
    progress.type = Image::Type::Filled;
    progress.fillAmount = 0.0f;
    display.replayPanel = bar.gameObject();
    display.progressBar = progress;
    Inactive(bar.gameObject());
}

void BuildHelpPopup(Ui& ui, Transform& canvas, RaceUI& display) {
    const auto& s = Style();
    SceneObject& screen = ui.Screen("HelpPopups", canvas);
    display.HelpPopups = screen;
    Transform& card = ui.Card(screen.transform(), {620, 360});
    ui.Title(card, "HOW TO DRIVE", s.text);
    Text& help = ui.Label("Text", card,
                          "Arrow keys or W A S D to drive.\nSpace is the handbrake, Esc pauses.\n"
                          "Finish first or second to open the next level.",
                          24, s.mutedText, TextAnchor::MiddleCenter);
    // Undoes the overflow set by Label, so a line longer than 560 units wraps inside the card in
    // addition to the breaks written in the text.
    help.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    help.lineSpacing = 1.2f;
    Place(help, Anchor::Top, {0, 104}, {560, 130});
    engine::Button& go =
        ui.Button("Continue", card, "CONTINUE \u25B6", s.good, display, "HelpPopup_ContinueBtnClicked");
    go.GetComponent<RectTransform>()->Place(Anchor::Bottom, {0, 28}, {260, 64});
    Inactive(screen);
}

void BuildFade(Ui& ui, Transform& canvas, RaceUI& display) {
    // Starts fully transparent and takes no touches. It covers the whole screen as the topmost
    // part, so with raycasts on it would swallow the taps meant for the buttons below even while
    // invisible.
    Image& fade = ui.Panel("ScreenFade", canvas, Color(0.0f, 0.0f, 0.0f, 0.0f), 0);
    fade.rectTransform()->Stretch();
    display.screenFade = fade;
}

}  // namespace

// Adds the display to the canvas first, because the builders write their references into it. The
// returned reference belongs to the canvas object in the scene, so it must not be kept beyond that
// object's life.
Trelvik::RaceUI& RaceDisplayBuilder::Build(engine::Scene& scene) {
    Ui ui;
    SceneObject& canvas = UiFactory::CreateCanvas(scene, kCanvasName).gameObject();
    // A phone held upright gets a 720-unit-wide canvas: the parts too wide for it take their upright places.
    canvas.AddComponent<Trelvik::ScreenFit>().upright = true;
    RaceUI& display = canvas.AddComponent<RaceUI>();
    display.menuScene = kMenuScene;
    display.moreGamesUrl = GameSettings::Shipped().storeUrl;

    Transform& c = canvas.transform();
    // Sibling order is draw order: the race first, the screens over it, the fade over everything.
    BuildRacePanel(ui, c, display);
    // Has to come before the fail and completion screens: they look for the ReplayPanel added here
    // and leave out their replay buttons, without an error, if it is not there yet.
    BuildReplayBar(ui, c, display);
    BuildStartingGrid(ui, c, display);
    BuildPause(ui, c, display);
    BuildFail(ui, c, display);
    BuildLevelComplete(ui, c, display);
    BuildHelpPopup(ui, c, display);
    BuildFade(ui, c, display);
    // The keys and the pad work the buttons of the screens; while racing they are the player's to drive with.
    engine::UiNavigator& keys = canvas.AddComponent<engine::UiNavigator>();
    // The race panel is missing from the list below on purpose of this setting: with no modal up,
    // keys and pad are left to driving.
    keys.modalsOnly = true;
    // Filled in after the builders have run, as these fields are set by them. A new screen with
    // buttons must be added here to be worked by keys or pad.
    keys.modals = {display.startingGridPanel, display.pausePanel, display.failRacePanel,
                   display.raceCompletePanel, display.HelpPopups, display.replayPanel};
    return display;
}

}  // namespace content
