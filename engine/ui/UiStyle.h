#pragma once
// UiStyle: the look of the widgets UiFactory builds — dark translucent cards, bright buttons with bold labels,
// an accent colour for fills and check marks. One place to change the game's look.
#include <memory>

#include "engine/render/Color.h"
#include "engine/render/Font.h"

namespace engine {

struct UiStyle {
    Color panel = Color::FromHex(0x11151D, 0.88f);
    Color panelBorder = Color::FromHex(0x2B3342, 1.0f);
    Color button = Color::FromHex(0x2F7BF5);
    Color buttonSecondary = Color::FromHex(0x3A4354);
    Color text = Color::FromHex(0xF2F4F8);
    Color mutedText = Color::FromHex(0x9AA3B2);
    Color accent = Color::FromHex(0xFFB020);
    Color good = Color::FromHex(0x33D17A);
    Color bad = Color::FromHex(0xF0483E);
    Color track = Color::FromHex(0x2A303C);
    Color field = Color::FromHex(0x1B2029, 0.95f);
    Color shadow = Color(0, 0, 0, 0.55f);
    int radius = 12;
    float fontSize = 24;
    float buttonFontSize = 26;
    float titleFontSize = 44;

    std::shared_ptr<Font> font;      // nullptr: DejaVu Sans
    std::shared_ptr<Font> boldFont;  // nullptr: DejaVu Sans Bold

    static const UiStyle& Default();
};

}  // namespace engine
