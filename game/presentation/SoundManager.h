#pragma once
// SoundManager: plays the race's cues and named sounds, runs the background music playlist and applies the
// stored master volume.
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "game/presentation/DefaultSounds.h"

namespace Trelvik {

class SoundManager : public engine::Behaviour {
    BR_COMPONENT(SoundManager)
public:
    // When the playlist starts.
    enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
    enum class PlayMode { Order = 0, Random = 1 };

    DefaultSounds defaultSounds;
    MusicStart musicStart = MusicStart::Immediate;
    PlayMode playMode = PlayMode::Order;
    float musicVolume = 0.25f;

    static inline engine::Ref<SoundManager> instance;

    void Awake() override;
    void OnDestroy() override;

    // Plays a cue once, non-positional.
    void PlayDefaultSound(const engine::Ref<engine::AudioClip>& clip);
    // Starts the background music playlist.
    void StartMusic();
    // Applies the stored "MasterVolume" to the listener.
    void SetVolume();
};

}  // namespace Trelvik
