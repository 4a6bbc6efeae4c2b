// Name labels over the opponents and how they keep clear of each other, the pointers and the minimap camera that
// follow the racers, the track map, the radar minimap's markers and arrow, the waypoint arrow and the blinking text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiFactory.h"
#include "game/presentation/InnerMap.h"
#include "game/presentation/MapArrow.h"
#include "game/presentation/MapCanvasController.h"
#include "game/presentation/MapMarker.h"
#include "game/presentation/MapTrackOutline.h"
#include "game/presentation/MarkerGroup.h"
#include "game/presentation/MinimapFollowTarget.h"
#include "game/presentation/MinimapPicture.h"
#include "game/presentation/RacerLabelScale.h"
#include "game/presentation/RacerLabelStack.h"
#include "game/presentation/RacerName.h"
#include "game/presentation/RacerPointer.h"
#include "game/presentation/TextAlpha.h"
#include "game/presentation/WaypointArrow.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

using namespace engine;
using Trelvik::MapCanvasController;
using Trelvik::MapMarker;
using Trelvik::RaceManager;
using Trelvik::RacerLabelStack;
using Trelvik::RacerName;
using Trelvik::Statistics;

namespace {

class LabelTest : public ::testing::Test {
protected:
    LabelTest() {
        Log::SetStderrEnabled(false);
        race = &CreateObject("RaceManager").AddComponent<RaceManager>();
        race->_raceState = RaceManager::RaceState::Racing;
        SceneObject& me = CreateObject("Player");
        me.SetTag("Player");
        player = &me.AddComponent<Statistics>();
    }

    // An opponent at `at` (the player stands at the origin looking along +z) holding `rank`, with its label.
    RacerName& Opponent(const Vector3& at, int rank, RacerName::DisplayMode mode) {
        SceneObject& car = CreateObject("Opponent" + std::to_string(rank));
        car.transform().SetPosition(at);
        Statistics& stats = car.AddComponent<Statistics>();
        stats.rank = rank;
        stats.racerDetails.racerName = "Racer " + std::to_string(rank);
        SceneObject& label = CreateObject("Label");
        RacerName& name = label.AddComponent<RacerName>();
        name.displayMode = mode;
        name.positionOffset = Vector3(0.0f);
        SceneObject& lines = CreateObject("Lines", &label.transform());
        float baseline = 0.0f;
        for (const char* part : {"Distance", "Name", "Position"}) {
            SceneObject& line = CreateObject(part, &lines.transform());
            line.transform().SetLocalPosition(Vector3(0.0f, baseline, 0.0f));
            baseline += 0.4f;
            TextMesh& text = line.AddComponent<TextMesh>();
            text.size = 0.36f;
            text.anchor = TextAnchor::LowerCenter;
            if (std::string(part) == "Position") name.racerPosition = text;
            if (std::string(part) == "Name") name.racerName = text;
            if (std::string(part) == "Distance") name.racerDistance = text;
        }
        name.target = car.transform();
        name.Initialize();
        return name;
    }
    static bool Shown(const RacerName& name) { return name.racerName->gameObject().activeInHierarchy(); }

