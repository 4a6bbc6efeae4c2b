#include "app/UiDemo.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/WindowEvents.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextFormat.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSubsystem.h"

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

const engine::UiStyle& Style() { return engine::UiStyle::Default(); }

// A dusk sky for the background, so the HUD is seen over something like the game's world.
std::shared_ptr<engine::Texture> Sky() {
    auto t = engine::Texture::Gradient(4, 128, Color::FromHex(0xE9804A), Color::FromHex(0x1E2A52));
    t->wrapMode = engine::TextureWrapMode::Clamp;
    return t;
}

// A top-down picture of a track loop for the minimap.
std::shared_ptr<engine::Texture> MinimapPicture() {
    constexpr int n = 128;
    auto t = std::make_shared<engine::Texture>(n, n);
    t->wrapMode = engine::TextureWrapMode::Clamp;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = (x - n / 2 + 0.5f) / (n * 0.36f), v = (y - n / 2 + 0.5f) / (n * 0.26f);
            const float r = std::sqrt(u * u + v * v);
            Color c = Color::FromHex(0x2F6B34);
            if (std::fabs(r - 1.0f) < 0.09f) c = Color::FromHex(0x3A3F47);
            if (std::fabs(r - 1.0f) < 0.015f) c = Color::FromHex(0xDADDE2);
            t->SetPixel(x, y, c);
        }
    // The player and two rivals.
    const auto dot = [&](float angle, const Color& c) {
        const int cx = int(n / 2 + std::cos(angle) * n * 0.36f), cy = int(n / 2 + std::sin(angle) * n * 0.26f);
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (dx * dx + dy * dy <= 9) t->SetPixel(cx + dx, cy + dy, c);
    };
    dot(0.4f, Color::FromHex(0xF0483E));
    dot(1.3f, Color::FromHex(0xFFB020));
    dot(0.9f, Color::FromHex(0x33D17A));
    t->Apply();
    return t;
}

Text& Label(Transform& parent, const char* name, std::string_view text, float size, const Color& c,
            TextAnchor align, bool bold = false) {
    Text& t = UiFactory::CreateText(name, parent, text, size, c, align, bold);
    t.shadowColor = Color(0, 0, 0, 0.45f);
    return t;
}

