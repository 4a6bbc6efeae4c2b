#pragma once
// SoundManager: plays the race's cues and named sounds, runs the background music playlist and applies the
// stored master volume.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/presentation/AdditionalGameSounds.h"
#include "game/presentation/DefaultSounds.h"

namespace Trelvik {

class SoundManager : public engine::Behaviour {
    BR_COMPONENT(SoundManager)
public:
    // When the playlist starts.
    enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
    enum class PlayMode { Order = 0, Random = 1 };

    engine::Ref<engine::AudioSource> audioSource;  // the one on the same object: plays cues and named sounds
    DefaultSounds defaultSounds;
    std::vector<AdditionalGameSounds> additionalGameSounds;  // named sounds
    MusicStart musicStart = MusicStart::Immediate;
    PlayMode playMode = PlayMode::Order;
    float musicVolume = 0.25f;

    static inline engine::Ref<SoundManager> instance;

    void Awake() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Plays a cue once, non-positional.
    void PlayDefaultSound(const engine::Ref<engine::AudioClip>& clip);
    // Plays every named sound called `name` once: non-positional when sound2D, else at the manager's position.
    void PlaySound(std::string_view name, bool sound2D);
    // Starts the background music playlist.
    void StartMusic();
    // Applies the stored "MasterVolume" to the listener.
    void SetVolume();
};

}  // namespace Trelvik
