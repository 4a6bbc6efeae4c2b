// The input manager across scene loads: a race scene's manager goes with its scene unless it is marked to stay,
// and the one left is still the manager the player's controls read.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSubsystem.h"
#include "game/control/ControlBindings.h"
#include "game/control/InputManager.h"

namespace controltest {
namespace {

using Trelvik::InputManager;

TEST(InputManagerScenes, StaysForTheNextSceneOnlyWhenMarkedTo) {
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        engine::Log::SetStderrEnabled(false);
        engine::Engine engine;
        engine::InputSubsystem::InstallScripted(engine);
        engine.scenes().Register("Race", [keep](engine::Scene& scene) {
            scene.CreateObject("InputManager").AddComponent<InputManager>().dontDestroyOnLoad = keep;
        });
        engine.scenes().Register("Menu", [](engine::Scene&) {});
        ASSERT_TRUE(engine.scenes().LoadSceneNow("Race"));
        engine.RunFrames(1);
        const InputManager* raced = InputManager::instance.get();
        ASSERT_NE(raced, nullptr);

        ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
        engine.RunFrames(1);
        EXPECT_EQ(InputManager::instance.get(), keep ? raced : nullptr);
    }
}

// A damaged input file falls back on the built-in mapping with one error line for the whole run, however many
// scenes bring their input manager up and however often the controls page asks for the shipped mapping.
TEST(InputManagerScenes, ADamagedInputFileIsReportedOnce) {
    const std::filesystem::path before = engine::Resources::AssetsDirectory();
    testfs::TempDir assets("bad-input");
    testfs::WriteBytes(assets.path() / "input.json", "{\"inputs\": [");
    engine::Resources::SetAssetsDirectory(assets.path());
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    {
        engine::Engine engine;
        engine::InputSubsystem::InstallScripted(engine);
        engine.scenes().Register(
            "Race", [](engine::Scene& scene) { scene.CreateObject("InputManager").AddComponent<InputManager>(); });
        for (int load = 0; load < 2; ++load) {
            ASSERT_TRUE(engine.scenes().LoadSceneNow("Race"));
            engine.RunFrames(1);
        }
        EXPECT_EQ(Trelvik::ControlBindings::ShippedMapping().entries.size(),
                  engine::InputMapping::Defaults().entries.size());
    }
    engine::Resources::SetAssetsDirectory(before);
    int reports = 0;
    for (const engine::LogEntry& e : log.entries())
        if (e.text.find("input.json") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace controltest
