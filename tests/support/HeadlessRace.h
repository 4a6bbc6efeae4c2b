#pragma once
// The subsystems a headless race needs in a test: saved progress in memory, scripted input, silent audio,
// physics and the UI, with the clock at normal speed. (Header only: only tests that build races include it.)
#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"

namespace testrace {

inline void InstallRaceSubsystems(engine::Engine& engine) {
    engine::KeyValueStore::UseMemory();
    engine::Time::SetTimeScale(1.0f);
    engine::InputSubsystem::InstallScripted(engine);
    engine::AudioSubsystem::InstallNull(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::UiSubsystem::Install(engine);
}

}  // namespace testrace
