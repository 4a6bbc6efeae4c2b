#pragma once
// HeadlessRace: an engine set up as a headless race run has it — scripted devices, silent audio, physics and the
// UI, a fixed frame time, the store in memory and the log quiet — for tests that load real race scenes.
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"

namespace testsupport {

class HeadlessRace {
public:
    explicit HeadlessRace(float frameTime) : engine(Config(frameTime)), script(Devices(engine)) {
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
    static engine::EngineConfig Config(float frameTime) {
        engine::Log::SetStderrEnabled(false);
        engine::KeyValueStore::UseMemory();
        engine::Time::SetTimeScale(1.0f);
        engine::EngineConfig config;
        config.headlessFrameTime = frameTime;
        return config;
    }
    static engine::ScriptedInputBackend& Devices(engine::Engine& e) {
        return engine::InputSubsystem::InstallScripted(e);
    }
};

}  // namespace testsupport