    Engine engine;
    RaceManager* race = nullptr;
    Statistics* player = nullptr;
};

TEST_F(LabelTest, ShowsOnlyNearRacersAheadOfThePlayerWhileRacing) {
    player->rank = 3;
    using Mode = RacerName::DisplayMode;
    RacerName& near = Opponent({0, 0, 12.9f}, 1, Mode::AlwaysDisplay);
    RacerName& far = Opponent({0, 0, 31.0f}, 2, Mode::AlwaysDisplay);
    RacerName& behind = Opponent({0, 0, -5.0f}, 4, Mode::AlwaysDisplay);
    for (RacerName* n : {&near, &far, &behind}) n->Update();
    EXPECT_TRUE(Shown(near));
    EXPECT_FALSE(Shown(far));
    EXPECT_FALSE(Shown(behind));
    EXPECT_EQ(near.racerDistance->text(), "12M");
    EXPECT_EQ(near.racerPosition->text(), "1");
    EXPECT_EQ(near.racerName->text(), "Racer 1");

    // Anything but racing (the grid, a pause, the results) hides every label.
    race->_raceState = RaceManager::RaceState::Paused;
    near.Update();
    EXPECT_FALSE(Shown(near));
}

TEST_F(LabelTest, OnlyRankAheadLabelsTheRacerOnePlaceAheadOfThePlayer) {
    player->rank = 3;
    using Mode = RacerName::DisplayMode;
    RacerName& first = Opponent({-2, 0, 10}, 1, Mode::OnlyRankAhead);
    RacerName& second = Opponent({0, 0, 8}, 2, Mode::OnlyRankAhead);
    RacerName& fourth = Opponent({2, 0, 6}, 4, Mode::OnlyRankAhead);
    for (RacerName* n : {&first, &second, &fourth}) n->Update();
    EXPECT_FALSE(Shown(first));
    EXPECT_TRUE(Shown(second));
    EXPECT_FALSE(Shown(fourth));
}

// The screen rectangle of a label's lines as the player's camera sees them.
struct Box {
    float left, right, bottom, top;
};
Box ScreenBox(const Camera& camera, const RacerName& label) {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    for (const TextMesh* text : {label.racerPosition.get(), label.racerName.get(), label.racerDistance.get()}) {
        const Vector2 size = const_cast<TextMesh*>(text)->textSize();
        const Vector3 foot = text->transform().position();
        for (const Vector3& corner : {foot - Vector3(size.x * 0.5f, 0, 0), foot + Vector3(size.x * 0.5f, size.y, 0)}) {
            const Vector3 p = camera.WorldToScreenPoint(corner);
            left = std::min(left, p.x), right = std::max(right, p.x);
            bottom = std::min(bottom, p.y), top = std::max(top, p.y);
        }
    }
    return {left, right, bottom, top};
}
bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && a.right > b.left && a.bottom < b.top && a.top > b.bottom;
}

TEST_F(LabelTest, LabelsThatWouldCoverEachOtherStackNearestLowestAndSettleBackWhenApart) {
    SceneObject& eye = CreateObject("Camera");
    eye.transform().SetPosition(Vector3(0.0f, 1.5f, -4.0f));
    Camera& camera = eye.AddComponent<Camera>();
    RacerLabelStack& stack = eye.AddComponent<RacerLabelStack>();
    stack.view = camera;
    stack.easeSpeed = 1000.0f;  // straight to the place it eases to

    using Mode = RacerName::DisplayMode;
    RacerName& near = Opponent({-0.5f, 0, 12.0f}, 1, Mode::AlwaysDisplay);  // side by side with the next
    RacerName& far = Opponent({0.5f, 0, 14.0f}, 2, Mode::AlwaysDisplay);
    RacerName& alone = Opponent({9.0f, 0, 12.0f}, 3, Mode::AlwaysDisplay);  // well to the right
    engine.RunFrames(2);
    ASSERT_TRUE(Shown(near) && Shown(far) && Shown(alone));
    EXPECT_EQ(stack.LiftOf(near), 0.0f);
    EXPECT_EQ(stack.LiftOf(alone), 0.0f);
    EXPECT_GT(stack.LiftOf(far), 0.5f);
    EXPECT_FALSE(Overlap(ScreenBox(camera, near), ScreenBox(camera, far)));
    // The label itself stays where it hangs (its distance to the player is unchanged); only its lines rose.
    EXPECT_NEAR(far.transform().position().y, 0.0f, 1e-4f);

    // Once placed, stacking the labels allocates nothing.
    {
        testalloc::Scope scope;
        stack.LateUpdate();
        EXPECT_EQ(scope.allocations(), 0u);
    }

    // Side by side, the lifted label stays on top until the other is clearly nearer.
    far.target->SetPosition(Vector3(0.5f, 0, 11.5f));
    engine.RunFrames(2);
    EXPECT_GT(stack.LiftOf(far), 0.5f);
    EXPECT_EQ(stack.LiftOf(near), 0.0f);
    far.target->SetPosition(Vector3(0.5f, 0, 9.0f));
    engine.RunFrames(2);
    EXPECT_EQ(stack.LiftOf(far), 0.0f);
    EXPECT_GT(stack.LiftOf(near), 0.5f);

    // Apart again, the lifted label comes back down.
    far.target->SetPosition(Vector3(-9.0f, 0, 14.0f));
    engine.RunFrames(2);
    EXPECT_EQ(stack.LiftOf(far), 0.0f);
    EXPECT_EQ(stack.LiftOf(near), 0.0f);
    EXPECT_EQ(far.transform().GetChild(0)->localPosition().y, 0.0f);
}

