#pragma once
// SoundManager: plays the race's cues and named sounds, positioned one-shots (collisions), runs the background
// music playlist and applies the stored master volume. The music and sound switches of the settings are the
// AudioManager's: the cues and the playlist here follow only the master volume.
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/AdditionalGameSounds.h"
#include "game/presentation/DefaultSounds.h"

namespace Trelvik {

class SoundManager : public engine::Behaviour {
    BR_COMPONENT(SoundManager)
public:
    // When the playlist starts.
    enum class MusicStart { Immediate = 0, BeforeCountdown = 1, AfterCountdown = 2 };
    enum class PlayMode { Order = 0, Random = 1 };

    // The named sound every button of the menus and screens plays when it is clicked.
    static constexpr std::string_view kButtonSound = "Button";

    engine::Ref<engine::AudioSource> audioSource;  // the one on the same object: plays cues and named sounds
    DefaultSounds defaultSounds;
    std::vector<AdditionalGameSounds> additionalGameSounds;  // named sounds
    MusicStart musicStart = MusicStart::Immediate;
    PlayMode playMode = PlayMode::Order;
    float musicVolume = 0.25f;
    std::vector<engine::Ref<engine::AudioClip>> backgroundMusic;  // the playlist
    engine::Ref<engine::AudioSource> bgmAudio;                    // the playlist's player, made by StartMusic
    int trackIndex = 0;                                           // next index in Order mode
    int lastIndex = 0;                                            // the track last started
    // Every button of the scene sounds "Button" when clicked, with no code of its own (the race's screens). A
    // scene whose buttons ask for the sound themselves (the menu's) leaves it off.
    bool clickEveryButton = false;

    static inline engine::Ref<SoundManager> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Plays a cue once, non-positional.
    void PlayDefaultSound(const engine::Ref<engine::AudioClip>& clip);
    // Plays every named sound called `name` once: non-positional when sound2D, else at the manager's position.
    void PlaySound(std::string_view name, bool sound2D);
    // Plays every named sound called `name` once at a place in the world.
    void PlaySoundAtLocation(std::string_view name, const engine::Vector3& position);
    // A positioned one-shot at a point in the world (no object is made for it).
    void PlayClip(const engine::Ref<engine::AudioClip>& clip, const engine::Vector3& position, float volume,
                  float minDistance);
    // Starts the background music playlist.
    void StartMusic();
    // Applies the stored "MasterVolume" to the listener.
    void SetVolume();

private:
    void PlayTrack(int index);
    int RandomTrack() const;
};

}  // namespace Trelvik
