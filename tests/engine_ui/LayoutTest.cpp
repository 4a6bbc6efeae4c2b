// Rectangles under a scaled canvas at the screens the game runs on: 16:9 at two sizes and a tall phone.
#include <cmath>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/Quat.h"
#include "engine/ui/CanvasScaler.h"

using namespace engine;
using uitest::UiScene;

namespace {
struct Screen {
    glm::ivec2 size;
    float scale;  // with the default match of 0.5
};
const Screen kScreens[] = {{{1280, 720}, 1.0f}, {{1920, 1080}, 1.5f}, {{800, 1280}, 1.0541f}};

Rect ScreenRect(const RectTransform& rt) {
    const auto c = rt.GetWorldCorners();
    return Rect::MinMax(c[0].x, c[0].y, c[2].x, c[2].y);
}
}  // namespace

TEST(Layout, ScalerMatchesWidthHeightOrBetween) {
    CanvasScaler scaler;
    struct Case {
        float match;
        Vector2 screen;
        float scale;
    };
    const Case cases[] = {{0.5f, {1280, 720}, 1.0f},    {0.5f, {1920, 1080}, 1.5f},   {0.0f, {800, 1280}, 0.625f},
                          {1.0f, {800, 1280}, 1.7778f}, {0.5f, {800, 1280}, 1.0541f}, {0.5f, {2560, 360}, 1.0f}};
    for (const Case& c : cases) {
        scaler.matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-3f) << c.match << " " << c.screen.x << "x" << c.screen.y;
    }
}

TEST(Layout, ExpandKeepsTheReferenceWholeAndUprightScreensScaleByTheirShorterSide) {
    CanvasScaler scaler;
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    struct Case {
        bool upright;
        Vector2 screen;
        float scale;
    };
    const Case cases[] = {{false, {1280, 720}, 1.0f},  {false, {1024, 768}, 0.8f},  // 4:3: by the width
                          {false, {2340, 1080}, 1.5f}, {false, {720, 1280}, 0.5625f},
                          {true, {720, 1280}, 1.0f},   {true, {1080, 2340}, 1.5f},  // upright: by the shorter side
                          {true, {2340, 1080}, 1.5f},  {true, {768, 1024}, 0.8f}};  // a tablet keeps 1280 tall
    for (const Case& c : cases) {
        scaler.uprightOnTallScreens = c.upright;
        EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-3f) << c.upright << " " << c.screen.x << "x" << c.screen.y;
    }
}

TEST(Layout, AnchoredCornersStayInTheirCorners) {
    const struct {
        Anchor anchor;
        Vector2 corner;  // which screen corner, 0 .. 1
    } pins[] = {{Anchor::TopLeft, {0, 1}},     {Anchor::TopRight, {1, 1}}, {Anchor::BottomLeft, {0, 0}},
                {Anchor::BottomRight, {1, 0}}, {Anchor::Top, {0.5f, 1}},   {Anchor::Center, {0.5f, 0.5f}}};
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.size.x << "x" << screen.size.y);
        UiScene s(screen.size);
        EXPECT_NEAR(s.canvas.scaleFactor(), screen.scale, 1e-3f);
        const Vector2 px(screen.size);
        for (const auto& pin : pins) {
            RectTransform& rt = UiFactory::CreateRect("Pinned", s.root());
            rt.Place(pin.anchor, {20, 10}, {200, 80});
            const Rect r = ScreenRect(rt);
            EXPECT_NEAR(r.width, 200 * screen.scale, 0.01f);
            EXPECT_NEAR(r.height, 80 * screen.scale, 0.01f);
            // The pinned point of the rectangle sits 20 × 10 canvas units in from the screen's corner (off the
            // middle, to the right and up).
            const Vector2 inset = Vector2(pin.corner.x == 1 ? -20 : 20, pin.corner.y == 1 ? -10 : 10) * screen.scale;
            const Vector2 own = r.min() + r.size() * pin.corner;
            EXPECT_NEAR(own.x, px.x * pin.corner.x + inset.x, 0.01f);
            EXPECT_NEAR(own.y, px.y * pin.corner.y + inset.y, 0.01f);
        }
        RectTransform& full = UiFactory::CreateRect("Full", s.root());
        full.Stretch(10, 20, 30, 40);
        const Rect f = ScreenRect(full);
        EXPECT_NEAR(f.xMin(), 10 * screen.scale, 0.01f);
        EXPECT_NEAR(f.yMin(), 20 * screen.scale, 0.01f);
        EXPECT_NEAR(f.xMax(), px.x - 30 * screen.scale, 0.01f);
        EXPECT_NEAR(f.yMax(), px.y - 40 * screen.scale, 0.01f);
    }
}