// A label right in front of the lens measures thousands of pixels. Lifted over it, the next one's bottom landed a
// float rounding short of the top it was lifted to, and the lift was tried again for ever: the frame never ended.
// These are the blocks of a race that hung so.
TEST(RacerLabelStackTest, ALiftOverAHugeLabelCloseToTheLensEnds) {
    RacerLabelStack::Block lens, next;
    lens.left = -2386.34692f, lens.right = 353.718201f, lens.bottom = 479.922058f, lens.top = 1982.64001f;
    next.left = 16.8477173f, next.right = 284.672516f, next.bottom = 356.434387f, next.top = 505.163574f;
    EXPECT_NEAR(RacerLabelStack::RaiseToClear(next, &lens, 1, 2.0f), 1982.64001f + 2.0f - 356.434387f, 1e-3f);
    // Apart, nothing moves; one over another, the block goes over both.
    RacerLabelStack::Block low = next, high = next;
    low.left = high.left = 5000.0f, low.right = high.right = 5100.0f;
    high.bottom = low.top + 1.0f, high.top = high.bottom + 100.0f;
    EXPECT_EQ(RacerLabelStack::RaiseToClear(next, &lens, 0, 2.0f), 0.0f);
    RacerLabelStack::Block both[] = {low, high};
    RacerLabelStack::Block block = low;
    EXPECT_FLOAT_EQ(RacerLabelStack::RaiseToClear(block, both, 2, 2.0f), high.top + 2.0f - low.bottom);
}

