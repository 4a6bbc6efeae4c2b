/*
 * Builds the whole menu scene in code: a showroom with the vehicles, two cameras, and a canvas
 * with the menu's pages and dialogs. The parts meet in one MenuManager: each build function stores
 * references to its widgets in the manager's fields, and buttons call the manager's methods by
 * name. Build runs the steps in an order that matters. Tracks and vehicles must be in the manager
 * before the canvas makes buttons and stat displays from them, and the cameras must exist before
 * the canvas, because the cards that stop the garage camera keep a reference to it. Many widgets
 * get two placements, one for a wide screen and one through Tall for an upright one.
 */
#include "content/MenuScene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/BodyPaints.h"
#include "content/ControlsPanelBuilder.h"
#include "content/GameSettings.h"
#include "content/MenuLevels.h"
#include "content/SceneAudio.h"
#include "content/SettingsPanelBuilder.h"
#include "content/StopOnBadData.h"
#include "content/VehicleDesign.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/KeepHorizontalView.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyPresets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/TallScreenPlacement.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiStyle.h"
#include "game/menu/ColorSwatch.h"
#include "game/menu/LoadingPage.h"
#include "game/menu/MenuCamera.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/OrbitAroundCamera.h"
#include "game/presentation/ScreenFit.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Button;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Sprite;
using engine::Text;
using engine::TextAnchor;
using engine::Transform;
using engine::UiFactory;
using engine::Vector2;
using engine::Vector3;
using Trelvik::MenuManager;

const engine::UiStyle& Style() {
    return engine::UiStyle::Default();
}

const Color kDim(0.0f, 0.0f, 0.0f, 0.6f);
// Partly see-through, so the showroom still shows behind the cards.
const Color kCard = Color::FromHex(0x11151D, 0.82f);
const Color kBarTrack = Color::FromHex(0x2A303C);
const Color kCoin = Color::FromHex(0xFFB020);
const Color kCoinInner = Color::FromHex(0xC77D00);

// The narrowest screen shape on which the showroom cameras show as much from side to side as on a wide one.
constexpr float kShowroomAspect = 1.1f;

// The menu's fades: a quarter of a second to black and back.
constexpr float kMenuFadeSpeed = 4.0f;

// BuildLoading copies the whole array by its begin and end, so a line can be added or removed here
// without changing a count.
const char* const kHints[] = {
    "Finish first or second in your furthest level to open the next one.",
    "Places one to three pay a share of the level's reward.",
    "Hold the handbrake (Space) through tight corners to swing the tail round.",
    "Nitro refills slowly: save it for the straights.",
    "Drive in another car's slipstream to gain speed.",
    "Locked levels can be bought in the level pages.",
    "Paint your car in the garage: some colours are free.",
};

// ---- widgets ----

// Where a rectangle goes on a screen held upright: the canvas is 720 units wide there (the reference turned
// upright) and much taller, so the menu stacks its parts.
void Tall(SceneObject& object, Anchor anchor, Vector2 at, float scale, Vector2 size = {0, 0}) {
    // TallScreenPlacement::Add takes the size before the scale, the other way round from this
    // function.
    engine::TallScreenPlacement::Add(object, anchor, at, size, scale);
}

// Lets the call take a widget directly and hands the widget back. A SceneObject argument still
// goes to the plain overload above, since a non-template function wins when both match equally
// well.
template <class Widget>
Widget& Tall(Widget& widget, Anchor anchor, Vector2 at, float scale, Vector2 size = {0, 0}) {
    Tall(widget.gameObject(), anchor, at, scale, size);
    return widget;
}

// Buttons along the bottom on a tall screen: a little larger, at these distances from the left or right edge and
// the bottom (a second row stands kTallSecondRow up).
constexpr float kTallButtons = 1.1f;
// Added to the usual 24 units, a button of the second row stands 136 units up.
constexpr float kTallSecondRow = 112.0f;
// The name is that of the button's object in the panel, exactly as it was given to MenuButton.
struct TallButton {
    const char* name;
    Anchor anchor;
    float x;
    float y = 24.0f;
};

// Looks each button up by name and passes over a name it does not find. Renaming a button without
// changing its entry therefore leaves it with its wide-screen placement, with no error.
void TallButtons(Transform& panel, std::initializer_list<TallButton> buttons) {
    for (const TallButton& b : buttons)
        if (Transform* t = panel.Find(b.name)) Tall(t->gameObject(), b.anchor, {b.x, b.y}, kTallButtons);
}

// ---- the other widgets ----

Text& Label(Transform& parent, std::string name, std::string_view text, float size, const Color& color,
            TextAnchor align, bool bold = false) {
    // Text runs on in one line unless the caller turns wrapping back on, as the loading hint and
    // the prompt message do. Labels take no presses, so one lying on a button does not block it.
    Text& t = UiFactory::CreateText(std::move(name), parent, text, size, color, align, bold);
    t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
    t.shadowColor = Color(0.0f, 0.0f, 0.0f, 0.45f);
    t.shadowOffset = Vector2(2.0f, -2.0f);
    t.raycastTarget = false;
    return t;
}

// Panels let presses through by default. The ones that must catch them switch raycastTarget back
// on: the modal's dimmed screen, the loading page and the cards passed to BlockOrbit.
Image& Panel(Transform& parent, std::string name, const Color& color, int radius) {
    Image& img = UiFactory::CreatePanel(std::move(name), parent, color, radius);
    img.raycastTarget = false;
    return img;
}

// A button bound to the menu manager's method by name.
Button& MenuButton(Transform& parent, std::string name, std::string_view label, const Color& color, MenuManager& menu,
                   const char* method, Anchor anchor, Vector2 at, Vector2 size) {
    Button& b = UiFactory::CreateButton(std::move(name), parent, label);
    if (engine::Graphic* bg = b.targetGraphic.get()) bg->color = color;
    // A null method leaves the button without a call. AdjusterRow uses this to bind a call with an
    // argument, and BuildPrompt to leave both of its buttons open.
    if (method) b.onClick.AddCall(menu, method);
    b.GetComponent<RectTransform>()->Place(anchor, at, size);
    return b;
}

// The root of one page. The menu manager keeps the returned object, so a whole page can be
// switched with a single SetActive.
SceneObject& FullScreen(Transform& parent, std::string name) {
    RectTransform& r = UiFactory::CreateRect(std::move(name), parent);
    r.Stretch();
    return r.gameObject();
}

