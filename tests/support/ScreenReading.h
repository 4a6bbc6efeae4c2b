#pragma once
// What a player can read and hit on one screen of the game: every text drawn at least kMinTextPixels high, every
// button at least kMinButtonPixels on its shorter side, all of them inside the screen, and no two buttons of one
// screen on each other. Measured in screen pixels through the canvas's scale and every rectangle's own scale, on
// the objects that are switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/UIButton.h"

namespace screenreading {

constexpr float kMinTextPixels = 16.0f;
constexpr float kMinButtonPixels = 64.0f;
// Words against what is under them (the usual bar for body text), with the race's brightest sky behind the cards.
constexpr float kMinContrast = 4.5f;
// Words straight over the race need a shadow at least this strong.
constexpr float kMinShadowAlpha = 0.6f;

struct Box {
    std::string name;
    float left, bottom, right, top;
    float Short() const { return std::min(right - left, top - bottom); }
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
    bool Inside(glm::ivec2 screen) const {
        constexpr float kSlack = 0.5f;
        return left >= -kSlack && bottom >= -kSlack && right <= screen.x + kSlack && top <= screen.y + kSlack;
    }
};

inline std::string PathOf(const engine::Transform& t) {
    const engine::SceneObject* parent = t.gameObject().parentObject();
    return parent ? PathOf(parent->transform()) + "/" + t.gameObject().name() : t.gameObject().name();
}

inline Box ScreenBox(const engine::RectTransform& r) {
    const auto c = r.GetWorldCorners();
    const float left = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), right = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    const float bottom = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), top = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    return {PathOf(r.transform()), left, bottom, right, top};
}

// Screen pixels per canvas unit upwards in the rectangle's own space.
inline float PixelsPerUnit(const engine::RectTransform& r) {
    const engine::Vector2 a = r.LocalPointToScreen({0.0f, 0.0f}), b = r.LocalPointToScreen({0.0f, 100.0f});
    return std::hypot(b.x - a.x, b.y - a.y) / 100.0f;
}

// Where a text's words are drawn, at the size they are drawn: they may spill out of their rectangle (a label that
// lets its line run on), placed by the text's alignment.
inline Box WordsBox(const engine::Text& text, const Box& rect, float pixelsPerUnit) {
    const engine::Vector2 size = text.textSize() * pixelsPerUnit;
    const int align = static_cast<int>(text.alignment);
    const int column = align % 3, row = align / 3;  // left, centre, right; upper, middle, lower
    const float left = column == 0   ? rect.left
                       : column == 1 ? (rect.left + rect.right - size.x) / 2
                                     : rect.right - size.x;
    const float top = row == 0 ? rect.top : row == 1 ? (rect.top + rect.bottom + size.y) / 2 : rect.bottom + size.y;
    return {rect.name, left, top - size.y, left + size.x, top};
}

// Checks everything switched on under root (texts' rectangles on the screen too); returns the buttons' boxes.
// smallButtons: parts of paths (a screen's name) whose buttons are known to be smaller and are let through.
inline std::vector<Box> CheckScreen(const engine::SceneObject& root, glm::ivec2 screen,
                                    std::initializer_list<std::string_view> smallButtons = {}) {
    std::vector<Box> buttons;
    const auto visit = [&](const auto& self, const engine::SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        const engine::RectTransform* rect = engine::RectTransform::Of(o);
        if (rect) {
            if (const auto* text = o.GetComponent<engine::Text>(); text && text->enabled()) {
                // An empty label is filled while the game runs: its size counts all the same.
                const float pixels = text->renderedFontSize() * PixelsPerUnit(*rect);
                EXPECT_GE(pixels, kMinTextPixels) << PathOf(o.transform()) << " \"" << text->text() << "\"";
                const Box box = ScreenBox(*rect);
                EXPECT_TRUE(box.Inside(screen)) << box.name << " \"" << text->text() << "\" off the screen";
                if (!text->text().empty()) {
                    const Box words = WordsBox(*text, box, PixelsPerUnit(*rect));
                    EXPECT_TRUE(words.Inside(screen)) << box.name << " \"" << text->text() << "\" runs off the screen";
                }
            }
            const auto* button = o.GetComponent<engine::Button>();
            const auto* touch = o.GetComponent<Trelvik::UIButton>();
            if ((button && button->enabled()) || (touch && touch->enabled())) {
                const Box box = ScreenBox(*rect);
                const bool known = std::any_of(smallButtons.begin(), smallButtons.end(), [&](std::string_view part) {
                    return box.name.find(part) != std::string::npos;
                });
                if (!known) {
                    EXPECT_GE(box.Short(), kMinButtonPixels - 0.5f) << box.name;
                }
                EXPECT_TRUE(box.Inside(screen)) << box.name << " off the screen";
                for (const Box& other : buttons) EXPECT_FALSE(box.Overlaps(other)) << box.name << " on " << other.name;
                buttons.push_back(box);
            }
        }
        for (const engine::Transform* child : o.transform().children()) self(self, child->gameObject());
    };
    visit(visit, root);
    return buttons;
}