TEST_F(LabelTest, OnAScreenHeldUprightTheLabelsKeepTheirSizeNextToTheScreensWriting) {
    SceneObject& eye = CreateObject("Camera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.keepWidthBelowAspect = 16.0f / 9.0f;  // as the race cameras: upright, the view widens
    Trelvik::RacerLabelScale& scale = eye.AddComponent<Trelvik::RacerLabelScale>();
    scale.view = camera;
    RacerName& label = Opponent({0, 0, 12.0f}, 1, RacerName::DisplayMode::AlwaysDisplay);
    const auto heightOnScreen = [&](int width, int height) {
        camera.targetTexture = RenderTexture::Create(width, height, false);
        engine.RunFrames(2);
        const Box box = ScreenBox(camera, label);
        // Against the shorter side, which the screen's own writing follows.
        return (box.top - box.bottom) / static_cast<float>(std::min(width, height));
    };
    const float wide = heightOnScreen(1280, 720);
    EXPECT_EQ(scale.scale(), 1.0f);
    EXPECT_EQ(label.racerName->size, 0.36f);
    for (const glm::ivec2 upright : {glm::ivec2(720, 1280), glm::ivec2(1080, 2340)}) {
        SCOPED_TRACE(upright.y);
        EXPECT_NEAR(heightOnScreen(upright.x, upright.y), wide, wide * 0.03f);
        EXPECT_GT(scale.scale(), 1.7f);
    }
    // Two labels clear of each other on the upright screen stay where they hang: the stack measures them with
    // the angle the camera draws at.
    RacerLabelStack& stack = eye.AddComponent<RacerLabelStack>();
    stack.view = camera;
    RacerName& beside = Opponent({4.0f, 0, 12.0f}, 2, RacerName::DisplayMode::AlwaysDisplay);
    heightOnScreen(720, 1280);
    EXPECT_FALSE(Overlap(ScreenBox(camera, label), ScreenBox(camera, beside)));
    EXPECT_EQ(stack.LiftOf(label) + stack.LiftOf(beside), 0.0f);

    // Wide again: the labels' own sizes and spacing.
    heightOnScreen(2340, 1080);
    EXPECT_EQ(label.racerName->size, 0.36f);
    EXPECT_FLOAT_EQ(label.racerPosition->transform().localPosition().y, 0.8f);
}

TEST_F(LabelTest, OverATallVehicleTheLinesStartAboveTheRoof) {
    SceneObject& eye = CreateObject("Camera");
    Camera& camera = eye.AddComponent<Camera>();
    eye.AddComponent<RacerLabelStack>().view = camera;
    RacerName& truck = Opponent({0, 0, 12.0f}, 1, RacerName::DisplayMode::AlwaysDisplay);
    RacerName& car = Opponent({8, 0, 12.0f}, 2, RacerName::DisplayMode::AlwaysDisplay);
    SceneObject& body = CreateObject("Body", truck.target.get());
    body.transform().SetLocalPosition(Vector3(0, 1.5f, 0));  // 3 m tall
    body.AddComponent<MeshFilter>(MeshBuilder::Box(Vector3(2, 3, 5)));
    body.AddComponent<MeshRenderer>();
    engine.RunFrames(2);
    EXPECT_NEAR(truck.transform().GetChild(0)->position().y, 3.25f, 1e-3f);
    EXPECT_NEAR(truck.transform().position().y, 0.0f, 1e-4f);  // the label itself hangs where it did
    EXPECT_EQ(car.transform().GetChild(0)->localPosition().y, 0.0f);
}

TEST(RacerNameText, DistancesAreCutToWholeMetresAndLongNamesEndInAnEllipsis) {
    std::string out;
    for (auto [metres, text] : {std::pair{12.9f, "12M"}, {0.2f, "0M"}, {30.0f, "30M"}}) {
        RacerName::FormatDistance(metres, out);
        EXPECT_EQ(out, text);
    }
    EXPECT_EQ(RacerName::ClippedName("Kai Moreau"), "Kai Moreau");
    const std::string clipped = RacerName::ClippedName("Maximiliana Wolkenstein-Ebersberg");
    EXPECT_EQ(clipped, "Maximiliana Wol\u2026");
    // A name cut inside a two-byte letter keeps whole letters.
    EXPECT_EQ(RacerName::ClippedName("\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9"
                                     "\u00c9\u00c9\u00c9\u00c9"),
              "\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u00c9\u2026");
}

// ---- the canvas minimap -----------------------------------------------------------------------------------

class MinimapTest : public ::testing::Test {
protected:
    MinimapTest() {
        Log::SetStderrEnabled(false);
        Canvas& canvas = UiFactory::CreateCanvas("Canvas");
        RectTransform& root = UiFactory::CreateRect("Map", canvas.transform());
        root.sizeDelta = Vector2(100.0f, 100.0f);
        UiFactory::CreateRect("Inner", root.transform()).gameObject().AddComponent<Trelvik::InnerMap>();
        UiFactory::CreateImage("Arrow", root.transform(), nullptr, Color::White())
            .gameObject()
            .AddComponent<Trelvik::MapArrow>();
        UiFactory::CreateRect("Group", root.transform()).gameObject().AddComponent<Trelvik::MarkerGroup>();
        map = &root.gameObject().AddComponent<MapCanvasController>();
        map->radarDistance = 10.0f;
        map->maxRadarDistance = 20.0f;
        map->hideOutOfRadius = false;
        map->useOpacity = true;
        SceneObject& me = CreateObject("Player");
        me.SetTag("Player");
        player = &me.transform();
    }
    ~MinimapTest() override { MapCanvasController::_instance.reset(); }

    MapMarker& Marker(const Vector3& at) {
        SceneObject& object = CreateObject("Thing");
        object.transform().SetPosition(at);
        MapMarker& marker = object.AddComponent<MapMarker>();
        marker.markerSprite = Sprite::Circle();
        marker.markerSize = 6.0f;
        return marker;
    }

    Engine engine;
    MapCanvasController* map = nullptr;
    Transform* player = nullptr;
};

TEST_F(MinimapTest, MarkersInsideTheRadarSitAtTheirDistanceAndFadeOnTheRimBeyondIt) {
    EXPECT_FLOAT_EQ(map->innerMapRadius, 50.0f);
    MapMarker& inside = Marker({0, 0, 5});
    MapMarker& rim = Marker({15, 3, 0});
    MapMarker& faint = Marker({0, 0, -19.5f});
    MapMarker& gone = Marker({25, 0, 0});
    engine.RunFrames(10);  // the map takes the player 0.1 s after its start
    ASSERT_EQ(map->playerTransform.get(), player);

    ASSERT_TRUE(inside.isVisible());
    EXPECT_FLOAT_EQ(inside.markerImage->color.a, 1.0f);
    // Half the radar distance: half way to the rim, less half the marker.
    EXPECT_NEAR(inside.markerImage->rectTransform()->anchoredPosition.y, (50.0f - 3.0f) * 0.5f, 1e-4f);

    ASSERT_TRUE(rim.isVisible());
    EXPECT_NEAR(rim.markerImage->color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(rim.markerImage->rectTransform()->anchoredPosition.x, 47.0f, 1e-4f);

    ASSERT_TRUE(faint.isVisible());
    EXPECT_NEAR(faint.markerImage->color.a, 0.3f, 1e-6f);  // 0.05 raised to the floor
    EXPECT_NEAR(faint.markerImage->rectTransform()->anchoredPosition.y, -47.0f, 1e-4f);

    EXPECT_FALSE(gone.isVisible());

    // Switched off, or with the rim off, the markers leave the map.
    inside.isActive = false;
    map->hideOutOfRadius = true;
    engine.RunFrames(1);
    EXPECT_FALSE(inside.isVisible());
    EXPECT_FALSE(rim.isVisible());
}

TEST_F(MinimapTest, ARadarWithNoRoomForTheRimAndAMarkerWithNoSpriteAreReported) {
    LogCapture log;
    map->maxRadarDistance = 10.0f;
    MapMarker& rim = Marker({15, 0, 0});
    rim.markerSprite = nullptr;
    engine.RunFrames(10);
    EXPECT_TRUE(log.Contains(LogLevel::Error, " Please, specify the marker sprite."));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Max radar distance should be bigger than radar distance"));
    EXPECT_FALSE(rim.isVisible());
}

TEST_F(MinimapTest, TheArrowTurnsAgainstThePlayersHeadingUnlessTheMapTurns) {
    engine.RunFrames(10);
    player->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
    engine.RunFrames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, map->mapArrow->rotation()), -90.0f, 1e-3f);

    map->rotateMap = true;
    engine.RunFrames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, map->mapArrow->transform().eulerAngles().z), 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, map->transform().localEulerAngles().z), 90.0f, 1e-3f);
}

