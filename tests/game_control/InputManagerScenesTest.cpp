// The input manager across scene loads: a race scene's manager goes with its scene unless it is marked to stay,
// and the one left is still the manager the player's controls read.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSubsystem.h"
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

}  // namespace
}  // namespace controltest