// A dimmed screen that takes every tap, with a card in the middle.
Transform& Modal(Transform& parent, std::string name, Vector2 cardSize, engine::Ref<SceneObject>& out) {
    Image& dim = Panel(parent, std::move(name), kDim, 0);
    dim.rectTransform()->Stretch();
    // Panel switched this off; turned on again, the dimmed screen keeps presses from the page
    // behind the dialog.
    dim.raycastTarget = true;
    // The caller's reference points at the dimmed screen and not at the card. Switching it off
    // hides the card too, which is its child, while the returned transform is the card, for the
    // dialog's contents.
    out = dim.gameObject();
    Image& card = Panel(dim.transform(), "Card", Style().panel, 18);
    card.rectTransform()->Place(Anchor::Center, {0, 0}, cardSize);
    Tall(card, Anchor::Center, {0, 0}, 1.0f);
    return card.transform();
}

void Coin(Transform& parent, Anchor anchor, Vector2 at, float size) {
    Image& coin = UiFactory::CreateImage("Coin", parent, Sprite::Circle(), kCoin);
    coin.raycastTarget = false;
    coin.rectTransform()->Place(anchor, at, {size, size});
    Image& inner = UiFactory::CreateImage("Inner", coin.transform(), Sprite::Ring(0.25f), kCoinInner);
    inner.raycastTarget = false;
    // The ring is inset by 18 percent on each side: in a coin of 32 units that is 5.76, leaving a
    // ring 20.48 across.
    inner.rectTransform()->Stretch(size * 0.18f, size * 0.18f, size * 0.18f, size * 0.18f);
}

Image& Padlock(Transform& parent, std::string name, Anchor anchor, Vector2 at, float size) {
    Image& lock = UiFactory::CreateImage(std::move(name), parent, Sprite::Padlock(), Style().accent);
    lock.raycastTarget = false;
    lock.rectTransform()->Place(anchor, at, {size, size});
    return lock;
}

// ---- showroom -----------------------------------------------------------------------------------------------

void Show(SceneObject& o, std::shared_ptr<engine::Mesh> mesh, const Color& color) {
    // Each call creates its own material, so changing one object's colour later leaves the others
    // alone.
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    auto mat = engine::Material::Create("Standard", color);
    mat->flatShading = true;
    o.AddComponent<engine::MeshRenderer>(std::move(mat));
}

// Returns the empty "Vehicles" object on top of the platform, under which BuildVehicles places the
// models.
SceneObject& BuildShowroom(engine::Scene& scene) {
    engine::Light& sun = scene.CreateObject("Sun").AddComponent<engine::Light>();
    engine::SkyPresets::Apply(engine::SkyKind::Dusk, &sun);
    // The render settings are global and not part of the scene, so the sun and fog values stay as
    // set here until something sets them again.
    engine::RenderSettings::sun = &sun;
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogStartDistance = 30.0f;
    engine::RenderSettings::fogEndDistance = 120.0f;

    SceneObject& room = scene.CreateObject("Showroom");
    Show(scene.CreateObject("Floor", &room.transform()), engine::MeshBuilder::Plane(200, 200, 1, 1),
         Color::FromHex(0x2B3140));
    SceneObject& platform = scene.CreateObject("Platform", &room.transform());
    // Raised by half its height of 0.24, the platform stands on the floor and its top lies at
    // 0.24.
    platform.transform().SetLocalPosition({0, 0.12f, 0});
    Show(platform, engine::MeshBuilder::Cylinder(3.6f, 0.24f, 48), Color::FromHex(0x596273));
    // Half as high as the platform and 0.3 wider in radius, so it shows as a low ledge round the
    // foot.
    SceneObject& rim = scene.CreateObject("PlatformRim", &room.transform());
    rim.transform().SetLocalPosition({0, 0.06f, 0});
    Show(rim, engine::MeshBuilder::Cylinder(3.9f, 0.12f, 48), Color::FromHex(0xFFB020));
    // A ring of pillars round the floor, so the turning camera has something going past.
    for (int i = 0; i < 10; ++i) {
        SceneObject& pillar = scene.CreateObject("Pillar", &room.transform());
        // Ten pillars at steps of 36 degrees close the circle. Each starts 14 units out on the z
        // axis and is turned round the centre, so pillar 5 stands at z = -14. Being 5 high, they
        // are lifted by 2.5 to stand on the floor.
        const engine::Quaternion turn = engine::Quat::Euler(0, 36.0f * i, 0);
        pillar.transform().SetLocalPosition(turn * Vector3(0, 2.5f, 14.0f));
        Show(pillar, engine::MeshBuilder::Box({0.8f, 5.0f, 0.8f}), Color::FromHex(0x3E4657));
    }
    SceneObject& stage = scene.CreateObject("Vehicles", &room.transform());
    // The height of the platform's top. It has to follow if the platform's height changes, or the
    // vehicles sink in or float.
    stage.transform().SetLocalPosition({0, 0.24f, 0});
    return stage;
}

// Makes the main menu's orbiting camera and the garage camera, and gives the manager both. The
// stage must already be at its final height, since the garage camera's target is worked out from
// it.
void BuildCameras(engine::Scene& scene, MenuManager& menu, Transform& stage) {
    SceneObject& centre = scene.CreateObject("CameraTarget");
    centre.transform().SetPosition({0, 0.9f, 0});
    SceneObject& main = scene.CreateObject("MainMenuCamera");
    main.AddComponent<engine::Camera>();
    // On a screen held upright the cameras widen their view, not quite to the whole width of the wide picture:
    // the vehicle stays large.
    engine::KeepHorizontalView& mainView = main.AddComponent<engine::KeepHorizontalView>();
    mainView.fieldOfView = 50.0f;
    mainView.referenceAspect = kShowroomAspect;
    Trelvik::OrbitAroundCamera& orbit = main.AddComponent<Trelvik::OrbitAroundCamera>();
    // The orbit turns round a point 0.9 above the middle of the floor, about the height of a
    // vehicle on the platform, and not round the floor itself.
    orbit.target = centre.transform();
    orbit.distance = 8.5f;
    orbit.height = 1.8f;
    orbit.rotateSpeed = 6.0f;
    orbit.x = 210.0f;
    // The position comes before LookAt, because the direction is worked out from where the camera
    // stands.
    main.transform().SetPosition({-4.0f, 2.5f, 7.0f});
    main.transform().LookAt(centre.transform().position());
    menu.MainMenuCamera = main;

    SceneObject& garage = scene.CreateObject("SecondCamera");
    garage.AddComponent<engine::Camera>();
    engine::KeepHorizontalView& garageView = garage.AddComponent<engine::KeepHorizontalView>();
    garageView.fieldOfView = 42.0f;
    garageView.referenceAspect = kShowroomAspect;
    // The garage camera orbits the turntable: the secondary button (one finger on a touch screen) swings it
    // round, the wheel brings it nearer.
    SceneObject& turntable = scene.CreateObject("TurntableCentre");
    // A point 0.6 above the stage, so 0.84 above the floor, which puts the vehicle's body and not
    // its wheels in the middle of the view.
    turntable.transform().SetPosition(stage.position() + Vector3(0, 0.6f, 0));
    Trelvik::MenuCamera& orbitCamera = garage.AddComponent<Trelvik::MenuCamera>();
    orbitCamera.target = turntable.transform();
    orbitCamera.distance = 7.5f;
    orbitCamera.distanceMin = 4.5f;
    // The largest distance stays below 14, the radius of the ring of pillars, so zooming out does
    // not take the camera through them.
    orbitCamera.distanceMax = 12.0f;
    orbitCamera.x = -4.0f;
    orbitCamera.y = 18.0f;
    garage.transform().SetPosition({0.0f, 2.9f, -6.5f});
    garage.transform().LookAt(turntable.transform().position());
    // Starts switched off, so that the main menu's camera alone gives the first picture.
    garage.SetActive(false);
    menu.SecondCamera = garage;
    // BlockOrbit copies this reference while the canvas is built. Set any later, the copies would
    // be empty and the cards would not stop the orbit.
    menu.menuCamera = orbitCamera;
}