// The road's square, 20 m a side, with one corner under the player: 4.7 map units a metre (rim 50, less 3).
TEST_F(MinimapTest, TheRoadsBarsLieAlongTheirPiecesCutAtTheRimAndSlideWithThePlayer) {
    SceneObject& route = CreateObject("Route");
    for (const Vector3 at : {Vector3(0, 0, 0), Vector3(20, 0, 0), Vector3(20, 0, 20), Vector3(0, 0, 20)})
        CreateObject("Node", &route.transform()).transform().SetPosition(at);
    auto& outline =
        UiFactory::CreateRect("Road", map->transform()).gameObject().AddComponent<Trelvik::MapTrackOutline>();
    outline.route = route.transform();
    engine.RunFrames(10);
    ASSERT_EQ(outline.segmentCount(), 4);
    const auto shown = [&](int i) { return outline.bar(i)->gameObject().activeSelf(); };
    const auto at = [&](int i) { return outline.bar(i)->rectTransform()->anchoredPosition; };
    const auto length = [&](int i) { return outline.bar(i)->rectTransform()->sizeDelta.x - 2.5f; };
    const auto turn = [&](int i) { return Mathf::DeltaAngle(0.0f, outline.bar(i)->transform().localEulerAngles().z); };

    // From the corner out to the rim along +x, and back down from the rim along -z (the map's -y).
    ASSERT_TRUE(shown(0));
    EXPECT_NEAR(at(0).x, 23.5f, 1e-3f);
    EXPECT_NEAR(at(0).y, 0.0f, 1e-3f);
    EXPECT_NEAR(length(0), 47.0f, 1e-3f);
    EXPECT_NEAR(turn(0), 0.0f, 1e-3f);
    ASSERT_TRUE(shown(3));
    EXPECT_NEAR(at(3).y, 23.5f, 1e-3f);
    EXPECT_NEAR(turn(3), -90.0f, 1e-3f);
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(shown(2));

    // 10 m along and 2 m in: the first side crosses the whole map 9.4 below the middle; the corners are off it.
    player->SetPosition(Vector3(10, 0, 2));
    engine.RunFrames(1);
    ASSERT_TRUE(shown(0));
    EXPECT_NEAR(at(0).x, 0.0f, 1e-3f);
    EXPECT_NEAR(at(0).y, -9.4f, 1e-3f);
    EXPECT_NEAR(length(0), 2.0f * std::sqrt(47.0f * 47.0f - 9.4f * 9.4f), 1e-2f);
    EXPECT_NEAR(turn(0), 0.0f, 1e-3f);
    EXPECT_FALSE(shown(3));

    // Back at the corner, the bar that came back is still turned along its side.
    player->SetPosition(Vector3(0, 0, 1));
    engine.RunFrames(1);
    ASSERT_TRUE(shown(3));
    EXPECT_NEAR(at(3).y, (47.0f - 4.7f) * 0.5f, 1e-3f);
    EXPECT_NEAR(length(3), 47.0f + 4.7f, 1e-3f);
    EXPECT_NEAR(turn(3), -90.0f, 1e-3f);
}

