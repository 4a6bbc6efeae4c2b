#pragma once
// Text: a label drawn with a baked font. The text is laid out inside the rectangle: aligned to one of nine
// places, wrapped at spaces when it is wider than the rectangle (a word wider than the whole line breaks between
// characters), lines cut off at the bottom edge unless allowed to overflow, and optionally shrunk or grown to the
// largest size that fits (best fit). The layout is kept until the text, the size or the rectangle changes, so a
// HUD label written every frame costs nothing while its text stays the same; SetText reuses the string's memory.
// Sizes are in canvas units. Glyphs stay upright under a rotated rectangle (the lines follow the rotation).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Ellipsis: one line per paragraph, cut at the rectangle's right edge with "…" (names of any length).
enum class HorizontalWrapMode { Wrap, Overflow, Ellipsis };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
    BR_COMPONENT(Text)
public:
    Text();

    // nullptr: the default face (DejaVu Sans).
    std::shared_ptr<Font> font;
    float fontSize = 24.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    float lineSpacing = 1.0f;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 40.0f;
    // A drop shadow under the glyphs (alpha 0: none), offset in canvas units.
    Color shadowColor{0, 0, 0, 0};
    Vector2 shadowOffset{2.0f, -2.0f};

    // A label's text gets at least this much room when it is first set.
    static constexpr size_t kTypicalLength = 32;

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);

    // The layout for the current rectangle.
    const Font& usedFont() const;
    // The size the text is drawn at (fontSize, or the best-fit size).
    float renderedFontSize() const;
    int lineCount() const;
    // Width of the widest line and height of all lines, unwrapped when the rectangle is wide enough.
    Vector2 textSize() const;
    // The width and height the text needs without wrapping.
    Vector2 preferredSize() const;
    // Where the text ends (after the last character, on the last line's baseline), in the rectangle's space.
    Vector2 endOfText() const;
    // The visible lines (views into text()).
    std::string_view line(int index) const;

    void Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& drawColor) override;

private:
    struct Line {
        uint32_t start = 0;
        uint32_t length = 0;
        float width = 0;  // at the rendered size, the ellipsis included
        bool ellipsis = false;
    };
    struct LayoutKey {
        const Font* font = nullptr;
        uint64_t textVersion = 0;
        float fontSize = 0, width = 0, height = 0, lineSpacing = 0, minSize = 0, maxSize = 0;
        int alignment = 0, hWrap = 0, vWrap = 0;
        bool bestFit = false;
        bool operator==(const LayoutKey&) const = default;
    };
    const Text& Layout(const Rect& rect) const;
    // Ellipsis mode: lines wider than maxWidth end in "…" at the edge.
    void CutWithEllipsis(float size, float maxWidth) const;
    // Breaks the text into lines at this size; returns the widest line's width.
    float BreakLines(float size, float maxWidth, bool wrap, std::vector<Line>& out) const;
    float Advance(uint32_t from, uint32_t to, float size) const;
    float LineStep(float size) const;
    Rect CurrentRect() const;

    std::string text_;
    uint64_t textVersion_ = 1;
    mutable LayoutKey key_;
    mutable std::vector<Line> lines_;
    mutable float renderedSize_ = 0;
    mutable Rect layoutRect_;
};

}  // namespace engine
