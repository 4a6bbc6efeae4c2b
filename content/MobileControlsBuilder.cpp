#include "content/MobileControlsBuilder.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/render/Font.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TallScreenPlacement.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiStyle.h"
#include "game/control/MobileControlManager.h"
#include "game/control/SteeringWheel.h"
#include "game/control/UIButton.h"

namespace content {

namespace {

using engine::Anchor;
using engine::Color;
using engine::Image;
using engine::RectTransform;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using Action = Trelvik::UIButton::ButtonAction;

// Dark enough that a white road line seen through a steer key does not swallow its arrow.
const Color kKey = Color::FromHex(0x11151D, 0.72f);
const Color kGas = Color::FromHex(0x1E9E5A, 0.75f);
const Color kBrake = Color::FromHex(0xC8372F, 0.75f);
const Color kHandbrakeColor = Color::FromHex(0xD08A12, 0.75f);
const Color kNitro = Color::FromHex(0x2A7FD4, 0.8f);
constexpr int kRadius = 22;
// A light rim round every key: its translucent face alone melts into dark asphalt (and a green one into grass).
const Color kKeyRim = Color::FromHex(0xFFFFFF, 0.9f);
constexpr int kRimWidth = 3;
// And a dark line round the rim: on light concrete a mid-tone pedal and a white rim both fade into the ground.
const Color kKeyOutline = Color::FromHex(0x0B0E14, 0.85f);
constexpr int kOutlineWidth = 2;

// Canvas-unit places from the bottom corners. The speedometer and its gear and nitro captions take the bottom
// 300 units of the right edge's first 340; the standings list ends 270 units above the bottom of a 720-unit
// screen; the lap times and the pause button take the right edge's top 250. On a screen held upright (a canvas
// 720 units wide) the speedometer stands 300 units higher and the pedals take the bottom-right corner instead.
struct Place {
    Anchor anchor;
    Vector2 at;
    Vector2 size;
};
struct Spot {
    Place wide;
    Place upright;
};
constexpr Spot Same(Place p) {
    return {p, p};
}
const Spot kSteerLeft = Same({Anchor::BottomLeft, {32, 32}, {150, 150}});
const Spot kSteerRight = Same({Anchor::BottomLeft, {200, 32}, {150, 150}});
const Spot kAccelerate{{Anchor::BottomRight, {356, 32}, {140, 200}}, {Anchor::BottomRight, {32, 32}, {140, 200}}};
const Spot kBrakePedal{{Anchor::BottomRight, {512, 32}, {130, 130}}, {Anchor::BottomRight, {188, 32}, {130, 130}}};
const Spot kHandbrake{{Anchor::BottomRight, {512, 178}, {130, 70}}, {Anchor::BottomRight, {188, 178}, {130, 70}}};
const Spot kNitroButton{{Anchor::BottomRight, {356, 248}, {140, 70}}, {Anchor::BottomRight, {32, 248}, {140, 70}}};
const Spot kTiltBrake = Same({Anchor::BottomLeft, {32, 32}, {170, 200}});
const Spot kTiltAccelerate{{Anchor::BottomRight, {356, 32}, {170, 200}}, {Anchor::BottomRight, {32, 32}, {170, 200}}};
const Place kWheel{Anchor::BottomLeft, {32, 32}, {230, 230}};
const Spot kPause = Same({Anchor::TopRight, {24, 194}, {64, 64}});
const Spot kCamera = Same({Anchor::TopRight, {96, 194}, {76, 64}});
const Spot kRespawn = Same({Anchor::TopRight, {180, 194}, {76, 64}});

class Builder {
public:
    using F = engine::UiFactory;

    Image& Shape(std::string name, Transform& parent, std::shared_ptr<engine::Sprite> sprite, const Color& color) {
        Image& image = F::CreateImage(std::move(name), parent, std::move(sprite), color);
        image.raycastTarget = false;
        return image;
    }
    void Caption(Transform& parent, std::string_view text, float size) {
        engine::Text& t = F::CreateText("Label", parent, text, size, engine::UiStyle::Default().text,
                                        engine::TextAnchor::MiddleCenter, true);
        t.horizontalOverflow = engine::HorizontalWrapMode::Overflow;
        t.shadowColor = Color(0.0f, 0.0f, 0.0f, 0.4f);
        t.shadowOffset = Vector2(1.5f, -1.5f);
        t.raycastTarget = false;
        t.rectTransform()->Stretch();
    }
    // A rounded key that takes the finger, with its caption.
    Trelvik::UIButton& Key(std::string name, Transform& panel, const Spot& spot, Action action, const Color& color,
                           std::string_view caption, float captionSize = 30.0f) {
        Image& face = F::CreatePanel(std::move(name), panel, color, kRadius);
        face.raycastTarget = true;
        face.rectTransform()->Place(spot.wide.anchor, spot.wide.at, spot.wide.size);
        if (spot.upright.anchor != spot.wide.anchor || spot.upright.at != spot.wide.at ||
            spot.upright.size != spot.wide.size) {
            engine::TallScreenPlacement::Add(face.gameObject(), spot.upright.anchor, spot.upright.at,
                                             spot.upright.size);
        }
        Image& rim = Shape("Rim", face.transform(), engine::Sprite::RoundedFrame(kRadius, kRimWidth), kKeyRim);
        rim.type = Image::Type::Sliced;
        rim.rectTransform()->Stretch();
        constexpr float out = kOutlineWidth;
        Image& outline = Shape("Outline", face.transform(),
                               engine::Sprite::RoundedFrame(kRadius + kOutlineWidth, kOutlineWidth), kKeyOutline);
        outline.type = Image::Type::Sliced;
        outline.rectTransform()->Stretch(-out, -out, -out, -out);
        Caption(face.transform(), caption, captionSize);
        Trelvik::UIButton& button = face.gameObject().AddComponent<Trelvik::UIButton>();
        button.buttonAction = action;
        return button;
    }
    Transform& Panel(const char* name, Transform& root) {
        RectTransform& panel = F::CreateRect(name, root);
        panel.Stretch();
        panel.gameObject().SetActive(false);
        return panel.transform();
    }