TEST(MinimapAbsent, AMarkerWithoutAMapTakesItsObjectAway) {
    Engine engine;
    Log::SetStderrEnabled(false);
    SceneObject& car = CreateObject("Car");
    SceneObject& holder = CreateObject("MapMarker", &car.transform());
    holder.AddComponent<MapMarker>().markerSprite = Sprite::Circle();
    Ref<SceneObject> marker(&holder);
    engine.RunFrames(2);
    EXPECT_FALSE(marker);
    EXPECT_EQ(car.transform().childCount(), 0);
}

// ---- the waypoint arrow and the blinking text ------------------------------------------------------------

TEST(WaypointArrowTest, TurnsOnlyItsHeadingTowardTheNextNodeWhileTheRaceRuns) {
    Engine engine;
    Log::SetStderrEnabled(false);
    RaceManager& race = CreateObject("RaceManager").AddComponent<RaceManager>();
    SceneObject& arrow = CreateObject(Trelvik::WaypointArrow::kArrowName);
    SceneObject& node = CreateObject("Node");
    node.transform().SetPosition(Vector3(50.0f, 20.0f, 0.0f));  // to the right and above
    SceneObject& car = CreateObject("Car");
    car.SetActive(false);
    Statistics& stats = car.AddComponent<Statistics>();
    stats.path.emplace_back(node.transform());
    Trelvik::WaypointArrow& pointer = car.AddComponent<Trelvik::WaypointArrow>();
    pointer.rotateSpeed = 1000.0f;  // turns the whole way in one frame
    stats.SetEnabled(false);
    car.SetActive(true);

    engine.RunFrames(1);
    EXPECT_FALSE(arrow.activeSelf());  // not started yet
    race.raceStarted = true;
    engine.RunFrames(1);
    ASSERT_TRUE(arrow.activeSelf());
    const Vector3 e = arrow.transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, e.x), 0.0f, 1e-3f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, e.z), 0.0f, 1e-3f);
    race.raceCompleted = true;
    engine.RunFrames(1);
    EXPECT_FALSE(arrow.activeSelf());
}

// ---- pointers, the minimap camera and the track map ---------------------------------------------------------

