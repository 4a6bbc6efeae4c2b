// The track map of a whole race: the minimap camera's picture on the race display while the race runs, with a
// pointer floating over every racer that only the minimap camera sees; and the pause screen's blinking title.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RawImage.h"
#include "game/presentation/MinimapPicture.h"
#include "game/presentation/RacerPointer.h"
#include "game/presentation/TextAlpha.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace {

TEST(TrackMap, ShowsTheMinimapCamerasPictureWithAPointerOverEveryRacerWhileRacing) {
    testsupport::HeadlessRace run(0.02f);
    engine::Engine& engine = run.engine;

    content::RaceScene::Overrides overrides;
    overrides.raceType = Trelvik::RaceManager::RaceType::Circuit;
    overrides.laps = 1;
    overrides.opponents = 3;
    overrides.seed = 777;
    content::RaceScene::RegisterShippedTracks(engine.scenes(), overrides);
    ASSERT_TRUE(engine.scenes().LoadSceneNow("sunpeak_speedway"));
    engine.RunFrames(2);

    Trelvik::MinimapPicture* map = engine::FindObjectOfType<Trelvik::MinimapPicture>(true);
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(map->frame);

    Trelvik::Statistics* player = Trelvik::Statistics::mee.get();
    ASSERT_NE(player, nullptr);
    player->AIMode();
    for (int frame = 0; frame < 1500; ++frame) {
        engine.RunFrames(1);
        if (Trelvik::RaceManager::instance->_raceState == Trelvik::RaceManager::RaceState::Racing) break;
    }
    ASSERT_EQ(Trelvik::RaceManager::instance->_raceState, Trelvik::RaceManager::RaceState::Racing);
    engine.RunFrames(150);  // three seconds down the road

    // The picture on show is what the minimap camera draws.
    EXPECT_TRUE(map->frame->activeSelf());
    const engine::Camera* overview = map->cameras[0].get();
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(overview->isActiveAndEnabled());
    const engine::RawImage* picture = map->frame->GetComponentInChildren<engine::RawImage>(true);
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(overview->targetTexture);
    EXPECT_EQ(picture->texture.get(), static_cast<const engine::Texture*>(overview->targetTexture.get()));

    // One pointer per racer, the player's among them, each high over its car; only map cameras see them.
    const int mapLayer = engine::LayerMask::NameToLayer("Minimap");
    const std::vector<Trelvik::RacerPointer*> pointers = engine::FindObjectsOfType<Trelvik::RacerPointer>();
    EXPECT_EQ(pointers.size(), engine::FindObjectsOfType<Trelvik::Statistics>().size());
    EXPECT_EQ(pointers.size(), 4u);
    int overPlayer = 0;
    // The colours a pointer draws: its mesh's colours in its material's tint.
    const auto drawnColours = [](const Trelvik::RacerPointer& pointer) {
        std::set<std::tuple<float, float, float>> out;
        const engine::Color tint = pointer.GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->color;
        for (const engine::Color& c : pointer.GetComponent<engine::MeshFilter>()->mesh->colors())
            out.insert({c.r * tint.r, c.g * tint.g, c.b * tint.b});
        return out;
    };
    const Trelvik::RacerPointer* mine = nullptr;
    for (const Trelvik::RacerPointer* pointer : pointers)
        if (&pointer->target->gameObject() == &player->gameObject()) mine = pointer;
    ASSERT_NE(mine, nullptr);
    for (const Trelvik::RacerPointer* pointer : pointers) {
        if (pointer == mine) continue;
        // Told from the player's by its shape, not by paint alone: a car painted the player's yellow still has
        // its own outline on the map.
        EXPECT_NE(pointer->GetComponent<engine::MeshFilter>()->mesh->vertices(),
                  mine->GetComponent<engine::MeshFilter>()->mesh->vertices())
            << pointer->target->gameObject().name();
    }
    // And the player's has a white edge that stands out on the dark road and the grass alike.
    EXPECT_TRUE(drawnColours(*mine).contains({1.0f, 1.0f, 1.0f}));
    for (const Trelvik::RacerPointer* pointer : pointers) {
        ASSERT_TRUE(pointer->target);
        const engine::Vector3 at = pointer->transform().position(), car = pointer->target->position();
        EXPECT_EQ(pointer->gameObject().layer(), mapLayer);
        EXPECT_NEAR(at.x, car.x, 1e-3f);
        EXPECT_NEAR(at.z, car.z, 1e-3f);
        EXPECT_GT(at.y, car.y + 15.0f);
        // An opponent's pointer wears its car's paint (as the car's body shows it); the player's stays yellow.
        const engine::MeshRenderer* drawn = pointer->GetComponent<engine::MeshRenderer>();
        const engine::Transform* body = pointer->target->Find("Body");
        ASSERT_TRUE(drawn && body);
        const engine::Color paint = body->gameObject().GetComponent<engine::MeshRenderer>()->sharedMaterials[0]->color;
        const engine::Color worn = drawn->sharedMaterials[0]->color;
        if (&pointer->target->gameObject() == &player->gameObject()) {
            ++overPlayer;
            EXPECT_EQ(worn, engine::Color::White());
        } else {
            EXPECT_EQ(worn, paint) << pointer->target->gameObject().name();
            EXPECT_NE(paint, engine::Color::White());
        }
    }
    EXPECT_EQ(overPlayer, 1);
    for (const engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>(true)) {
        const bool seesPointers = (camera->cullingMask >> mapLayer) & 1u;
        EXPECT_EQ(seesPointers, camera->targetTexture != nullptr) << camera->gameObject().name();
    }

    // Paused, the minimap camera stops and the map is off the screen.
    Trelvik::RaceManager::instance->PauseRace();
    engine.RunFrames(2);
    EXPECT_FALSE(overview->isActiveAndEnabled());
    EXPECT_FALSE(map->frame->activeInHierarchy());
    // The pause screen's title blinks on real time while the game stands still.
    const Trelvik::TextAlpha* blink = engine::FindObjectOfType<Trelvik::TextAlpha>();
    ASSERT_NE(blink, nullptr);
    ASSERT_TRUE(blink->text);
    EXPECT_EQ(blink->text->text(), "PAUSED");
    const float before = blink->text->color.a;
    engine.RunFrames(10);
    EXPECT_GT(std::fabs(blink->text->color.a - before), 0.05f);
}

}  // namespace
