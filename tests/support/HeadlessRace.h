#pragma once
// HeadlessRace: an engine set up as a headless race run has it — scripted devices, silent audio, physics and the
// UI, a fixed frame time, the store in memory and the log quiet — for tests that load real race scenes.
#include <string>

#include "content/RaceScene.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"

namespace testsupport {

class HeadlessRace {
public:
    // showsNothing: as a headless race run has it, nothing is drawn or heard.
    explicit HeadlessRace(float frameTime, bool showsNothing = false)
        : engine(Config(frameTime, showsNothing)), script(Devices(engine)) {
        engine::AudioSubsystem::InstallNull(engine);
        engine::PhysicsSubsystem::Install(engine);
        engine::UiSubsystem::Install(engine);
    }
    ~HeadlessRace() {
        engine::Time::SetTimeScale(1.0f);
        engine::Log::SetStderrEnabled(true);
    }
    HeadlessRace(const HeadlessRace&) = delete;
    HeadlessRace& operator=(const HeadlessRace&) = delete;

    engine::Engine engine;
    engine::ScriptedInputBackend& script;

private:
    static engine::EngineConfig Config(float frameTime, bool showsNothing) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::Time::SetTimeScale(1.0f);
        engine::EngineConfig config;
        config.headlessFrameTime = frameTime;
        config.showsNothing = showsNothing;
        return config;
    }
    static engine::ScriptedInputBackend& Devices(engine::Engine& e) {
        return engine::InputSubsystem::InstallScripted(e);
    }
};

// Registers the shipped tracks with these race settings, loads `track` and runs its first frame, in which the racers
// come onto the grid. False when the track does not load.
inline bool LoadShippedRace(engine::Engine& engine, const std::string& track,
                            const content::RaceScene::Overrides& overrides) {
    content::RaceScene::RegisterShippedTracks(engine.scenes(), overrides);
    if (!engine.scenes().LoadSceneNow(track)) return false;
    engine.RunFrames(1);
    return true;
}

}  // namespace testsupport