// Adds one model and one MenuVehicle for each player design, in table order. menuVehicles and
// DummyVehicleNames grow together, so the same index means the same vehicle in both.
void BuildVehicles(MenuManager& menu, Transform& stage, const VehicleTable& table) {
    for (size_t i = 0; i < table.players.size(); ++i) {
        const VehicleDesign& d = table.players[i];
        VehicleTemplateBuilder::Model model = VehicleTemplateBuilder::BuildModel(d, stage);
        // Three-quarters towards the garage camera, which looks from behind the turntable.
        model.root.transform().SetLocalRotation(engine::Quat::Euler(0, 205.0f, 0));
        // What a press on the vehicle meets: the turntable lets the player grab it and spin it.
        const BodyDesign& body = d.body;
        // The box runs from the vehicle's lowest point to its roof. With a clearance of 0.3, a
        // body of 0.7 and a cabin of 0.5 it is 1.5 high, and its centre lies at 0.75.
        const float height = body.groundClearance + body.height + body.cabinHeight;
        engine::BoxCollider& grip = model.root.AddComponent<engine::BoxCollider>();
        grip.SetSize({body.width, height, body.length});
        grip.SetCenter({0.0f, height * 0.5f, 0.0f});
        // All models stand on the same spot, so each starts hidden; otherwise they would show
        // inside one another.
        model.root.SetActive(false);
        Trelvik::MenuVehicle v;
        v.name = d.name;
        v.resourceName = d.resourceName;
        v.vehicle = model.root.transform();
        v.price = d.garage.price;
        v.unlocked = d.garage.owned;
        v.vehicleBody = model.paint;
        v.VehicleRims = model.rims;
        // Kept apart from the material's colour, which is set below to the chosen paint, so the
        // vehicle's own colour is not lost after a repaint.
        v.factoryPaint = d.paint;
        v.speed = d.garage.speed;
        v.acceleration = d.garage.acceleration;
        v.handling = d.garage.handling;
        v.braking = d.garage.braking;
        // The paint chosen in the garage before.
        model.paint->color = ChosenPaint(d.resourceName, d.paint);
        // Moving v leaves its strings in an unspecified state, which is why the next line takes
        // the name from the design.
        menu.menuVehicles.push_back(std::move(v));
        menu.DummyVehicleNames.push_back(d.name);
    }
}

// ---- canvas -------------------------------------------------------------------------------------------------

void BuildTopBar(Transform& canvas, MenuManager& menu) {
    // Builds the page title and the purse as direct children of the canvas and not of a page, so
    // they do not disappear when a page is switched off. Both texts start empty and are reached
    // through the manager's references.
    const auto& s = Style();
    Text& title = Label(canvas, "ScreenTitle", "", 40, s.text, TextAnchor::MiddleCenter, true);
    title.rectTransform()->Place(Anchor::Top, {0, 18}, {640, 56});
    Tall(title, Anchor::Top, {0, 130}, 1.0f);
    menu.menuState = title;
    Image& purse = Panel(canvas, "Purse", kCard, 14);
    purse.rectTransform()->Place(Anchor::TopRight, {24, 20}, {270, 56});
    // Upright, the purse reaches the middle of the top edge: it sits below the banner strip there.
    Tall(purse, Anchor::TopRight, {24, 64}, 1.0f);
    Coin(purse.transform(), Anchor::Left, {14, 0}, 32);
    Text& money = Label(purse.transform(), "Currency", "", 30, s.accent, TextAnchor::MiddleRight, true);
    // The left inset of 56 clears the coin, which ends at 14 + 32 = 46.
    money.rectTransform()->Stretch(56, 0, 16, 0);
    menu.playerCurrency = money;
}

void BuildMainPanel(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    SceneObject& panel = FullScreen(canvas, "MainPanel");
    Transform& p = panel.transform();
    Text& title = Label(p, "Title", "BRONTAL RACE", 76, s.text, TextAnchor::MiddleLeft, true);
    title.rectTransform()->Place(Anchor::TopLeft, {60, 60}, {700, 96});
    Tall(title, Anchor::Top, {0, 180}, 1.0f, {600, 96});
    title.shadowOffset = Vector2(4, -4);
    Text& tagline = Label(p, "Tagline", "Race. Win. Build your garage.", 26, s.accent, TextAnchor::MiddleLeft);
    tagline.rectTransform()->Place(Anchor::TopLeft, {66, 150}, {600, 40});
    Tall(tagline, Anchor::Top, {0, 280}, 1.0f);
    // One row of the main menu. The method is the name of a MenuManager operation, bound as text,
    // so it has to match that operation's name exactly.
    struct Entry {
        const char* name;
        const char* label;
        Color color;
        const char* method;
    };
    const Entry entries[] = {{"Play", "PLAY \u25B6", s.good, "TrackSelect"},
                             {"Garage", "GARAGE", s.button, "VehicleSelect"},
                             {"Settings", "SETTINGS", s.buttonSecondary, "Settings"},
                             {"MoreGames", "MORE GAMES", s.buttonSecondary, "MoreGames"},
                             {"Quit", "QUIT", s.buttonSecondary, "AskQuit"}};
    for (size_t i = 0; i < std::size(entries); ++i) {
        const Entry& e = entries[i];
        // On a wide screen the buttons run down from 240 in steps of 82, which leaves 16 units
        // between buttons 66 high. The fifth starts at 568 and ends at 634.
        Button& b =
            MenuButton(p, e.name, e.label, e.color, menu, e.method, Anchor::TopLeft, {60, 240 + 82.0f * i}, {340, 66});
        // An upright screen measures from the bottom edge, so the index is turned round to keep
        // Play on top: Play stands at 70 + 400 = 470 and Quit at 70. The subtraction is done on
        // unsigned values but cannot wrap, because i stays below the number of entries.
        Tall(b, Anchor::Bottom, {0, 70 + 100.0f * static_cast<float>(std::size(entries) - 1 - i)}, 1.2f);
    }
    menu.mainPanel = panel;
}

