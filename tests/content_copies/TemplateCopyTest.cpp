// Every copy the game makes points at its own parts, never back at what it was copied from. The race scene of
// every race type is built and raced for a few seconds, then every object template (vehicles, smoke, racer labels,
// pointers ...) and every live object tree of the scene (the racers as a ghost copies them, the race display,
// the cameras, the track) is copied: a Ref field that its class's RemapRefs does not list is reported by the
// engine at once, naming the class and what the copy still points at.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/race/RaceManager.h"

namespace {

using Trelvik::RaceManager;

class TemplateCopies : public ::testing::TestWithParam<RaceManager::RaceType> {
protected:
    TemplateCopies() {
        sink_ = engine::Log::AttachSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~TemplateCopies() override { engine::Log::DetachSink(sink_); }

    // The roots of a scene, as they are now (copying adds objects).
    static std::vector<engine::SceneObject*> Roots(const engine::Scene& scene) {
        std::vector<engine::SceneObject*> roots;
        for (const auto& o : scene.objects())
            if (o && !o->parentObject()) roots.push_back(o.get());
        return roots;
    }

    // Copies each tree into the template store, where copies never wake, and drops the copy again.
    void CopyEach(const std::vector<engine::SceneObject*>& roots) {
        for (engine::SceneObject* root : roots) {
            engine::SceneObject& copy = engine.templates().Instantiate(*root);
            engine::DestroyImmediate(copy);
            ++copied;
        }
    }

    testsupport::HeadlessRace race{0.02f};
    engine::Engine& engine = race.engine;
    std::vector<std::string> errors;
    int copied = 0;

private:
    int sink_ = 0;
};

TEST_P(TemplateCopies, NoCopyPointsBackAtItsOriginal) {
    content::RaceScene::Overrides overrides;
    overrides.raceType = GetParam();
    overrides.laps = 1;
    overrides.opponents = 3;
    overrides.seed = 4242;
    ASSERT_TRUE(testsupport::LoadShippedRace(engine, "kestrel_pass", overrides));
    // Past the countdown and a few seconds into the race, so the racers' drivers, trackers and the display hold
    // what they hold mid-race.
    engine.RunGameSeconds(8.0);
    ASSERT_NE(RaceManager::instance.get(), nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();

    CopyEach(Roots(engine.templates()));
    CopyEach(Roots(engine.scene()));
    EXPECT_GT(copied, 10);
    for (const std::string& e : errors) ADD_FAILURE() << e;
}

INSTANTIATE_TEST_SUITE_P(RaceTypes, TemplateCopies,
                         ::testing::Values(RaceManager::RaceType::Circuit, RaceManager::RaceType::LapKnockout,
                                           RaceManager::RaceType::TimeTrial, RaceManager::RaceType::SpeedTrap,
                                           RaceManager::RaceType::Checkpoints, RaceManager::RaceType::Elimination,
                                           RaceManager::RaceType::Drift),
                         [](const auto& info) { return std::string(RaceManager::RaceTypeName(info.param)); });

}  // namespace
