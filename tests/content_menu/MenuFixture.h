#pragma once
// The whole game headless, as `./run --headless` builds it: the start-up scene, the menu and the career's race
// scenes registered, a scripted finger on the buttons (through the UI's events, as a player's), fixed 0.02 s frames
// and a fresh store in memory.
#include <gtest/gtest.h>

#include <string>

#include "content/BootScene.h"
#include "content/MenuScene.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/platform/Platform.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiSubsystem.h"
#include "game/career/Levelmanager.h"
#include "game/menu/MenuManager.h"
#include "game/state/PlayerData.h"

namespace menutest {

using Trelvik::MenuManager;
using State = MenuManager::State;

inline engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.headlessFrameTime = 0.02;
    config.seed = 12345;
    return config;
}

class MenuFixture : public ::testing::Test {
protected:
    MenuFixture() : engine(Config()) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::Time::SetTimeScale(1.0f);
        engine::Platform::SetLaunchEnabled(false);
        keys = &engine::InputSubsystem::InstallScripted(engine);
        audio = &engine::AudioSubsystem::InstallNull(engine);
        engine::PhysicsSubsystem::Install(engine);
        engine::UiSubsystem::Install(engine);
        content::BootScene::Register(engine.scenes());
        content::MenuScene::Register(engine.scenes());
        content::RaceScene::RegisterCareer(engine.scenes(), 12345u);
        // The statics a run carries between scenes start as a fresh run has them.
        MenuManager::CurrentLevel = 1;
        MenuManager::CurrentLevelReward = 1;
        MenuManager::vehicleIndex = 0;
        MenuManager::ComingForUpgrade = false;
        MenuManager::NextLevelOnStart = false;
        Trelvik::Levelmanager::RetryLevelNum = 0;
        PlayerData::currency = 0;
    }
    ~MenuFixture() override { engine::Log::SetStderrEnabled(true); }

    const std::string& Scene() { return engine.scenes().activeSceneName(); }
    MenuManager& Menu() {
        MenuManager* m = MenuManager::mee.get();
        EXPECT_NE(m, nullptr);
        return *m;
    }

    // Straight into the menu, as the boot hands over.
    void OpenMenu() {
        ASSERT_TRUE(engine.scenes().LoadSceneNow(content::MenuScene::kName));
        Settle();
    }
    // Lets fades and deferred calls run out.
    void Settle(double seconds = 1.2) { engine.RunGameSeconds(seconds); }
    // A finger taps the element, then the menu settles.
    void Tap(const std::string& name, double settle = 1.2) {
        ASSERT_TRUE(finger.Tap(name)) << name;
        Settle(settle);
    }
    bool Active(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
    bool Shown(const engine::Ref<engine::Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    std::string TextOf(const engine::Ref<engine::Text>& t) { return t ? t->text() : std::string("(none)"); }

    engine::Engine engine;
    engine::ScriptedInputBackend* keys = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    engine::UiDriver finger{engine};
};

}  // namespace menutest
