/*
 * Breaks a string into lines that fit a rectangle and draws them. Drawing and the measuring
 * queries about the current layout go through Layout, which rebuilds the cached lines and rendered
 * size only when its key differs from the last one. Lines are byte ranges into the string, not
 * copies, so SetText raises a version number that makes the next Layout call rebuild them.
 * BreakLines does the measuring and splitting, and Layout may then shorten lines with an ellipsis
 * or drop those below the bottom edge.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Canvas2D.h"

namespace engine {

namespace {
constexpr char32_t kEllipsis = U'\u2026';
constexpr std::string_view kEllipsisText = "\xE2\x80\xA6";

const Font& DefaultFont() {
    static const std::shared_ptr<Font> font = Font::Default();
    return *font;
}

// Column and Row rely on the enum running row by row, three to a row: 5 gives column 2 and row 1.
int Column(TextAnchor a) {
    return static_cast<int>(a) % 3;
}  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) {
    return static_cast<int>(a) / 3;
}  // 0 upper, 1 middle, 2 lower
}  // namespace

Text::Text() {
    raycastTarget = false;
}

void Text::SetText(std::string_view text) {
    // Equal text leaves the version alone, so the cached layout stays valid.
    if (text == text_) return;
    // Room for a usual label from the first text on, so a label whose text changes as the race goes (a name and
    // a speed, a lap time) does not allocate each time it first gets longer.
    if (text.size() > text_.capacity()) text_.reserve(std::max<size_t>(text.size(), kTypicalLength));
    text_.assign(text.data(), text.size());
    ++textVersion_;
}

const Font& Text::usedFont() const {
    return font ? *font : DefaultFont();
}

Rect Text::CurrentRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect(0, 0, 0, 0);
}

float Text::renderedFontSize() const {
    return Layout(CurrentRect()).renderedSize_;
}
int Text::lineCount() const {
    return static_cast<int>(Layout(CurrentRect()).lines_.size());
}

// The view points into text_ and must not be kept across a SetText. An index out of range gives an
// empty view, and the ellipsis of a cut line is not included.
std::string_view Text::line(int index) const {
    const Text& t = Layout(CurrentRect());
    if (index < 0 || index >= static_cast<int>(t.lines_.size())) return {};
    return std::string_view(text_).substr(t.lines_[index].start, t.lines_[index].length);
}

Vector2 Text::textSize() const {
    const Text& t = Layout(CurrentRect());
    float w = 0;
    for (const auto& l : t.lines_) w = std::max(w, l.width);
    return Vector2(w, t.lines_.size() * LineStep(t.renderedSize_));
}

// Measures at fontSize even when best fit is on, into its own vector so that the cached lines stay
// untouched.
Vector2 Text::preferredSize() const {
    std::vector<Line> lines;
    const float w = BreakLines(fontSize, 0, false, lines);
    return Vector2(w, lines.size() * LineStep(fontSize));
}

float Text::LineStep(float size) const {
    return usedFont().lineHeight() * size * lineSpacing;
}

float Text::Advance(uint32_t from, uint32_t to, float size) const {
    const Font& f = usedFont();
    float w = 0;
    char32_t prev = 0;
    for (size_t i = from; i < to;) {
        const char32_t c = Font::NextCodepoint(text_, i);
        w += f.GetGlyph(c).advance + f.Kerning(prev, c);
        prev = c;
    }
    return w * size;
}

// Walks the text once, remembering the last space of the current line. With characters and spaces
// 20 wide and maxWidth 100, "aaa bbb" overflows at the second b: the line "aaa" is pushed with
// width 60, and the next one starts at the first b with width 20. The space at the break belongs
// to neither line.
float Text::BreakLines(float size, float maxWidth, bool wrap, std::vector<Line>& out) const {
    out.clear();
    const Font& f = usedFont();
    const uint32_t n = static_cast<uint32_t>(text_.size());
    float widest = 0;
    const auto push = [&](uint32_t start, uint32_t end, float width) {
        out.push_back({start, end - start, width});
        widest = std::max(widest, width);
    };
    uint32_t lineStart = 0;
    // UINT32_MAX means that the current line has no space to break at.
    uint32_t lastSpace = UINT32_MAX;
    float width = 0, widthAtSpace = 0;
    char32_t prev = 0;
    for (size_t i = 0; i < n;) {
        const uint32_t at = static_cast<uint32_t>(i);
        const char32_t c = Font::NextCodepoint(text_, i);
        if (c == '\n') {
            push(lineStart, at, width);
            lineStart = static_cast<uint32_t>(i);
            lastSpace = UINT32_MAX;
            width = 0;
            prev = 0;
            continue;
        }
        if (c == ' ') {
            lastSpace = at;
            widthAtSpace = width;
        }
        float adv = (f.GetGlyph(c).advance + f.Kerning(prev, c)) * size;
        // A space never starts a new line, so spaces may hang past the edge. Requiring at >
        // lineStart leaves at least one character on a line, however narrow the rectangle is.
        if (wrap && c != ' ' && at > lineStart && width + adv > maxWidth) {
            if (lastSpace != UINT32_MAX && lastSpace > lineStart) {
                // Break at the last space: the word moves down whole.
                push(lineStart, lastSpace, widthAtSpace);
                lineStart = lastSpace + 1;
                lastSpace = UINT32_MAX;
                // The part of the word already passed is measured again, as it now opens the new
                // line.
                width = Advance(lineStart, at, size);
            }
            // Tested again because the word moved down may itself be too wide for a line.
            if (at > lineStart && width + adv > maxWidth) {
                // A word wider than the line: break before this character.
                push(lineStart, at, width);
                lineStart = at;
                width = 0;
            }
            prev = 0;
            adv = f.GetGlyph(c).advance * size;
        }
        width += adv;
        prev = c;
    }
    // The last line has no newline to end it. Text ending in a newline therefore gets an empty
    // last line, while empty text has no lines at all.
    push(lineStart, n, width);
    if (n == 0) out.clear();
    return widest;
}

// Const because it changes only the mutable cache. The key holds the rectangle's width and height
// but not its position, so moving a label does not break its lines again.
const Text& Text::Layout(const Rect& rect) const {
    LayoutKey key;
    key.font = &usedFont();
    key.textVersion = textVersion_;
    key.fontSize = fontSize;
    key.width = rect.width;
    key.height = rect.height;
    key.lineSpacing = lineSpacing;
    key.minSize = resizeTextMinSize;
    key.maxSize = resizeTextMaxSize;
    key.alignment = static_cast<int>(alignment);
    key.hWrap = static_cast<int>(horizontalOverflow);
    key.vWrap = static_cast<int>(verticalOverflow);
    key.bestFit = resizeTextForBestFit;
    layoutRect_ = rect;
    if (key == key_) return *this;
    key_ = key;

    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rect.width > 0;
    // Each trial overwrites lines_. The small tolerance keeps rounding from rejecting a size that
    // fits exactly.
    const auto fits = [&](float size) {
        const float widest = BreakLines(size, rect.width, wrap, lines_);
        return widest <= rect.width + 1e-3f && lines_.size() * LineStep(size) <= rect.height + 1e-3f;
    };
    float size = std::max(0.0f, fontSize);
    if (resizeTextForBestFit) {
        // The largest whole size from min to max that fits; the smallest when none does.
        int lo = static_cast<int>(std::ceil(std::max(1.0f, resizeTextMinSize)));
        int hi = static_cast<int>(std::floor(std::max(float(lo), resizeTextMaxSize)));
        int best = lo;
        // Halving the range assumes that sizes below a fitting one fit too. From 10 to 40 with 25
        // the largest that fits, it tries 25, 33, 29, 27 and 26, and keeps 25.
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (fits(float(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = float(best);
    }
    // Needed after the search as well, since the last size tried may not be the one chosen: above,
    // lines_ would still hold the breaks for 26.
    BreakLines(size, rect.width, wrap, lines_);
    // With best fit on, lines are cut only if even the smallest size is too wide.
    if (horizontalOverflow == HorizontalWrapMode::Ellipsis && rect.width > 0) CutWithEllipsis(size, rect.width);
    renderedSize_ = size;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        const float step = LineStep(size);
        // A height of 100 with a step of 30 shows 3 lines. The tolerance saves a last line that
        // fits exactly.
        const size_t visible = step > 0 ? static_cast<size_t>(std::floor(rect.height / step + 1e-3f)) : 0;
        if (lines_.size() > visible) lines_.resize(visible);
    }
    return *this;
}

// With maxWidth 100, characters 30 wide and an ellipsis of 20, two characters stay, since a third
// would need 110, and the width becomes 80. If not even one fits, the line is the ellipsis alone.
void Text::CutWithEllipsis(float size, float maxWidth) const {
    const Font& f = usedFont();
    const float dots = f.GetGlyph(kEllipsis).advance * size;
    for (Line& l : lines_) {
        if (l.width <= maxWidth + 1e-3f) continue;
        // Whole characters up to where the ellipsis still fits after them.
        const uint32_t end = l.start + l.length;
        uint32_t cut = l.start;
        float width = 0;
        char32_t prev = 0;
        for (size_t i = l.start; i < end;) {
            const char32_t c = Font::NextCodepoint(text_, i);
            const float adv = (f.GetGlyph(c).advance + f.Kerning(prev, c)) * size;
            if (width + adv + dots > maxWidth) break;
            width += adv;
            cut = static_cast<uint32_t>(i);
            prev = c;
        }
        l.length = cut - l.start;
        l.width = width + dots;
        l.ellipsis = true;
    }
}

Vector2 Text::endOfText() const {
    const Rect r = CurrentRect();
    const Text& t = Layout(r);
    const float size = t.renderedSize_;
    const float step = LineStep(size);
    // Empty text counts as one line, so the position returned is where its first character would
    // go.
    const int n = std::max<int>(1, static_cast<int>(t.lines_.size()));
    const float block = n * step;
    const float top = Row(alignment) == 0   ? r.yMax()
                      : Row(alignment) == 1 ? r.center().y + block * 0.5f
                                            : r.yMin() + block;
    const float width = t.lines_.empty() ? 0 : t.lines_.back().width;
    const int col = Column(alignment);
    const float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - width * 0.5f : r.xMax() - width;
    // Half of the step's excess over the font size goes above the glyphs. Draw places its
    // baselines by the same formula, so the two must change together.
    const float baseline = top - (n - 1) * step - (step - size) * 0.5f - usedFont().ascent() * size;
    return Vector2(x + width, baseline);
}

void Text::Draw(Canvas2D& canvas, const RectTransform::Placement& placement, const Color& c) {
    if (c.a <= 0 || text_.empty()) return;
    const Rect& r = placement.rect;
    // Uses the rectangle of the placement being drawn, which replaces the cached layout if its
    // size differs.
    Layout(r);
    const Font& f = usedFont();
    const float size = renderedSize_;
    const float step = LineStep(size);
    const float block = lines_.size() * step;
    const int row = Row(alignment), col = Column(alignment);
    const float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + block * 0.5f : r.yMin() + block;
    // Glyphs are drawn upright at the rectangle's overall scale.
    const glm::mat3& m = placement.toScreen;
    // The root of the determinant ignores rotation: doubling both axes gives 4, so a scale of 2.
    const float scale = std::sqrt(std::fabs(m[0][0] * m[1][1] - m[1][0] * m[0][1]));
    const float pixelSize = size * scale;
    if (pixelSize < 0.5f) return;
    const bool shadow = shadowColor.a > 0;
    Color shade = shadowColor;
    // The shadow fades together with the label.
    shade.a *= c.a;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        const std::string_view view = std::string_view(text_).substr(l.start, l.length);
        const float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - l.width * 0.5f : r.xMax() - l.width;
        const float baseline = top - i * step - (step - size) * 0.5f - f.ascent() * size;
        const Vector2 at = Vector2(m * glm::vec3(x, baseline, 1.0f));
        if (shadow) canvas.DrawText(f, view, at + shadowOffset * scale, pixelSize, shade);
        canvas.DrawText(f, view, at, pixelSize, c);
        if (l.ellipsis) {
            // The ellipsis is not part of text_, so it is drawn on its own. The line's width
            // includes it, and taking it off gives the place where the kept characters end.
            const float cutWidth = l.width - f.GetGlyph(kEllipsis).advance * size;
            const Vector2 dotsAt = Vector2(m * glm::vec3(x + cutWidth, baseline, 1.0f));
            if (shadow) canvas.DrawText(f, kEllipsisText, dotsAt + shadowOffset * scale, pixelSize, shade);
            canvas.DrawText(f, kEllipsisText, dotsAt, pixelSize, c);
        }
    }
}

}  // namespace engine
