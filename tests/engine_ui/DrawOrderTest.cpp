// What the canvas hands the renderer: graphics in sibling order, canvases by sort order, group fades multiplied
// in, and nothing for hidden or switched-off graphics.
#include "UiTestScene.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/CanvasGroup.h"

using namespace engine;
using uitest::UiScene;

namespace {
Image& Square(const char* name, Transform& parent, const Color& c) {
    Image& img = UiFactory::CreatePanel(name, parent, c, 0);
    img.rectTransform()->sizeDelta = {10, 10};
    return img;
}

// One entry per drawn quad: its colour (RGBA8) and the batch's sort order.
std::vector<std::pair<uint32_t, int>> Drawn(Canvas2D& canvas) {
    std::vector<std::pair<uint32_t, int>> out;
    for (uint32_t b : canvas.SortedBatches()) {
        const CanvasBatch& batch = canvas.batches()[b];
        for (uint32_t v = batch.firstVertex; v < batch.firstVertex + batch.vertexCount; v += 6)
            out.push_back({canvas.vertices()[v].color, batch.order});
    }
    return out;
}
}  // namespace

TEST(DrawOrder, SiblingsThenSortOrderWithGroupFades) {
    UiScene s;
    const Color red = Color::Red(), green = Color::Green(), blue = Color::Blue(), white = Color::White();
    Image& a = Square("A", s.root(), red);
    Image& b = Square("B", s.root(), green);
    Square("B1", b.transform(), blue);  // children after their parent
    Canvas& over = UiFactory::CreateCanvas("Over", 5);
    Square("Top", over.transform(), white);
    Canvas& under = UiFactory::CreateCanvas("Under", -5);
    Square("Bottom", under.transform(), Color::Yellow());
    Square("Hidden", s.root(), Color::Cyan()).gameObject().SetActive(false);
    Square("Off", s.root(), Color::Magenta()).SetEnabled(false);

    b.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    a.transform().SetAsLastSibling();  // A now draws after B's branch

    Canvas2D canvas;
    UiSubsystem::DrawCanvases(canvas);
    const auto drawn = Drawn(canvas);
    const std::vector<std::pair<uint32_t, int>> expected = {
        {Color::Yellow().ToRgba8(), -5},
        {green.WithAlpha(0.5f).ToRgba8(), 0},
        {blue.WithAlpha(0.5f).ToRgba8(), 0},
        {red.ToRgba8(), 0},
        {white.ToRgba8(), 5},
    };
    EXPECT_EQ(drawn, expected);
}

TEST(DrawOrder, SwappedGraphicsAndCopiesDrawTheirOwnParts) {
    UiScene s;
    Image& first = Square("Badge", s.root(), Color::Red());
    SceneObject& badge = first.gameObject();
    Canvas2D canvas;
    UiSubsystem::DrawCanvases(canvas);
    canvas.Clear();

    // The same number of components as before, but another graphic.
    DestroyImmediate(first);
    badge.AddComponent<Image>().color = Color::Green();
    SceneObject& copy = Instantiate(badge, &s.root());
    copy.GetComponent<Image>()->color = Color::Blue();
    UiSubsystem::DrawCanvases(canvas);
    const auto drawn = Drawn(canvas);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].first, Color::Green().ToRgba8());
    EXPECT_EQ(drawn[1].first, Color::Blue().ToRgba8());
}