// While the pointer is over this card the garage camera does not orbit.
void BlockOrbit(Image& card, MenuManager& menu) {
    // Panel switched this off, and without it the card would get no pointer events at all.
    card.raycastTarget = true;
    engine::EventTrigger& trigger = card.gameObject().AddComponent<engine::EventTrigger>();
    // The listeners hold their own copy of the reference and not the menu itself. It is checked at
    // each event, so one that arrives after the camera has gone does nothing.
    const engine::Ref<Trelvik::MenuCamera> camera = menu.menuCamera;
    // Registers both listeners in one loop. Entering the card passes false to the camera and
    // leaving it passes true, the opposite of what the method's name suggests.
    for (const bool over : {true, false})
        trigger.AddListener(over ? engine::EventTriggerType::PointerEnter : engine::EventTriggerType::PointerExit,
                            [camera, over](engine::PointerEventData&) {
                                if (Trelvik::MenuCamera* c = camera.get()) c->MouseOverRectTransform(!over);
                            });
}

// The order is shared by three places: the names here, the fill references in StatBars and the
// values in StatsDisplay. A stat that moves in one has to move in all, or a bar will stand beside
// the wrong number.
const char* const kStatNames[] = {"SPEED", "ACCELERATION", "HANDLING", "BRAKING"};

// Rows start at 4, 38, 72 and 106. The bars and the numbers both take their height from here, so
// they stay in line.
float StatRowTop(int row) {
    return 4.0f + 34.0f * static_cast<float>(row);
}

// The four stat bars, shared by every vehicle: the menu eases them towards the values of the one on show.
void StatBars(Transform& card, MenuManager& menu) {
    const auto& s = Style();
    RectTransform& holder = UiFactory::CreateRect("Bars", card);
    // StatsDisplay uses the same insets for its holder. If they differ, the numbers no longer
    // stand beside their bars.
    holder.Stretch(18, 8, 18, 46);
    // Pointers to the manager's own reference fields, so that the loop can assign each bar to its
    // field. The order follows kStatNames.
    engine::Ref<Image>* fills[] = {&menu.speed, &menu.accel, &menu.handling, &menu.braking};
    for (int i = 0; i < 4; ++i) {
        const float y = StatRowTop(i);
        Label(holder.transform(), kStatNames[i], kStatNames[i], 17, s.mutedText, TextAnchor::MiddleLeft, true)
            .rectTransform()
            ->Place(Anchor::TopLeft, {0, y}, {150, 28});
        // The bar is 12 high in a row of 28, so an offset of 8 centres it on its label.
        Image& track = Panel(holder.transform(), std::string(kStatNames[i]) + "Bar", kBarTrack, 6);
        track.rectTransform()->Place(Anchor::TopLeft, {150, y + 8}, {112, 12});
        Image& fill = Panel(track.transform(), "Fill", s.accent, 6);
        fill.rectTransform()->Stretch();
        // As a filled image it keeps its full rectangle and draws the part given by fillAmount,
        // from 0 to 1. It starts empty, and no vehicle's value is written here.
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;
        fill.fillAmount = 0.0f;
        *fills[i] = fill;
    }
}

// One vehicle's stat values as numbers out of 100, beside the bars.
SceneObject& StatsDisplay(Transform& card, const Trelvik::MenuVehicle& v) {
    const auto& s = Style();
    RectTransform& holder = UiFactory::CreateRect(v.name + "Stats", card);
    holder.Stretch(18, 8, 18, 46);
    const float values[] = {v.speed, v.acceleration, v.handling, v.braking};
    for (int i = 0; i < 4; ++i) {
        // Limited to the range 0 to 1 and then rounded: 0.756 shows as 76, where plain truncation
        // would give 75, and 1.3 shows as 100.
        const int shown = static_cast<int>(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 100.0f));
        Label(holder.transform(), kStatNames[i], std::to_string(shown), 17, s.text, TextAnchor::MiddleRight, true)
            .rectTransform()
            ->Place(Anchor::TopRight, {0, StatRowTop(i)}, {40, 28});
    }
    // The displays of all vehicles lie on the same place in the card, so each starts hidden and
    // waits to be switched on with its vehicle.
    holder.gameObject().SetActive(false);
    return holder.gameObject();
}

