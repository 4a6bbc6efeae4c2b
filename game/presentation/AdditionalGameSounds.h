#pragma once
// AdditionalGameSounds: one named effect sound of the sound manager, played by name.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace Trelvik {

struct AdditionalGameSounds {
    std::string soundName;
    engine::Ref<engine::AudioClip> sound;
};

}  // namespace Trelvik
