#include "app/EngineSetup.h"

#include "engine/audio/AudioSubsystem.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSubsystem.h"

namespace app {

void InstallPlatform(engine::Engine& engine) {
    engine::InputSubsystem::InstallDefault(engine);
    engine::AudioSubsystem::InstallDefault(engine);
}

}  // namespace app