// Builds what more than one page uses: the stat card, the price tag and the two arrows. They hang
// on the canvas, so they are switched through their own references and not with a page. The
// vehicles must already be in the manager, because each gets a stats display here.
void BuildSharedGarageParts(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    // The stat bars, bottom-left, in the garage and the customise screen.
    Image& stats = Panel(canvas, "VehicleStats", kCard, 14);
    stats.rectTransform()->Place(Anchor::BottomLeft, {24, 104}, {340, 186});
    // Upright, the card stands above two rows of buttons: 2 * 112 + 10 = 234 units up. At 186 high
    // it ends at 420, and the price tag below is set at 430 to clear it.
    Tall(stats, Anchor::Bottom, {0, 2 * kTallSecondRow + 10}, 1.0f);
    Label(stats.transform(), "Caption", "PERFORMANCE", 18, s.text, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {18, 10}, {300, 30});
    StatBars(stats.transform(), menu);
    BlockOrbit(stats, menu);
    // One display per vehicle, in the same order, which the loop below relies on when it pairs
    // them by index.
    for (const Trelvik::MenuVehicle& v : menu.menuVehicles) {
        SceneObject& display = StatsDisplay(stats.transform(), v);
        menu.vehiclesStats.push_back(display);
    }
    for (size_t i = 0; i < menu.menuVehicles.size(); ++i) menu.menuVehicles[i].stats = menu.vehiclesStats[i];
    menu.vehicleStats = stats.gameObject();

    // The price tag with its padlock, over the bottom buttons: a vehicle's or a level's price, or the cart.
    RectTransform& tag = UiFactory::CreateRect("PriceTag", canvas);
    // The buttons along the bottom end at 24 + 66 = 90, so the tag clears them by 14 units.
    tag.Place(Anchor::Bottom, {0, 104}, {360, 64});
    Tall(tag, Anchor::Bottom, {0, 2 * kTallSecondRow + 206}, 1.0f);
    menu.locked = Padlock(tag.transform(), "Padlock", Anchor::Left, {20, 0}, 40);
    Text& price = Label(tag.transform(), "Price", "", 36, s.accent, TextAnchor::MiddleLeft, true);
    // The left inset of 78 keeps the price clear of the padlock, which ends at 20 + 40 = 60.
    price.rectTransform()->Stretch(78, 0, 0, 0);
    menu.itemPrice = price;

    // The arrows are created after the pages, so they lie over them. The level cards and the
    // colour card start 134 units from the edge, which leaves room for an arrow ending at 30 + 84
    // = 114.
    Button& prev = MenuButton(canvas, "PreviousArrow", "\u25C0", s.buttonSecondary, menu, "PreviousArrow", Anchor::Left,
                              {30, 0}, {84, 120});
    Button& next = MenuButton(canvas, "NextArrow", "\u25B6", s.buttonSecondary, menu, "NextArrow", Anchor::Right,
                              {30, 0}, {84, 120});
    Tall(prev, Anchor::Left, {12, 0}, 1.0f);
    Tall(next, Anchor::Right, {12, 0}, 1.0f);
    menu.prevArrow = prev;
    menu.nextArrow = next;
}

void BuildVehicleSelect(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    SceneObject& panel = FullScreen(canvas, "VehicleSelectPanel");
    Transform& p = panel.transform();
    Image& plate = Panel(p, "NamePlate", kCard, 14);
    plate.rectTransform()->Place(Anchor::Top, {0, 84}, {460, 92});
    Tall(plate, Anchor::Top, {0, 200}, 1.0f);
    Text& name = Label(plate.transform(), "VehicleName", "", 44, s.text, TextAnchor::MiddleCenter, true);
    name.rectTransform()->Place(Anchor::Top, {0, 4}, {440, 56});
    Text& resource = Label(plate.transform(), "ResourceName", "", 18, s.mutedText, TextAnchor::MiddleCenter);
    resource.rectTransform()->Place(Anchor::Top, {0, 58}, {440, 26});
    BlockOrbit(plate, menu);
    // The large line goes to DummyVehicleNameText, and vehicleName is the small line beneath it.
    // Mixing the two up would show the resource name as the heading.
    menu.DummyVehicleNameText = name;
    menu.vehicleName = resource;

    MenuButton(p, "Back", "\u25C0 BACK", s.buttonSecondary, menu, "Back", Anchor::BottomLeft, {24, 24}, {180, 66});
    // Buy and Select have the same place, on wide and on upright screens, so just one of them may
    // be visible at a time. The manager gets a reference to each.
    menu.buyVehicleButton =
        MenuButton(p, "BuyVehicle", "BUY", s.accent, menu, "Buy", Anchor::BottomRight, {476, 24}, {180, 66});
    menu.selectVehicleButton = MenuButton(p, "SelectVehicle", "SELECT", s.good, menu, "ChooseVehicle",
                                          Anchor::BottomRight, {476, 24}, {180, 66});
    // Seen from the right edge, the row is Race from 24 to 224, Customize from 240 to 460 and Buy
    // or Select from 476, with gaps of 16. A change of one width moves its neighbours.
    menu.customizeButton = MenuButton(p, "CustomizeVehicle", "CUSTOMIZE", s.button, menu, "Customize",
                                      Anchor::BottomRight, {240, 24}, {220, 66});
    MenuButton(p, "ToLevels", "RACE \u25B6", s.good, menu, "TrackSelect", Anchor::BottomRight, {24, 24}, {200, 66});
    TallButtons(p, {{"Back", Anchor::BottomLeft, 20},
                    {"BuyVehicle", Anchor::BottomLeft, 20, 24 + kTallSecondRow},
                    {"SelectVehicle", Anchor::BottomLeft, 20, 24 + kTallSecondRow},
                    {"CustomizeVehicle", Anchor::BottomRight, 20, 24 + kTallSecondRow},
                    {"ToLevels", Anchor::BottomRight, 20}});
    menu.vehicleSelectPanel = panel;
}

// The level details' +/- step buttons: a finger's width on a phone.
constexpr float kAdjusterSize = 64.0f;

// Makes a caption on the left and an empty value text on the right, and stores the value through
// the reference parameter, which is a field of the manager. The two objects are named from the
// caption, so captions within a card should differ.
void DetailRow(Transform& card, const char* caption, engine::Ref<Text>& value, float y, float height = 30.0f) {
    const auto& s = Style();
    Label(card, std::string(caption) + "Caption", caption, 19, s.mutedText, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {24, y}, {160, height});
    Text& v = Label(card, caption, "", 24, s.text, TextAnchor::MiddleRight, true);
    v.rectTransform()->Place(Anchor::TopRight, {24, y}, {270, height});
    value = v;
}

// A detail row with a pair of step buttons round its value: the menu's adjuster `method`, called as
// "method(-1)" and "method(1)".
void AdjusterRow(Transform& card, const char* caption, engine::Ref<Text>& value, float y, MenuManager& menu,
                 const std::string& method) {
    const auto& s = Style();
    DetailRow(card, caption, value, y, kAdjusterSize);
    // The value is narrowed to fit between the buttons. Counted from the right edge, the plus
    // button takes 24 to 88, the value 92 to 226 and the minus button 230 to 294, so 4 units stay
    // free on each side.
    if (Text* v = value.get())
        v->rectTransform()->Place(Anchor::TopRight, {24 + kAdjusterSize + 4, y}, {134, kAdjusterSize});
    // Created without a method, because the call carries an argument inside its text: for the laps
    // row the two buttons are bound to "AdjustLaps(-1)" and "AdjustLaps(1)".
    MenuButton(card, method + "Down", "\u2212", s.buttonSecondary, menu, nullptr, Anchor::TopRight,
               {24 + kAdjusterSize + 142, y}, {kAdjusterSize, kAdjusterSize})
        .onClick.AddCall(menu, method + "(-1)");
    MenuButton(card, method + "Up", "+", s.buttonSecondary, menu, nullptr, Anchor::TopRight, {24, y},
               {kAdjusterSize, kAdjusterSize})
        .onClick.AddCall(menu, method + "(1)");
}

