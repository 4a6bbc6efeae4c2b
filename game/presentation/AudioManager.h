#pragma once
// AudioManager: the scene's numbered music and effect players. Music obeys the music switch ("musicKey" 0 = on)
// and sounds the sound switch ("soundKey" 0 = on).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class AudioManager : public engine::Behaviour {
    BR_COMPONENT(AudioManager)
public:
    // Scene objects carrying an audio source each; the index is the track or sound number.
    std::vector<engine::Ref<engine::SceneObject>> musicArray;
    std::vector<engine::Ref<engine::SceneObject>> soundArray;

    // Set at its first frame.
    static inline engine::Ref<AudioManager> _instance;

    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Starts music track n unless it is already playing; the race playlist falls silent for it.
    void PlayMusic(int n);
    void StopAllMusic();
    // Every music track's volume to 0, or back to 1.
    void MuteAllMusic();
    void UnMuteAllMusic();
    // Plays effect n.
    void PlaySound(int n);
    // Applies the stored "MasterVolume" to the listener.
    void SetVolume();

private:
    static bool MusicOn();
    static bool SoundOn();
    void SetMusicVolume(float volume);
};