TEST(Layout, NestedRectanglesFollowPivotScaleAndRotation) {
    UiScene s;
    RectTransform& panel = UiFactory::CreateRect("Panel", s.root());
    panel.Place(Anchor::BottomRight, {0, 0}, {400, 200});  // x 880 .. 1280, y 0 .. 200
    RectTransform& wheel = UiFactory::CreateRect("Wheel", panel.transform());
    wheel.anchorMin = wheel.anchorMax = {0.25f, 0.5f};
    wheel.pivot = {0.5f, 0.5f};
    wheel.sizeDelta = {100, 60};
    EXPECT_EQ(wheel.screenCenter(), Vector2(980, 100));
    EXPECT_EQ(ScreenRect(wheel), Rect(930, 70, 100, 60));

    // A quarter turn about z: right turns towards up, the centre stays, the rectangle stands on end.
    wheel.transform().SetLocalRotation(Quat::Euler(0, 0, 90));
    const auto c = wheel.GetWorldCorners();
    EXPECT_NEAR(c[0].x, 1010, 1e-3f);  // the bottom-left corner swung to the lower right
    EXPECT_NEAR(c[0].y, 50, 1e-3f);
    EXPECT_NEAR(wheel.screenCenter().x, 980, 1e-3f);
    EXPECT_TRUE(wheel.ContainsScreenPoint({980, 145}));    // inside the turned rectangle (30 wide, 50 up)
    EXPECT_FALSE(wheel.ContainsScreenPoint({1025, 100}));  // inside the unturned one only

    // Scale about the pivot; local points go there and back.
    wheel.transform().SetLocalRotation(Quaternion(1, 0, 0, 0));
    wheel.transform().SetLocalScale({0.5f, 2.0f, 1});
    EXPECT_EQ(ScreenRect(wheel), Rect(955, 40, 50, 120));
    Vector2 local;
    ASSERT_TRUE(wheel.ScreenPointToLocalPoint({1000, 130}, local));
    EXPECT_EQ(local, Vector2(40, 15));
    EXPECT_EQ(wheel.LocalPointToScreen(local), Vector2(1000, 130));
    wheel.transform().SetLocalScale({0, 0, 1});
    EXPECT_FALSE(wheel.ScreenPointToLocalPoint({1000, 130}, local));
}

TEST(Layout, RaceHudHoldsTogetherOnEveryScreen) {
    // The race display's corners and centre: position and lap top-left, lap times top-right, the speedometer
    // bottom-right, pedals bottom-left, the countdown in the middle and a message band in the upper third.
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(testing::Message() << screen.size.x << "x" << screen.size.y);
        UiScene s(screen.size);
        std::vector<RectTransform*> parts;
        const auto add = [&](const char* name, Anchor a, Vector2 at, Vector2 size) {
            RectTransform& rt = UiFactory::CreateRect(name, s.root());
            rt.Place(a, at, size);
            parts.push_back(&rt);
        };
        add("Position", Anchor::TopLeft, {24, 20}, {220, 64});
        add("Lap", Anchor::TopLeft, {24, 90}, {220, 44});
        add("Times", Anchor::TopRight, {24, 20}, {260, 120});
        add("Speedometer", Anchor::BottomRight, {24, 24}, {220, 220});
        add("Pedals", Anchor::BottomLeft, {24, 24}, {300, 140});
        add("Countdown", Anchor::Center, {0, 0}, {200, 160});
        add("Message", Anchor::Top, {0, 170}, {300, 56});
        const Rect screenRect(0, 0, float(screen.size.x), float(screen.size.y));
        for (size_t i = 0; i < parts.size(); ++i) {
            const Rect a = ScreenRect(*parts[i]);
            EXPECT_EQ(Rect::Intersect(a, screenRect), a) << parts[i]->name() << " leaves the screen";
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(a.Overlaps(ScreenRect(*parts[j]))) << parts[i]->name() << " / " << parts[j]->name();
        }
    }
}

TEST(Layout, CanvasBelowAPlainRootAndPlainObjectsInBetween) {
    UiScene s;
    // A canvas kept under a persistent root that is no UI object, with a grouping object without a rectangle.
    SceneObject& keep = CreateObject("Persistent");
    SceneObject& canvasObject = CreateObject("Hud", &keep.transform());
    canvasObject.AddComponent<Canvas>();
    SceneObject& group = CreateObject("Group", &canvasObject.transform());
    RectTransform& corner = UiFactory::CreateRect("Corner", group.transform());
    corner.Place(Anchor::TopRight, {10, 10}, {100, 50});
    int clicks = 0;
    corner.gameObject().AddComponent<Image>();
    corner.gameObject().AddComponent<Button>().onClick.AddListener([&] { ++clicks; });

    EXPECT_EQ(corner.canvas(), canvasObject.GetComponent<Canvas>());
    EXPECT_EQ(ScreenRect(corner), Rect(1170, 660, 100, 50));
    s.FingerTap(0, {1220, 685});
    EXPECT_EQ(clicks, 1);
}
