/*
 * Creates the sound objects of a race or menu scene and fills them with clips from the clip
 * library. Both builders start from Manager, which makes the sound manager with its named sounds,
 * and then add their own playlist, start mode and volume. Only the race also gets an audio manager
 * with numbered music. The returned sound manager belongs to the scene object it was added to.
 */
#include "content/SceneAudio.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundManager.h"

namespace content {

namespace {

using engine::ClipLibrary;
using engine::SceneObject;
using Trelvik::SoundManager;

SoundManager& Manager(engine::Scene& scene) {
    SceneObject& holder = scene.CreateObject("SoundManager");
    holder.AddComponent<engine::AudioSource>();
    SoundManager& sound = holder.AddComponent<SoundManager>();
    sound.additionalGameSounds.push_back({std::string(SoundManager::kButtonSound), ClipLibrary::Get("click")});
    // The clip is filed under this exact text, so the spelling must stay the same as the name used
    // to ask for it.
    sound.additionalGameSounds.push_back({"colletPoint", ClipLibrary::Get("pickup")});
    return sound;
}

// The audio manager's numbered tracks; number 0 is the menu piece, so the race's numbers are as the results
// screens and the race's end ask for them.
void BuildAudioManager(engine::Scene& scene) {
    SceneObject& holder = scene.CreateObject("AudioManager");
    AudioManager& audio = holder.AddComponent<AudioManager>();
    // The position in both lists is the track's number, so the two must be changed together and
    // new pieces go at the end. The fanfare and the failure phrase play once; the menu piece and
    // the end piece loop.
    const char* music[] = {"music_menu", "music_complete", "music_fail", "music_end"};
    const bool loops[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        SceneObject& track = scene.CreateObject(std::string("Music") + std::to_string(i), &holder.transform());
        engine::AudioSource& source = track.AddComponent<engine::AudioSource>();
        source.clip = ClipLibrary::Get(music[i]);
        source.loop = loops[i];
        source.volume = 1.0f;
        // Appending in loop order is what makes Music2 the entry with index 2.
        audio.musicArray.emplace_back(track);
    }
    SceneObject& click = scene.CreateObject("Sound0", &holder.transform());
    click.AddComponent<engine::AudioSource>().clip = ClipLibrary::Get("click");
    audio.soundArray.emplace_back(click);
}

}  // namespace

SoundManager& SceneAudio::BuildRace(engine::Scene& scene) {
    SoundManager& sound = Manager(scene);
    sound.defaultSounds.countdownSound = ClipLibrary::Get("countdown");
    sound.defaultSounds.startRaceSound = ClipLibrary::Get("go");
    sound.defaultSounds.checkpointSound = ClipLibrary::Get("checkpoint");
    sound.defaultSounds.speedTrapSound = ClipLibrary::Get("speedtrap");
    // The order of this list is the order of play, as the play mode below is Order.
    for (const char* piece : {"music_race", "music_race2", "music_race3"})
        sound.backgroundMusic.push_back(ClipLibrary::Get(piece));
    sound.musicStart = SoundManager::MusicStart::BeforeCountdown;
    sound.playMode = SoundManager::PlayMode::Order;
    sound.musicVolume = kRaceMusicVolume;
    sound.clickEveryButton = true;
    BuildAudioManager(scene);
    return sound;
}

SoundManager& SceneAudio::BuildMenu(engine::Scene& scene) {
    SoundManager& sound = Manager(scene);
    // Only one piece and no audio manager here: the menu's music comes from the playlist alone and
    // starts at once.
    sound.backgroundMusic.push_back(ClipLibrary::Get("music_menu"));
    sound.musicStart = SoundManager::MusicStart::Immediate;
    sound.musicVolume = kMenuMusicVolume;
    return sound;
}

}  // namespace content
