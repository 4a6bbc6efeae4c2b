#pragma once
// DefaultSounds: the race's four fixed cues.
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

namespace Trelvik {

struct DefaultSounds {
    engine::Ref<engine::AudioClip> countdownSound;
    engine::Ref<engine::AudioClip> startRaceSound;
    engine::Ref<engine::AudioClip> checkpointSound;
    engine::Ref<engine::AudioClip> speedTrapSound;
};

}  // namespace Trelvik