TEST(RacerPointerTest, HoversAtItsHeightOverTheStartAndTurnsOnlyWithTheRacersHeading) {
    Engine engine;
    SceneObject& car = CreateObject("Car");
    car.transform().SetPositionAndRotation(Vector3(5, 3, 7), Quat::Euler(0, 30, 0));
    SceneObject& marker = CreateObject("Pointer");
    Trelvik::RacerPointer& pointer = marker.AddComponent<Trelvik::RacerPointer>();
    pointer.target = car.transform();
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(pointer.wantedHeight, 28.0f);

    // Up a hill, nose up and leaning: the pointer keeps its height and takes only the heading.
    car.transform().SetPositionAndRotation(Vector3(-20, 15, 40), Quat::Euler(-20, 120, 10));
    engine.RunFrames(1);
    const Vector3 at = marker.transform().position();
    EXPECT_NEAR(Vec::Distance(at, Vector3(-20, 28, 40)), 0.0f, 1e-3f);
    const Vector3 e = marker.transform().eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 120.0f), 0.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, e.x), 0.0f, 1e-2f);
    EXPECT_NEAR(Mathf::DeltaAngle(0.0f, e.z), 0.0f, 1e-2f);

    // Its racer gone (knocked out), the pointer stays put.
    Destroy(car);
    engine.RunFrames(1);
    EXPECT_NEAR(Vec::Distance(marker.transform().position(), at), 0.0f, 1e-4f);
}

TEST(MinimapFollowTargetTest, FindsThePlayerAndFollowsWhatItIsAskedTo) {
    Engine engine;
    SceneObject& rig = CreateObject("MapCamera");
    rig.transform().SetPositionAndRotation(Vector3(1, 500, 2), Quat::Euler(90, 0, 0));
    Trelvik::MinimapFollowTarget& follow = rig.AddComponent<Trelvik::MinimapFollowTarget>();
    engine.RunFrames(1);  // no player yet: nothing moves
    EXPECT_NEAR(Vec::Distance(rig.transform().position(), Vector3(1, 500, 2)), 0.0f, 1e-4f);

    SceneObject& car = CreateObject("Player");
    car.SetTag("Player");
    car.transform().SetPositionAndRotation(Vector3(30, 4, -60), Quat::Euler(5, 75, 0));
    follow.followRotation = true;
    engine.RunFrames(1);  // turning only
    EXPECT_NEAR(Vec::Distance(rig.transform().position(), Vector3(1, 500, 2)), 0.0f, 1e-4f);
    Vector3 e = rig.transform().eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 90.0f), 0.0f, 1e-2f);  // still looking straight down
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 75.0f), 0.0f, 1e-2f);

    follow.followPosition = true;
    engine.RunFrames(1);
    EXPECT_NEAR(Vec::Distance(rig.transform().position(), Vector3(30, 100, -60)), 0.0f, 1e-3f);
}

TEST(MinimapPictureTest, TheTrackMapShowsOnlyWhileOneOfItsCamerasDraws) {
    Engine engine;
    SceneObject& race = CreateObject("Overview");
    Camera& overview = race.AddComponent<Camera>();
    overview.SetEnabled(false);
    SceneObject& mission = CreateObject("CloseUp");
    Camera& closeUp = mission.AddComponent<Camera>();
    mission.SetActive(false);
    SceneObject& map = CreateObject("TrackMap");
    Trelvik::MinimapPicture& picture = map.AddComponent<Trelvik::MinimapPicture>();
    SceneObject& frame = CreateObject("Frame", &map.transform());
    picture.frame = frame;
    picture.cameras = {overview, closeUp};

    engine.RunFrames(1);
    EXPECT_FALSE(frame.activeSelf());  // the grid: nothing draws yet
    overview.SetEnabled(true);
    engine.RunFrames(1);
    EXPECT_TRUE(frame.activeSelf());
    overview.SetEnabled(false);
    mission.SetActive(true);
    engine.RunFrames(1);
    EXPECT_TRUE(frame.activeSelf());
    Destroy(mission);
    engine.RunFrames(2);  // gone at the end of the first
    EXPECT_FALSE(frame.activeSelf());
}

TEST(TextAlphaTest, FadesInAndOutEveryTwoOverFadeSpeedSeconds) {
    for (auto [t, alpha] : {std::pair{0.0, 0.0f}, {0.25, 0.5f}, {0.5, 1.0f}, {0.75, 0.5f}, {1.0, 0.0f}, {1.5, 1.0f}})
        EXPECT_NEAR(Trelvik::TextAlpha::AlphaAt(t, 2.0f), alpha, 1e-5f) << t;
}

}  // namespace