void BuildHud(Transform& root) {
    const auto& s = Style();
    RectTransform& pos = UiFactory::CreateRect("Position", root);
    pos.Place(Anchor::TopLeft, {28, 20}, {230, 64});
    Label(pos.transform(), "Text", "Pos 2/6", 52, s.text, TextAnchor::MiddleLeft, true).rectTransform()->Stretch();
    RectTransform& lap = UiFactory::CreateRect("Lap", root);
    lap.Place(Anchor::TopLeft, {30, 88}, {230, 40});
    Label(lap.transform(), "Text", "Lap 1/3", 30, s.text, TextAnchor::MiddleLeft).rectTransform()->Stretch();

    Image& times = UiFactory::CreatePanel("Times", root, s.panel.WithAlpha(0.6f), 12);
    times.rectTransform()->Place(Anchor::TopRight, {24, 20}, {270, 108});
    const char* rows[] = {"Current 00:42:17", "Last    01:03:88", "Best    01:01:02"};
    for (int i = 0; i < 3; ++i) {
        Text& t = Label(times.transform(), "Row", rows[i], 22, i == 2 ? s.accent : s.text, TextAnchor::MiddleRight);
        t.font = engine::Font::DefaultMono();
        t.rectTransform()->SetAnchors({0, 1}, {1, 1});
        t.rectTransform()->pivot = {0.5f, 1};
        t.rectTransform()->SetOffsets({14, -14 - 30.0f * (i + 1)}, {-16, -14 - 30.0f * i});
    }

    Image& frame = UiFactory::CreatePanel("Minimap", root, s.panel, 14);
    frame.rectTransform()->Place(Anchor::TopRight, {24, 140}, {160, 160});
    engine::RawImage& map = UiFactory::CreateRawImage("Map", frame.transform(), MinimapPicture());
    map.rectTransform()->Stretch(8, 8, 8, 8);

    // Speedometer: a 240° dial from eight to four o'clock, the needle, the speed, the gear and the nitro arc.
    RectTransform& gauge = UiFactory::CreateRect("Speedometer", root);
    gauge.Place(Anchor::BottomRight, {24, 24}, {230, 230});
    Image& face = UiFactory::CreateImage("Face", gauge.transform(), Sprite::Circle(), s.panel.WithAlpha(0.75f));
    face.rectTransform()->Stretch();
    const float speedShare = 128.0f / 240.0f;
    const auto arc = [&](const char* name, float inset, float thickness, const Color& c, float share) {
        Image& a = UiFactory::CreateImage(name, gauge.transform(), Sprite::Ring(thickness), c);
        a.rectTransform()->Stretch(inset, inset, inset, inset);
        a.type = Image::Type::Filled;
        a.fillMethod = Image::FillMethod::Radial360;
        a.fillOrigin = Image::RadialBottom;
        a.fillAmount = share * 240.0f / 360.0f;
        a.transform().SetLocalRotation(engine::Quat::Euler(0, 0, -60));  // the dial starts at eight o'clock
        a.raycastTarget = false;
        return &a;
    };
    arc("Track", 10, 0.14f, s.track, 1.0f);
    arc("Speed", 10, 0.14f, s.accent, speedShare);
    arc("NitroTrack", 36, 0.08f, s.track, 1.0f);
    arc("Nitro", 36, 0.08f, Color::FromHex(0x3AA8FF), 0.65f);
    Image& needle = UiFactory::CreatePanel("Needle", gauge.transform(), s.bad, 3);
    needle.rectTransform()->anchorMin = needle.rectTransform()->anchorMax = {0.5f, 0.5f};
    needle.rectTransform()->pivot = {0.5f, 0.12f};
    needle.rectTransform()->sizeDelta = {7, 92};
    needle.transform().SetLocalRotation(engine::Quat::Euler(0, 0, 120 - 240 * speedShare));
    Image& hub = UiFactory::CreateImage("Hub", gauge.transform(), Sprite::Circle(), s.text);
    hub.rectTransform()->Place(Anchor::Center, {0, 0}, {18, 18});
    Text& speed = Label(gauge.transform(), "Speed", "128", 50, s.text, TextAnchor::MiddleCenter, true);
    speed.rectTransform()->Place(Anchor::Center, {0, -46}, {140, 56});
    Text& unit = Label(gauge.transform(), "Unit", "km/h", 18, s.mutedText, TextAnchor::MiddleCenter);
    unit.rectTransform()->Place(Anchor::Center, {0, -82}, {100, 24});
    Image& gearDisc = UiFactory::CreateImage("Gear", gauge.transform(), Sprite::Circle(), s.button);
    gearDisc.rectTransform()->Place(Anchor::Center, {62, 10}, {40, 40});
    Label(gearDisc.transform(), "Text", "4", 24, s.text, TextAnchor::MiddleCenter, true).rectTransform()->Stretch();

    // The phone's pedals, round and thumb-sized.
    RectTransform& pedals = UiFactory::CreateRect("Pedals", root);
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

void BuildCard(Transform& root) {
    const auto& s = Style();
    Image& card = UiFactory::CreatePanel("Card", root, s.panel, 18);
    card.rectTransform()->Place(Anchor::Center, {0, 0}, {560, 560});
    Transform& c = card.transform();
    Label(c, "Title", "SETTINGS", 38, s.text, TextAnchor::MiddleLeft, true).rectTransform()->Place(
        Anchor::TopLeft, {28, 22}, {300, 48});
    Label(c, "Coins", "12,450", 26, s.accent, TextAnchor::MiddleRight, true)
        .rectTransform()
        ->Place(Anchor::TopRight, {64, 26}, {200, 40});
    Image& coin = UiFactory::CreateImage("Coin", c, Sprite::Circle(), s.accent);
    coin.rectTransform()->Place(Anchor::TopRight, {28, 32}, {28, 28});
    Image& inner = UiFactory::CreateImage("Inner", coin.transform(), Sprite::Ring(0.25f), Color::FromHex(0xC77D00));
    inner.rectTransform()->Stretch(5, 5, 5, 5);
    Label(c, "Subtitle", "Every widget of the canvas UI", 20, s.mutedText, TextAnchor::MiddleLeft)
        .rectTransform()
        ->Place(Anchor::TopLeft, {28, 72}, {500, 26});

    float y = 116;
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
    volume.GetComponent<RectTransform>()->Place(Anchor::TopRight, {96, at + 6}, {282, 40});
    Text& percent = Label(c, "VolumeValue", "30 %", 20, s.text, TextAnchor::MiddleRight);
    percent.rectTransform()->Place(Anchor::TopRight, {28, at}, {64, 52});
    engine::Ref<Text> percentRef(percent);
    volume.onValueChanged.AddListener([percentRef](float v) {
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
    engine::ToggleGroup& group = card.gameObject().AddComponent<engine::ToggleGroup>();
    const char* methods[] = {"Touch", "Tilt", "Wheel"};
    for (int i = 0; i < 3; ++i) {
        engine::Toggle& t = UiFactory::CreateToggle(methods[i], c, methods[i], i == 0);
        t.GetComponent<RectTransform>()->Place(Anchor::TopRight, {28 + (2 - i) * 118.0f, at + 4}, {112, 44});
        t.transform().Find("Label")->gameObject().GetComponent<Text>()->fontSize = 20;
        t.transform().Find("Label")->gameObject().GetComponent<RectTransform>()->Stretch(44, 0, 0, 0);
        t.SetGroup(&group);
    }

    at = row("Nitro");
    Image& barBack = UiFactory::CreatePanel("NitroBar", c, s.track, 8);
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
    locked.interactable = false;
    UiFactory::LabelOf(locked)->color = s.mutedText;
    locked.GetComponent<RectTransform>()->Place(Anchor::Bottom, {0, 28}, {150, 60});
    engine::Button& race = UiFactory::CreateButton("Race", c, "RACE \u25B6");
    race.GetComponent<Image>()->color = s.good;
    race.GetComponent<RectTransform>()->Place(Anchor::BottomRight, {28, 28}, {150, 60});
}

// What a player does on the settings card, through the event system like real fingers.
void PlayScript(engine::Engine& engine) {
    engine::UiDriver driver(engine);
    driver.Tap("Canvas/Card/PlayerName");
    driver.Type("Ace Racer");
    driver.Submit();
    if (auto volume = engine::UiDriver::CenterOf("Canvas/Card/Volume")) {
        const float scale = engine::FindObjectOfType<engine::Canvas>()->scaleFactor();
        driver.Drag(*volume - Vector2(100 * scale, 0), *volume + Vector2(40 * scale, 0), 6);
    }
    driver.Tap("Canvas/Card/Tilt");
    driver.Tap("Canvas/Card/Quality");
    driver.Tap("Canvas/Quality List/Item 2");
}

// The demo's blocks: none may overlap another or leave the screen.
bool LayoutHolds(const engine::Canvas& canvas) {
    const char* blocks[] = {"Position", "Lap", "Times", "Minimap", "Speedometer", "Pedals", "Card"};
    std::vector<engine::Rect> rects;
    bool ok = true;
    const Vector2 screen = engine::Canvas::ScreenSize();
    for (const char* name : blocks) {
        Transform* t = canvas.transform().Find(name);
        const auto c = t->gameObject().GetComponent<RectTransform>()->GetWorldCorners();
        const engine::Rect r = engine::Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
        if (r.xMin() < 0 || r.yMin() < 0 || r.xMax() > screen.x + 0.01f || r.yMax() > screen.y + 0.01f) {
            engine::Log::Error(std::string("UI demo: ") + name + " leaves the screen");
            ok = false;
        }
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

int RunUiDemo(int frames, const char* screenshotPath, int w, int h) {
    engine::EngineConfig config;
    config.headless = false;
    engine::Engine engine(config);
    engine::InputSubsystem::InstallSdl(engine);
    engine::WindowConfig window;
    window.title = "Brontal Race — UI demo";
    window.width = w;
    window.height = h;
    window.vsync = frames <= 0;
    auto renderer = engine::RenderSubsystem::Create(window);
    if (!renderer) return 1;
    engine::Renderer& r = static_cast<engine::Renderer&>(engine.AddSubsystem(std::move(renderer)));
    engine::UiSubsystem::Install(engine);

    engine::Canvas& canvas = UiFactory::CreateCanvas("Canvas");
    engine::RawImage& sky = UiFactory::CreateRawImage("Sky", canvas.transform(), Sky());
    sky.rectTransform()->Stretch();
    sky.raycastTarget = false;
    BuildHud(canvas.transform());
    BuildCard(canvas.transform());

    engine.Step();
    PlayScript(engine);
    const bool layoutOk = LayoutHolds(canvas);
    std::printf("UI demo at %d x %d: scale %.3f, layout %s\n", w, h, canvas.scaleFactor(),
                layoutOk ? "holds" : "overlaps");

    if (frames > 0) {
        for (int i = 0; i < frames && !engine::WindowEvents::QuitRequested(); ++i) engine.Step();
    } else {
        auto last = std::chrono::steady_clock::now();
        while (!engine::WindowEvents::QuitRequested()) {
            const auto now = std::chrono::steady_clock::now();
            engine.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    }
    if (screenshotPath && *screenshotPath && !r.Screenshot(screenshotPath)) return 1;
    return layoutOk ? 0 : 1;
}

}  // namespace app
