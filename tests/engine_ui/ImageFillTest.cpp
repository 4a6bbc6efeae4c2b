// The shapes an image draws: fills cover the share of the rectangle they should, from the edge they should,
// and nine-slice panels tile their rectangle exactly.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Canvas2D.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
struct Coverage {
    float area = 0;
    Vector2 centroid{0.0f};
    Vector2 lo{1e9f}, hi{-1e9f};
};

Coverage Measure(const Canvas2D& canvas) {
    Coverage c;
    Vector2 weighted(0.0f);
    const auto& v = canvas.vertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
        const float area = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
        c.area += area;
        weighted += (a + b + d) / 3.0f * area;
        for (const Vector2& p : {a, b, d}) {
            c.lo = glm::min(c.lo, p);
            c.hi = glm::max(c.hi, p);
        }
    }
    if (c.area > 0) c.centroid = weighted / c.area;
    return c;
}

// Draws img over 0 .. 200 × 0 .. 100 on screen.
Coverage Draw(Image& img) {
    Canvas2D canvas;
    RectTransform::Placement p;
    p.rect = Rect(0, 0, 200, 100);
    img.Draw(canvas, p, Color::White());
    return Measure(canvas);
}
}  // namespace

TEST(ImageFill, BarsGrowFromTheirOrigin) {
    Image img;
    img.type = Image::Type::Filled;
    img.fillAmount = 0.3f;
    Coverage c = Draw(img);
    EXPECT_NEAR(c.area, 0.3f * 20000, 1e-2f);
    EXPECT_NEAR(c.hi.x, 60, 1e-3f);
    img.fillOrigin = Image::OriginRight;
    EXPECT_NEAR(Draw(img).lo.x, 140, 1e-3f);
    img.fillMethod = Image::FillMethod::Vertical;
    img.fillOrigin = Image::OriginBottom;
    img.fillAmount = 0.75f;
    c = Draw(img);
    EXPECT_NEAR(c.area, 0.75f * 20000, 1e-2f);
    EXPECT_NEAR(c.hi.y, 75, 1e-3f);
    img.fillAmount = -1;  // clamped: nothing
    EXPECT_EQ(Draw(img).area, 0);
}

TEST(ImageFill, RadialSweepsFromItsOriginInItsDirection) {
    struct Case {
        int origin;
        bool clockwise;
        float amount;
        Vector2 centroidSide;  // -1 / +1 per axis: which half the filled part lies in (0: centred)
    };
    // On screen (y up), clockwise from the bottom passes the left side first.
    const Case cases[] = {
        {Image::RadialBottom, true, 0.25f, {-1, -1}}, {Image::RadialBottom, false, 0.25f, {1, -1}},
        {Image::RadialTop, true, 0.25f, {1, 1}},      {Image::RadialRight, true, 0.5f, {0, -1}},
        {Image::RadialLeft, false, 0.5f, {0, -1}},    {Image::RadialBottom, true, 0.125f, {-1, -1}},
        {Image::RadialBottom, true, 0.75f, {-1, 1}},  {Image::RadialTop, false, 1.0f, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "origin " << c.origin << (c.clockwise ? " cw " : " ccw ") << c.amount);
        Image img;
        img.type = Image::Type::Filled;
        img.fillMethod = Image::FillMethod::Radial360;
        img.fillOrigin = c.origin;
        img.fillClockwise = c.clockwise;
        img.fillAmount = c.amount;
        const Coverage cov = Draw(img);
        // Whole eighths of a turn end on a corner or an edge middle, where the area share equals the amount.
        EXPECT_NEAR(cov.area, c.amount * 20000, 0.5f);
        const Vector2 off = cov.centroid - Vector2(100, 50);
        for (int axis = 0; axis < 2; ++axis) {
            if (c.centroidSide[axis] == 0)
                EXPECT_NEAR(off[axis], 0, 0.5f);
            else
                EXPECT_GT(off[axis] * c.centroidSide[axis], 1.0f);
        }
    }
}

TEST(ImageFill, NineSliceTilesTheRectangleAndKeepsItsCorners) {
    Image img;
    img.sprite = Sprite::RoundedRect(12);
    img.type = Image::Type::Sliced;
    Canvas2D canvas;
    RectTransform::Placement p;
    p.rect = Rect(0, 0, 200, 100);
    img.Draw(canvas, p, Color::White());
    EXPECT_NEAR(Measure(canvas).area, 20000, 1e-2f);
    // The first quad is the bottom-left corner, radius 12 canvas units whatever the rectangle's size.
    EXPECT_EQ(canvas.vertices()[2].position, Vector2(12, 12));

    img.fillCenter = false;
    EXPECT_NEAR(Draw(img).area, 20000 - 176 * 76, 1e-2f);
    // Smaller than its corners: they shrink evenly and still tile it.
    canvas.Clear();
    p.rect = Rect(0, 0, 16, 100);
    img.fillCenter = true;
    img.Draw(canvas, p, Color::White());
    EXPECT_NEAR(Measure(canvas).area, 1600, 1e-2f);
}