inline float Luminance(const engine::Color& c) {
    const auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// Colour a over colour b, by a's alpha.
inline engine::Color Over(const engine::Color& a, const engine::Color& b) {
    return engine::Color(a.r * a.a + b.r * (1 - a.a), a.g * a.a + b.g * (1 - a.a), a.b * a.a + b.b * (1 - a.a), 1);
}

inline float Contrast(const engine::Color& a, const engine::Color& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Every text under root against the card drawn under its middle, both over a white sky: kMinContrast at least, in
// the text's own colour (or in `as`, a colour the game gives it while racing). A text with no card under it needs
// a strong shadow.
inline void CheckContrast(const engine::SceneObject& root, const engine::Color* as = nullptr) {
    struct Card {
        Box box;
        engine::Color color;
    };
    std::vector<Card> drawn;
    const engine::Color sky = engine::Color::White();
    const auto visit = [&](const auto& self, const engine::SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        if (const engine::RectTransform* rect = engine::RectTransform::Of(o)) {
            if (const auto* image = o.GetComponent<engine::Image>();
                image && image->enabled() && image->color.a >= 0.5f)
                drawn.push_back({ScreenBox(*rect), image->color});
            if (const auto* text = o.GetComponent<engine::Text>(); text && text->enabled()) {
                const Box box = ScreenBox(*rect);
                const float x = (box.left + box.right) * 0.5f, y = (box.bottom + box.top) * 0.5f;
                const Card* under = nullptr;
                for (const Card& c : drawn)
                    if (x >= c.box.left && x <= c.box.right && y >= c.box.bottom && y <= c.box.top) under = &c;
                if (under) {
                    const engine::Color back = Over(under->color, sky);
                    const engine::Color words = Over(as ? *as : text->color, back);
                    EXPECT_GE(Contrast(words, back), kMinContrast) << box.name << " on " << under->box.name;
                } else {
                    EXPECT_GE(text->shadowColor.a, kMinShadowAlpha) << box.name << " over the race";
                }
            }
        }
        for (const engine::Transform* child : o.transform().children()) self(self, child->gameObject());
    };
    visit(visit, root);
}

// A key's edge against what can lie under it (the usual bar for the parts of a control).
constexpr float kMinKeyContrast = 3.0f;

// Every on-screen key (UIButton) under root stands out from each ground: its face, the rim drawn round it (an
// image named "Rim" among its children) or the line round that rim (one named "Outline"), at least
// kMinKeyContrast from the bare ground.
inline void CheckKeysOnGround(const engine::SceneObject& root, std::initializer_list<engine::Color> grounds) {
    const auto visit = [&](const auto& self, const engine::SceneObject& o) -> void {
        if (!o.activeInHierarchy()) return;
        const auto* key = o.GetComponent<Trelvik::UIButton>();
        const auto* face = o.GetComponent<engine::Image>();
        if (key && key->enabled() && face) {
            const auto edge = [&](const char* name) -> const engine::Image* {
                const engine::Transform* at = o.transform().Find(name);
                const auto* image = at ? at->gameObject().GetComponent<engine::Image>() : nullptr;
                return image && image->enabled() && at->gameObject().activeSelf() ? image : nullptr;
            };
            const engine::Image* rim = edge("Rim");
            const engine::Image* outline = edge("Outline");
            for (const engine::Color& ground : grounds) {
                const engine::Color onFace = Over(face->color, ground);
                float best = Contrast(onFace, ground);
                if (rim) best = std::max(best, Contrast(Over(rim->color, onFace), ground));
                // The outline lies outside the face, straight on the ground.
                if (outline) best = std::max(best, Contrast(Over(outline->color, ground), ground));
                EXPECT_GE(best, kMinKeyContrast) << PathOf(o.transform()) << " on ground " << Luminance(ground);
            }
        }
        for (const engine::Transform* child : o.transform().children()) self(self, child->gameObject());
    };
    visit(visit, root);
}

}  // namespace screenreading
