#pragma once
// UiFactory: builds the standard widgets as small object trees, styled by a UiStyle, so screens are put together
// in a few lines. Each returns the widget; place it through its RectTransform. A widget goes into the scene of its
// parent; a canvas into the scene named (a scene still being built, while a load runs) or else the active one.
//   Canvas            Canvas, CanvasScaler (1280 × 720, match 0.5)
//   Button            Image (rounded) + Button, child "Label" (Text)
//   Toggle            Toggle, children "Background" (Image) with "Checkmark" (Image), "Label" (Text)
//   Slider            Slider, children "Background", "Fill Area"/"Fill", "Handle Slide Area"/"Handle"
//   Dropdown          Image + Dropdown, children "Label" (caption) and "Arrow"
//   InputField        Image + InputField, children "Placeholder" and "Text"
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiStyle.h"

namespace engine {

class Canvas;
class Scene;

class UiFactory {
public:
    // A root canvas scaled from the reference resolution.
    static Canvas& CreateCanvas(std::string name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);
    static Canvas& CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0, float matchWidthOrHeight = 0.5f);
    // An empty UI object (RectTransform only) under parent.
    static RectTransform& CreateRect(std::string name, Transform& parent);
    // A rounded card (radius 0: square corners).
    static Image& CreatePanel(std::string name, Transform& parent, const Color& color, int radius);
    // A picture: sliced when its sprite has a border.
    static Image& CreateImage(std::string name, Transform& parent, std::shared_ptr<Sprite> sprite, const Color& color);
    static RawImage& CreateRawImage(std::string name, Transform& parent, std::shared_ptr<Texture> texture);
    static Text& CreateText(std::string name, Transform& parent, std::string_view text, float size, const Color& color,
                            TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false,
                            const UiStyle& style = UiStyle::Default());
    static Button& CreateButton(std::string name, Transform& parent, std::string_view label,
                                const UiStyle& style = UiStyle::Default());
    static Toggle& CreateToggle(std::string name, Transform& parent, std::string_view label, bool isOn,
                                const UiStyle& style = UiStyle::Default());
    static Slider& CreateSlider(std::string name, Transform& parent, float minValue, float maxValue, float value,
                                const UiStyle& style = UiStyle::Default());
    static Dropdown& CreateDropdown(std::string name, Transform& parent, std::vector<std::string> options,
                                    const UiStyle& style = UiStyle::Default());
    static InputField& CreateInputField(std::string name, Transform& parent, std::string_view placeholder,
                                        const UiStyle& style = UiStyle::Default());

    // The label of a button made here (nullptr for other buttons).
    static Text* LabelOf(const Button& button);
};

}  // namespace engine
