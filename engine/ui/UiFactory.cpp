/*
 * Builds each widget in the same order: an object with a RectTransform, its images and texts as
 * children, then the control component, which is handed references to those parts. Colours, fonts
 * and corner radius come mostly from the UiStyle, while sizes and margins are fixed here and can
 * be changed by the caller through the RectTransform. Values are set once the parts are linked, so
 * the control can bring its visuals in line. Child names matter too, as LabelOf finds a button's
 * text by name.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace engine {
namespace {
SceneObject& NewObject(Scene& scene, std::string name, Transform* parent) {
    SceneObject& o = scene.CreateObject(std::move(name), parent);
    // Added before anything else, so the callers can rely on a RectTransform being there.
    o.AddComponent<RectTransform>();
    return o;
}

// Children go where their parent is: the active scene, or one that a load is building.
SceneObject& NewObject(std::string name, Transform& parent) {
    // The parent may belong to no scene; the active one is used then, which needs a current
    // engine.
    Scene* scene = parent.gameObject().scene();
    SceneObject& o = (scene ? *scene : Engine::Current().scene()).CreateObject(std::move(name), &parent);
    o.AddComponent<RectTransform>();
    return o;
}

// A style may leave boldFont unset; the default bold font stands in for it.
std::shared_ptr<Font> BoldOf(const UiStyle& s) {
    return s.boldFont ? s.boldFont : Font::DefaultBold();
}

void Rounded(Image& img, int radius) {
    // Without a radius the image keeps no sprite and its default type, which gives square corners.
    if (radius <= 0) return;
    img.sprite = Sprite::RoundedRect(radius);
    // Sliced drawing keeps the corners at their radius whatever size the panel is stretched to.
    img.type = Image::Type::Sliced;
}

// Buttons brighten under the finger and darken when pressed; their colour lives in the image.
ColorBlock ButtonTints() {
    ColorBlock c;
    // White leaves the image's own colour as it is, so one set of tints serves buttons, toggles,
    // sliders and fields of any colour.
    c.normalColor = Color::White();
    c.highlightedColor = Color(1.15f, 1.15f, 1.15f, 1.0f);
    c.pressedColor = Color(0.78f, 0.78f, 0.78f, 1.0f);
    c.disabledColor = Color(0.55f, 0.55f, 0.55f, 0.6f);
    c.fadeDuration = 0.08f;
    return c;
}
}  // namespace

Canvas& UiFactory::CreateCanvas(std::string name, int sortingOrder, float match) {
    return CreateCanvas(Engine::Current().scene(), std::move(name), sortingOrder, match);
}

Canvas& UiFactory::CreateCanvas(Scene& scene, std::string name, int sortingOrder, float match) {
    // No parent is given, which makes the canvas a root object of the scene.
    SceneObject& o = NewObject(scene, std::move(name), nullptr);
    Canvas& canvas = o.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    CanvasScaler& scaler = o.AddComponent<CanvasScaler>();
    scaler.matchWidthOrHeight = match;
    return canvas;
}

RectTransform& UiFactory::CreateRect(std::string name, Transform& parent) {
    // The pointer can be dereferenced unchecked because NewObject has just added the component.
    return *NewObject(std::move(name), parent).GetComponent<RectTransform>();
}

Image& UiFactory::CreatePanel(std::string name, Transform& parent, const Color& color, int radius) {
    SceneObject& o = NewObject(std::move(name), parent);
    Image& img = o.AddComponent<Image>();
    img.color = color;
    Rounded(img, radius);
    return img;
}

Image& UiFactory::CreateImage(std::string name, Transform& parent, std::shared_ptr<Sprite> sprite, const Color& color) {
    SceneObject& o = NewObject(std::move(name), parent);
    Image& img = o.AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = color;
    // Reads img.sprite, since the sprite parameter was moved from above. A null sprite leaves the
    // type at its default.
    if (img.sprite && img.sprite->hasBorder()) img.type = Image::Type::Sliced;
    return img;
}

RawImage& UiFactory::CreateRawImage(std::string name, Transform& parent, std::shared_ptr<Texture> texture) {
    SceneObject& o = NewObject(std::move(name), parent);
    RawImage& img = o.AddComponent<RawImage>();
    img.texture = std::move(texture);
    return img;
}

Text& UiFactory::CreateText(std::string name, Transform& parent, std::string_view text, float size, const Color& color,
                            TextAnchor alignment, bool bold, const UiStyle& style) {
    SceneObject& o = NewObject(std::move(name), parent);
    Text& t = o.AddComponent<Text>();
    // Only bold text has a fallback here; regular text takes style.font as it is.
    t.font = bold ? BoldOf(style) : style.font;
    t.fontSize = size;
    t.color = color;
    t.alignment = alignment;
    t.SetText(text);
    return t;
}

Button& UiFactory::CreateButton(std::string name, Transform& parent, std::string_view label, const UiStyle& style) {
    // The panel is the button: the Button component goes on the same object, so the background is
    // both the area to tap and the graphic that gets tinted.
    Image& bg = CreatePanel(std::move(name), parent, style.button, style.radius);
    bg.rectTransform()->sizeDelta = Vector2(220, 64);
    Button& b = bg.gameObject().AddComponent<Button>();
    b.targetGraphic = Ref<Graphic>(bg);
    b.colors = ButtonTints();
    // LabelOf looks for this exact name, so the two must change together.
    Text& t = CreateText("Label", bg.transform(), label, style.buttonFontSize, style.text, TextAnchor::MiddleCenter,
                         true, style);
    t.rectTransform()->Stretch(10, 4, 10, 4);
    // A label wider than the button runs past its edges instead of wrapping onto a second line.
    t.horizontalOverflow = HorizontalWrapMode::Overflow;
    t.shadowColor = Color(0, 0, 0, 0.35f);
    t.shadowOffset = Vector2(0, -2);
    return b;
}

Text* UiFactory::LabelOf(const Button& button) {
    // A button whose child was renamed yields nullptr, as does one whose "Label" child carries no
    // Text.
    Transform* t = button.transform().Find("Label");
    return t ? t->gameObject().GetComponent<Text>() : nullptr;
}

Toggle& UiFactory::CreateToggle(std::string name, Transform& parent, std::string_view label, bool isOn,
                                const UiStyle& style) {
    SceneObject& o = NewObject(std::move(name), parent);
    o.GetComponent<RectTransform>()->sizeDelta = Vector2(260, 44);
    // The whole row catches taps; the box and the check mark show the state.
    Image& hit = o.AddComponent<Image>();
    hit.color = Color::Clear();
    Image& box = CreatePanel("Background", o.transform(), style.track, 8);
    // The box takes the first 36 units on the left; the label below starts at 50, which leaves a
    // gap of 14.
    box.rectTransform()->Place(Anchor::Left, Vector2(0, 0), Vector2(36, 36));
    Image& check = CreatePanel("Checkmark", box.transform(), style.accent, 5);
    // An inset of 7 on each side leaves a 22 by 22 mark inside the 36 by 36 box.
    check.rectTransform()->Stretch(7, 7, 7, 7);
    check.raycastTarget = false;
    Text& t =
        CreateText("Label", o.transform(), label, style.fontSize, style.text, TextAnchor::MiddleLeft, false, style);
    t.rectTransform()->Stretch(50, 0, 0, 0);
    Toggle& toggle = o.AddComponent<Toggle>();
    // Tints go to the box because the row's own image is fully clear and would show no change.
    toggle.targetGraphic = Ref<Graphic>(box);
    toggle.graphic = Ref<Graphic>(check);
    toggle.colors = ButtonTints();
    // The graphic is linked before this call, so a toggle created on can show its mark.
    toggle.SetIsOnWithoutNotify(isOn);
    // Needed for a toggle created off: its state is false already, so Set returns early without
    // touching the graphic, and the mark would stay visible.
    check.SetEnabled(isOn);
    return toggle;
}

Slider& UiFactory::CreateSlider(std::string name, Transform& parent, float minValue, float maxValue, float value,
                                const UiStyle& style) {
    SceneObject& o = NewObject(std::move(name), parent);
    // This size is only a start. The parts below are anchored to the slider's edges, so they
    // follow when the caller makes it wider.
    o.GetComponent<RectTransform>()->sizeDelta = Vector2(300, 40);
    constexpr float handle = 34;
    // A clear hit area over the whole slider, so taps beside the thin track still land.
    Image& hit = o.AddComponent<Image>();
    hit.color = Color::Clear();
    Image& back = CreatePanel("Background", o.transform(), style.track, 6);
    // Anchored from edge to edge at half height, so the track keeps the slider's width and stays
    // 12 high.
    back.rectTransform()->SetAnchors({0, 0.5f}, {1, 0.5f});
    back.rectTransform()->sizeDelta = Vector2(0, 12);
    back.raycastTarget = false;
    // The fill area matches the handle's sliding area; the fill reaches back to the track's start and ends under
    // the handle's centre.
    RectTransform& fillArea = CreateRect("Fill Area", o.transform());
    fillArea.SetAnchors({0, 0.5f}, {1, 0.5f});
    // Inset by half a handle, 17 on each side: a slider 300 wide leaves 266 for the value to
    // travel, and the handle never sticks out past the ends.
    fillArea.SetOffsets({handle * 0.5f, -6}, {-handle * 0.5f, 6});
    Image& fill = CreatePanel("Fill", fillArea.transform(), style.accent, 6);
    fill.rectTransform()->SetAnchors({0, 0}, {0, 1});
    // Reaches 17 to the left of its area, back to the track's start. With its right anchor at one
    // half, the fill ends at 17 + 133 = 150 of 300, where a handle at the same fraction has its
    // centre.
    fill.rectTransform()->SetOffsets({-handle * 0.5f, 0}, {0, 0});
    fill.raycastTarget = false;
    RectTransform& slide = CreateRect("Handle Slide Area", o.transform());
    // Must use the same inset as the fill area, or the fill's end and the handle's centre would
    // drift apart.
    slide.Stretch(handle * 0.5f, 0, handle * 0.5f, 0);
    Image& knob = CreateImage("Handle", slide.transform(), Sprite::Circle(), style.text);
    // Both anchors sit on one point, so the knob keeps its own size instead of stretching with the
    // area.
    knob.rectTransform()->SetAnchors({0, 0.5f}, {0, 0.5f});
    knob.rectTransform()->sizeDelta = Vector2(handle, handle);
    // Like the track and the fill, the knob takes no hits; they land on the clear image on the
    // slider's own object.
    knob.raycastTarget = false;
    Slider& s = o.AddComponent<Slider>();
    s.targetGraphic = Ref<Graphic>(knob);
    s.colors = ButtonTints();
    // Both rects and the limits are assigned before the value, so setting it works with the real
    // range and has parts to move.
    s.fillRect = Ref<RectTransform>(fill.rectTransform());
    s.handleRect = Ref<RectTransform>(knob.rectTransform());
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.SetValueWithoutNotify(value);
    return s;
}

Dropdown& UiFactory::CreateDropdown(std::string name, Transform& parent, std::vector<std::string> options,
                                    const UiStyle& style) {
    Image& bg = CreatePanel(std::move(name), parent, style.buttonSecondary, 10);
    bg.rectTransform()->sizeDelta = Vector2(260, 52);
    Text& caption =
        CreateText("Label", bg.transform(), "", style.fontSize, style.text, TextAnchor::MiddleLeft, false, style);
    // The right margin of 44 keeps the caption clear of the arrow, which is 32 wide and set 8 from
    // the edge.
    caption.rectTransform()->Stretch(16, 0, 44, 0);
    caption.horizontalOverflow = HorizontalWrapMode::Overflow;
    Text& arrow =
        CreateText("Arrow", bg.transform(), "\u25BC", 18, style.mutedText, TextAnchor::MiddleCenter, false, style);
    arrow.rectTransform()->Place(Anchor::Right, Vector2(8, 0), Vector2(32, 32));
    Dropdown& d = bg.gameObject().AddComponent<Dropdown>();
    d.targetGraphic = Ref<Graphic>(bg);
    d.colors = ButtonTints();
    // Only the caption is linked to the control; the arrow is decoration.
    d.captionText = Ref<Text>(caption);
    d.itemHighlightColor = style.button;
    // The current choice uses the highlight colour at 35% opacity, so the highlighted row still
    // stands out from it.
    d.selectedItemColor = style.button.WithAlpha(0.35f);
    d.itemTextColor = style.text;
    d.options = std::move(options);
    // Comes last, once the caption and the options it works from are in place.
    d.RefreshShownValue();
    return d;
}

InputField& UiFactory::CreateInputField(std::string name, Transform& parent, std::string_view placeholder,
                                        const UiStyle& style) {
    Image& bg = CreatePanel(std::move(name), parent, style.field, 10);
    bg.rectTransform()->sizeDelta = Vector2(300, 52);
    Text& hint = CreateText("Placeholder", bg.transform(), placeholder, style.fontSize, style.mutedText,
                            TextAnchor::MiddleLeft, false, style);
    // The hint and the typed text share the same margins, size and alignment, so typed characters
    // begin just where the hint stood.
    hint.rectTransform()->Stretch(16, 0, 16, 0);
    hint.horizontalOverflow = HorizontalWrapMode::Overflow;
    Text& text =
        CreateText("Text", bg.transform(), "", style.fontSize, style.text, TextAnchor::MiddleLeft, false, style);
    text.rectTransform()->Stretch(16, 0, 16, 0);
    text.horizontalOverflow = HorizontalWrapMode::Overflow;
    InputField& field = bg.gameObject().AddComponent<InputField>();
    field.targetGraphic = Ref<Graphic>(bg);
    field.colors = ButtonTints();
    // Follows the assignment above, which would otherwise overwrite it. Fields brighten more than
    // buttons, 1.25 against 1.15.
    field.colors.highlightedColor = Color(1.25f, 1.25f, 1.25f, 1.0f);
    field.textComponent = Ref<Text>(text);
    // Held as a Graphic, not as a Text, so a placeholder need not be text.
    field.placeholder = Ref<Graphic>(hint);
    field.caretColor = style.accent;
    return field;
}

}  // namespace engine