// Builds the level page: the level buttons on the left, and on the right the details of a level
// with its settings. The manager's tracks must be filled before this, since the level buttons are
// made from them.
void BuildTrackSelect(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    SceneObject& panel = FullScreen(canvas, "TrackSelectPanel");
    Transform& p = panel.transform();

    Image& pagesCard = Panel(p, "LevelPages", kCard, 16);
    pagesCard.rectTransform()->Place(Anchor::TopLeft, {134, 90}, {500, 480});
    Tall(pagesCard, Anchor::Top, {0, 196}, 0.9f);
    // Puts the pages into this card and their objects into menu.levelSets.
    BuildLevelPages(pagesCard.transform(), menu);

    Image& details = Panel(p, "LevelDetails", kCard, 16);
    details.rectTransform()->Place(Anchor::TopRight, {134, 90}, {500, 536});
    Tall(details, Anchor::Top, {0, 636}, 1.0f);
    Transform& d = details.transform();
    Image& frame = Panel(d, "PictureFrame", Color::FromHex(0x0B0E14), 10);
    frame.rectTransform()->Place(Anchor::TopLeft, {24, 16}, {132, 132});
    // Created without a sprite. The manager's reference is the way to put a level's picture here.
    Image& picture = UiFactory::CreateImage("Picture", frame.transform(), nullptr, Color::White());
    picture.raycastTarget = false;
    picture.preserveAspect = true;
    picture.rectTransform()->Stretch(6, 6, 6, 6);
    menu.trackImage = picture;
    Text& number = Label(d, "LevelNumber", "", 56, s.accent, TextAnchor::MiddleRight, true);
    number.rectTransform()->Place(Anchor::TopRight, {24, 12}, {200, 64});
    // The manager's trackLength field points at the large text above the word LEVEL, so a value
    // written to it appears as the level's number and not as a distance.
    menu.trackLength = number;
    Label(d, "LevelCaption", "LEVEL", 18, s.mutedText, TextAnchor::MiddleRight, true)
        .rectTransform()
        ->Place(Anchor::TopRight, {24, 76}, {200, 22});
    // The name beside the picture.
    Text& name = Label(d, "TrackName", "", 30, s.text, TextAnchor::MiddleLeft, true);
    name.rectTransform()->Place(Anchor::TopLeft, {172, 104}, {304, 40});
    menu.trackName = name;
    constexpr float kAdjusterTop = 160.0f, kAdjusterStep = kAdjusterSize + 4.0f;
    AdjusterRow(d, "RACE TYPE", menu.raceType, kAdjusterTop, menu, "AdjustRaceType");
    AdjusterRow(d, "LAPS", menu.lapCount, kAdjusterTop + kAdjusterStep, menu, "AdjustLaps");
    AdjusterRow(d, "OPPONENTS", menu.aiCount, kAdjusterTop + 2 * kAdjusterStep, menu, "AdjustAiCount");
    AdjusterRow(d, "DIFFICULTY", menu.aiDifficulty, kAdjusterTop + 3 * kAdjusterStep, menu, "AdjustAiDifficulty");
    // The race takes as many opponents as the grid has places for.
    menu.maxOpponents = GameData::maxOpponents;
    // The four adjuster rows start at 160, 228, 296 and 364, so the facts begin at 432. Reward
    // follows at 462 and the purse at 492, which ends at 522 inside a card 536 high. Another
    // adjuster row would need a taller card.
    constexpr float kFactsTop = kAdjusterTop + 4 * kAdjusterStep;
    DetailRow(d, "BEST LAP", menu.bestTime, kFactsTop);
    DetailRow(d, "REWARD", menu.Levelrewardtxt, kFactsTop + 30);
    // DetailRow gives every value the standard text colour, so the reward is recoloured
    // afterwards.
    if (Text* reward = menu.Levelrewardtxt.get()) reward->color = s.accent;
    Label(d, "PurseCaption", "YOU HAVE", 19, s.mutedText, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {24, kFactsTop + 60}, {160, 30});
    // Each page that shows money has its own text and its own field in the manager. An update of
    // the purse has to reach all of them, or a page will show an old amount.
    Text& purse = Label(d, "Currency", "", 24, s.accent, TextAnchor::MiddleRight, true);
    purse.rectTransform()->Place(Anchor::TopRight, {24, kFactsTop + 60}, {270, 30});
    menu.LS_Currency = purse;

    MenuButton(p, "Back", "\u25C0 BACK", s.buttonSecondary, menu, "Back", Anchor::BottomLeft, {24, 24}, {180, 66});
    menu.buyTrackButton =
        MenuButton(p, "BuyTrack", "BUY LEVEL", s.accent, menu, "Buy", Anchor::BottomRight, {244, 24}, {210, 66});
    menu.raceButton =
        MenuButton(p, "Race", "RACE \u25B6", s.good, menu, "Play", Anchor::BottomRight, {24, 24}, {200, 66});
    TallButtons(p,
                {{"Back", Anchor::BottomLeft, 20}, {"BuyTrack", Anchor::Bottom, 0}, {"Race", Anchor::BottomRight, 20}});
    menu.trackSelectPanel = panel;
}