    void Pedals(Transform& panel) {
        Key("Accelerate", panel, kAccelerate, Action::Accelerate, kGas, "GAS");
        Key("Brake", panel, kBrakePedal, Action::Brake, kBrake, "BRAKE", 26.0f);
        Key("Handbrake", panel, kHandbrake, Action::Handbrake, kHandbrakeColor, "HAND", 24.0f);
        Key("Nitro", panel, kNitroButton, Action::Nitro, kNitro, "NITRO", 24.0f);
    }

    // The wheel: a rim with a centre bar and a mark at the top, so its turn shows.
    Trelvik::SteeringWheel& Wheel(Transform& panel) {
        RectTransform& holder = F::CreateRect("SteeringWheel", panel);
        holder.Place(kWheel.anchor, kWheel.at, kWheel.size);
        Image& rim = Shape("Rim", holder.transform(), engine::Sprite::Ring(0.16f), kKey.WithAlpha(0.8f));
        rim.rectTransform()->Stretch();
        rim.raycastTarget = true;
        Transform& r = rim.transform();
        // Its outer edge in the keys' light rim.
        Shape("Edge", r, engine::Sprite::Ring(0.03f), kKeyRim).rectTransform()->Stretch();
        Shape("Bar", r, engine::Sprite::RoundedRect(8), kKey.WithAlpha(0.8f))
            .rectTransform()
            ->Place(Anchor::Center, {0, 0}, {kWheel.size.x - 40.0f, 26});
        Shape("Hub", r, engine::Sprite::Circle(), engine::UiStyle::Default().buttonSecondary)
            .rectTransform()
            ->Place(Anchor::Center, {0, 0}, {64, 64});
        Shape("Mark", r, engine::Sprite::RoundedRect(4), engine::UiStyle::Default().accent)
            .rectTransform()
            ->Place(Anchor::Top, {0, 4}, {14, 30});
        Trelvik::SteeringWheel& wheel = holder.gameObject().AddComponent<Trelvik::SteeringWheel>();
        wheel.UI_Element = engine::Ref<engine::Graphic>(rim);
        return wheel;
    }
};

}  // namespace

Trelvik::MobileControlManager& MobileControlsBuilder::Build(Transform& canvas, bool shown, SceneObject* showWith) {
    Builder b;
    RectTransform& root = engine::UiFactory::CreateRect(kName, canvas);
    root.Stretch();
    Transform& r = root.transform();
    root.gameObject().AddComponent<engine::CanvasGroup>();
    Trelvik::MobileControlManager& manager = root.gameObject().AddComponent<Trelvik::MobileControlManager>();
    manager.showWith = showWith;

    Transform& touch = b.Panel("TouchPanel", r);
    b.Key("SteerLeft", touch, kSteerLeft, Action::SteerLeft, kKey, "\u25C0", 56.0f);
    b.Key("SteerRight", touch, kSteerRight, Action::SteerRight, kKey, "\u25B6", 56.0f);
    b.Pedals(touch);
    manager.touchPanel = touch.gameObject();

    Transform& tilt = b.Panel("TiltPanel", r);
    b.Key("Brake", tilt, kTiltBrake, Action::Brake, kBrake, "BRAKE", 28.0f);
    b.Key("Accelerate", tilt, kTiltAccelerate, Action::Accelerate, kGas, "GAS");
    manager.tiltPanel = tilt.gameObject();

    Transform& steer = b.Panel("SteerPanel", r);
    b.Wheel(steer);
    b.Pedals(steer);
    manager.SteerPanel = steer.gameObject();

    RectTransform& actions = engine::UiFactory::CreateRect("Actions", r);
    actions.Stretch();
    Transform& a = actions.transform();
    b.Key("Pause", a, kPause, Action::Pause, engine::UiStyle::Default().buttonSecondary, "II", 26.0f);
    b.Key("Camera", a, kCamera, Action::SwitchCamera, engine::UiStyle::Default().buttonSecondary, "CAM", 18.0f);
    b.Key("Respawn", a, kRespawn, Action::Respawn, engine::UiStyle::Default().buttonSecondary, "RESET", 18.0f);

    // One pause button on screen: the display's own gives way to the controls' while they are up.
    if (shown && showWith)
        if (Transform* own = showWith->transform().Find("Pause")) own->gameObject().SetActive(false);
    root.gameObject().SetActive(shown);
    return manager;
}

}  // namespace content