// Builds the paint shop: a card of colour swatches, the cart sign, and the buttons to buy or
// apply. It also fills the manager's list of colours, which the swatches refer to by index.
void BuildCustomize(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    SceneObject& panel = FullScreen(canvas, "CustomizePanel");
    Transform& p = panel.transform();
    Image& card = Panel(p, "Colors", kCard, 16);
    card.rectTransform()->Place(Anchor::TopRight, {134, 90}, {430, 420});
    Tall(card, Anchor::Top, {0, 200}, 1.2f);
    Transform& c = card.transform();
    Label(c, "Caption", "BODY COLOUR", 20, s.text, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {20, 12}, {240, 30});
    Text& purse = Label(c, "Currency", "", 22, s.accent, TextAnchor::MiddleRight, true);
    purse.rectTransform()->Place(Anchor::TopRight, {20, 12}, {180, 30});
    menu.Store_Currency = purse;
    // The list must begin with the factory paint, because entry 0 gets a neutral grey dot below in
    // place of its own colour.
    menu.bodyColors = BodyPaints();
    for (size_t i = 0; i < menu.bodyColors.size(); ++i) {
        const Trelvik::BodyColor& paint = menu.bodyColors[i];
        // Two columns, filled from left to right: swatch 3 stands at 220, 142. With rows 88 apart
        // and swatches 78 high, the fourth row ends at 396, so a card 420 high holds eight
        // colours.
        const float x = 20.0f + 200.0f * static_cast<float>(i % 2);
        const float y = 54.0f + 88.0f * static_cast<float>(i / 2);
        Button& swatch = UiFactory::CreateButton("Paint" + std::to_string(i), c, "");
        swatch.GetComponent<RectTransform>()->Place(Anchor::TopLeft, {x, y}, {190, 78});
        if (engine::Graphic* bg = swatch.targetGraphic.get()) bg->color = Color::FromHex(0x1B2029);
        Trelvik::ColorSwatch& choice = swatch.gameObject().AddComponent<Trelvik::ColorSwatch>();
        // The swatch knows its paint by its index in menu.bodyColors, so that list must not be
        // reordered once the swatches exist.
        choice.colorID = static_cast<int>(i);
        swatch.onClick.AddCall(choice, "Choose");
        // The factory paint shows as a two-tone dot: it is each vehicle's own colour.
        Image& dot = UiFactory::CreateImage("Dot", swatch.transform(), Sprite::Circle(),
                                            i == 0 ? Color::FromHex(0x9AA3B2) : paint.color);
        dot.raycastTarget = false;
        dot.rectTransform()->Place(Anchor::Left, {10, 0}, {52, 52});
        Label(swatch.transform(), "Name", paint.name, 17, s.text, TextAnchor::MiddleLeft, true)
            .rectTransform()
            ->Place(Anchor::TopLeft, {70, 12}, {118, 26});
        Text& price = Label(swatch.transform(), "Price", "", 17, s.accent, TextAnchor::MiddleLeft, true);
        price.rectTransform()->Place(Anchor::TopLeft, {70, 40}, {118, 26});
        // Added for every paint, free ones too, so the price texts keep the same index as the
        // colours.
        menu.bodyColorPriceTexts.push_back(price);
    }
    menu.colorsPanel = card.gameObject();

    Image& cart = UiFactory::CreateImage("Cart", p, Sprite::RoundedRect(8), s.accent);
    cart.raycastTarget = false;
    // Placed just left of the shared price tag. The tag is 360 wide and reaches 180 from the
    // middle, and the sign, centred at -224, spans -256 to -192. Both have their middle 136 units
    // above the bottom edge.
    cart.rectTransform()->Place(Anchor::Bottom, {-224, 116}, {64, 36});
    Tall(cart, Anchor::Bottom, {-230, 116}, 1.0f);
    Label(cart.transform(), "Caption", "CART", 16, Color::FromHex(0x3A2600), TextAnchor::MiddleCenter, true)
        .rectTransform()
        ->Stretch();
    menu.cart = cart;

    MenuButton(p, "Back", "\u25C0 BACK", s.buttonSecondary, menu, "Back", Anchor::BottomLeft, {24, 24}, {180, 66});
    // Apply and Buy share one place in both layouts, so they have to be shown in turn.
    menu.apply =
        MenuButton(p, "Apply", "APPLY", s.good, menu, "ApplyCustomization", Anchor::BottomRight, {24, 24}, {200, 66});
    menu.buy = MenuButton(p, "BuyPaint", "BUY", s.accent, menu, "Buy", Anchor::BottomRight, {24, 24}, {200, 66});
    TallButtons(
        p,
        {{"Back", Anchor::BottomLeft, 20}, {"Apply", Anchor::BottomRight, 20}, {"BuyPaint", Anchor::BottomRight, 20}});
    menu.customizePanel = panel;
}

// Builds the settings page. The controls page is built under the same panel, after the card, so it
// is drawn above the card and disappears together with the settings.
void BuildSettings(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    SceneObject& panel = FullScreen(canvas, "SettingsPanel");
    Transform& p = panel.transform();
    Image& card = Panel(p, "Card", kCard, 16);
    card.rectTransform()->Place(Anchor::Center, {0, 10}, {700, 520});
    Tall(card, Anchor::Center, {0, 0}, 1.0f);
    // The settings page's own widgets go under Content.
    RectTransform& content = UiFactory::CreateRect("Content", card.transform());
    // The top inset of 70 leaves room for the purse line, which ends at 18 + 32 = 50.
    content.Stretch(24, 24, 24, 70);
    SettingsPanelBuilder::Build(content.transform(), menu);
    Label(card.transform(), "PurseCaption", "YOU HAVE", 19, s.mutedText, TextAnchor::MiddleLeft, true)
        .rectTransform()
        ->Place(Anchor::TopLeft, {24, 18}, {200, 32});
    Text& purse = Label(card.transform(), "Currency", "", 24, s.accent, TextAnchor::MiddleRight, true);
    purse.rectTransform()->Place(Anchor::TopRight, {24, 18}, {260, 32});
    menu.Settings_Currency = purse;
    MenuButton(p, "Back", "\u25C0 BACK", s.buttonSecondary, menu, "Back", Anchor::BottomLeft, {24, 24}, {180, 66});
    TallButtons(p, {{"Back", Anchor::BottomLeft, 20}});
    ControlsPanelBuilder::Build(p, menu);
    menu.settingsPanel = panel;
}

void BuildLoading(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    Image& panel = Panel(canvas, "LoadingPanel", Color::FromHex(0x0B0E14), 0);
    panel.rectTransform()->Stretch();
    // The page covers everything built before it, and with this it also keeps presses from
    // reaching the buttons underneath while a scene loads.
    panel.raycastTarget = true;
    Transform& p = panel.transform();
    Text& loading = Label(p, "Title", "LOADING", 56, s.text, TextAnchor::MiddleCenter, true);
    loading.rectTransform()->Place(Anchor::Center, {0, 90}, {600, 80});
    Tall(loading, Anchor::Center, {0, 120}, 1.0f);
    Text& hint = Label(p, "Hint", "", 26, s.mutedText, TextAnchor::MiddleCenter);
    // Label sets text to run on in one line. The hints are whole sentences, so they wrap here, and
    // the upright layout gets a narrower and higher box for the extra lines.
    hint.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    hint.rectTransform()->Place(Anchor::Center, {0, 10}, {1100, 70});
    Tall(hint, Anchor::Center, {0, 10}, 1.0f, {660, 110});
    Image& track = Panel(p, "Bar", kBarTrack, 10);
    track.rectTransform()->Place(Anchor::Center, {0, -60}, {760, 22});
    Tall(track, Anchor::Center, {0, -90}, 1.0f, {640, 22});
    Image& fill = Panel(track.transform(), "Fill", s.accent, 10);
    fill.rectTransform()->Stretch();
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    // The bar starts empty. The manager's loadingBar is this inner image, so progress is shown by
    // raising its fillAmount towards 1.
    fill.fillAmount = 0.0f;
    menu.loadingBar = fill;
    // The component sits on the panel itself, so it is active only while the loading page is.
    LoadingPage& page = panel.gameObject().AddComponent<LoadingPage>();
    page.Hint_txt = hint;
    page.HelpText.assign(std::begin(kHints), std::end(kHints));
    menu.loadingPanel = panel.gameObject();
}

// Builds one dialog for every question the menu asks. The title and message start empty and the
// two buttons have no call, so whoever opens the prompt must set all four through the manager's
// fields.
void BuildPrompt(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    Transform& card = Modal(canvas, "PromptPanel", {680, 320}, menu.promptPanel);
    Text& title = Label(card, "Title", "", 40, s.text, TextAnchor::MiddleCenter, true);
    title.rectTransform()->Place(Anchor::Top, {0, 26}, {620, 56});
    Text& text = Label(card, "Message", "", 25, s.mutedText, TextAnchor::MiddleCenter);
    text.horizontalOverflow = engine::HorizontalWrapMode::Wrap;
    text.rectTransform()->Place(Anchor::Top, {0, 100}, {600, 90});
    menu.promptTitle = title;
    menu.promptText = text;
    menu.accept = MenuButton(card, "Accept", "OK", s.good, menu, nullptr, Anchor::Bottom, {-120, 30}, {200, 66});
    menu.cancel =
        MenuButton(card, "Cancel", "CANCEL", s.buttonSecondary, menu, nullptr, Anchor::Bottom, {120, 30}, {200, 66});
    // Modal has filled in promptPanel by now. It is switched off after its contents are in place,
    // so the dialog starts hidden.
    menu.promptPanel->SetActive(false);
}

// Has a dialog of its own, with fixed texts and calls, so opening it needs no more than switching
// the panel on and leaves the shared prompt's texts and calls as they were.
void BuildQuit(Transform& canvas, MenuManager& menu) {
    const auto& s = Style();
    Transform& card = Modal(canvas, "QuitPanel", {620, 290}, menu.quitPanel);
    Label(card, "Title", "QUIT THE GAME?", 40, s.text, TextAnchor::MiddleCenter, true)
        .rectTransform()
        ->Place(Anchor::Top, {0, 26}, {560, 56});
    Label(card, "Message", "Your progress is saved.", 25, s.mutedText, TextAnchor::MiddleCenter)
        .rectTransform()
        ->Place(Anchor::Top, {0, 100}, {560, 40});
    MenuButton(card, "QuitYes", "QUIT", s.bad, menu, "QuitGame", Anchor::Bottom, {-120, 30}, {200, 66});
    MenuButton(card, "QuitNo", "STAY", s.good, menu, "CancelQuit", Anchor::Bottom, {120, 30}, {200, 66});
    menu.quitPanel->SetActive(false);
}

// Puts the pages on one canvas and joins them to the keys. The manager must already hold the
// tracks, the vehicles and the garage camera, because the functions called here read them.
void BuildCanvas(engine::Scene& scene, MenuManager& menu) {
    engine::Canvas& canvas = UiFactory::CreateCanvas(scene, MenuScene::kCanvasName);
    canvas.gameObject().AddComponent<Trelvik::ScreenFit>().upright = true;
    Transform& c = canvas.transform();
    // Draw order is sibling order: the panels, then what they share, then the modals, the fade on top.
    BuildMainPanel(c, menu);
    BuildVehicleSelect(c, menu);
    BuildTrackSelect(c, menu);
    BuildCustomize(c, menu);
    BuildSettings(c, menu);
    BuildSharedGarageParts(c, menu);
    BuildTopBar(c, menu);
    BuildLoading(c, menu);
    BuildPrompt(c, menu);
    BuildQuit(c, menu);
    // Starts fully transparent. Panel leaves its raycastTarget off, so although it covers the
    // whole screen as the topmost child, it does not catch presses meant for the menu.
    Image& fade = Panel(c, "ScreenFade", Color(0, 0, 0, 0), 0);
    fade.rectTransform()->Stretch();
    menu.screenFade = fade;

    engine::UiNavigator& keys = canvas.gameObject().AddComponent<engine::UiNavigator>();
    // Reads references that the calls above have set: the two panels come from Modal, and the
    // controls page has to be there once BuildSettings has run the controls builder. This must
    // therefore stay below those calls.
    keys.modals = {menu.promptPanel, menu.quitPanel, menu.controlsPage->gameObject()};
    // The link goes both ways: the navigator lists the controls page among its modals, and the
    // page gets the navigator.
    menu.controlsPage->navigator = keys;
    // The back key goes to one operation of the manager on every page, whereas the Back buttons on
    // the pages call "Back".
    keys.onBack.AddCall(menu, "BackOrQuit");
}

}  // namespace

// Build throws when the vehicle table or the level table cannot be read, so it is registered
// inside StopOnBadData and not on its own.
void MenuScene::Register(engine::SceneManager& scenes) {
    scenes.Register(kName, StopOnBadData(&Build));
}

void MenuScene::Build(engine::Scene& scene) {
    std::string error;
    // The loader reports a failure with an empty result and a text in error, which is turned into
    // an exception here, before the scene has any objects.
    const std::optional<VehicleTable> table = VehicleTable::LoadFile(VehicleTable::DefaultPath(), error);
    if (!table) throw std::runtime_error(error);

    SceneObject& stage = BuildShowroom(scene);
    // The manager's first frame comes after every part it points at is awake.
    SceneObject& holder = scene.CreateObject("MenuManager");
    MenuManager& menu = holder.AddComponent<MenuManager>();
    menu.fadeSpeed = kMenuFadeSpeed;
    menu.moreGamesUrl = GameSettings::Shipped().storeUrl;
    // Has to come before BuildCanvas: the number of level pages and the captions of their buttons
    // are taken from this list as they are built.
    menu.menuTracks = MenuLevels();
    // The menu piece, and the click its buttons ask for by name (MenuManager::ButtonSFX).
    SceneAudio::BuildMenu(scene);
    // Vehicles come before the canvas, which makes one stats display for each, and after the
    // showroom, whose stage they stand on.
    BuildVehicles(menu, stage.transform(), *table);
    // Comes before BuildCanvas, so that the cards built there find the garage camera in the
    // manager.
    BuildCameras(scene, menu, stage.transform());
    BuildCanvas(scene, menu);
}

}  // namespace content
