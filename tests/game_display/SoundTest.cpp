// The sound manager's cues, named sounds, one-shots and playlist, and the audio manager's numbered music that
// obeys the music and sound switches.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/SoundManager.h"
#include "game/state/GameData.h"

using namespace engine;
using Trelvik::SoundManager;

namespace {

// These tests run the sound manager and the audio manager on a real engine with a null audio
// backend, which makes no sound but records the clips started and their volumes. A test builds
// clips and sources, advances the engine by frames of 1/60 s so that clips run out, and then reads
// the record or the sources themselves. The music and sound switches live in the key-value store,
// where 1 means off and 0 means on. The audio manager obeys them, while the playlist and the cues
// of the sound manager play regardless.
class SoundTest : public ::testing::Test {
protected:
    // The fixed seed makes the random playlist come out the same on each run, and the in-memory
    // store keeps the switches of one test out of the next.
    SoundTest() : audio(AudioSubsystem::InstallNull(engine)) {
        Log::SetStderrEnabled(false);
        KeyValueStore::UseMemory();
        Random::InitState(7);
    }

    // A clip of this many seconds, made of a quiet tone.
    Ref<AudioClip> Clip(const std::string& name, float seconds = 0.1f) {
        // At 8000 samples per second the default 0.1 s clip has 800 samples. Tests count frames
        // against this length.
        std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
        // The fixture owns the clips. Holding them by unique_ptr keeps their addresses stable when
        // the vector grows, so references handed out earlier stay valid.
        clips.push_back(std::make_unique<AudioClip>(name, std::move(samples), 8000));
        return Ref<AudioClip>(clips.back().get());
    }
    SoundManager& Manager() {
        SceneObject& holder = CreateObject("SoundManager");
        // The source is added to the holder before the manager that plays through it.
        holder.AddComponent<AudioSource>();
        SoundManager& sound = holder.AddComponent<SoundManager>();
        sound.musicStart = SoundManager::MusicStart::BeforeCountdown;  // the tests start it
        return sound;
    }
    // The clips the playlist started, in order.
    std::vector<std::string> Played(const std::string& prefix) const {
        std::vector<std::string> out;
        // A reverse search from position 0 can match only at the very start, so this is a prefix
        // test. One-shots are skipped because the playlist does not use them.
        for (const auto& p : audio.plays())
            if (!p.oneShot && p.clip.rfind(prefix, 0) == 0) out.push_back(p.clip);
        return out;
    }

    // Must stay declared before audio: members are initialised in this order, and the backend is
    // installed into an engine that already exists.
    Engine engine;
    NullAudioBackend& audio;
    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(SoundTest, APlaylistInOrderGoesRoundAndInRandomNeverRepeatsATrack) {
    SoundManager& sound = Manager();
    for (const char* name : {"track0", "track1", "track2"}) sound.backgroundMusic.push_back(Clip(name));
    sound.StartMusic();
    ASSERT_TRUE(sound.bgmAudio);
    // A looping source would never reach its end, and the playlist would not move on to the next
    // track.
    EXPECT_FALSE(sound.bgmAudio->loop);
    engine.RunFrames(26);  // 0.1 s tracks, 1/60 s frames: four tracks started
    const std::vector<std::string> order = Played("track");
    ASSERT_GE(order.size(), 4u);
    // A further track may have started by now, so only the first four are compared; the fourth
    // shows the return to the beginning.
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 4),
              (std::vector<std::string>{"track0", "track1", "track2", "track0"}));

    // Forgets the ordered part, so that the list read below holds only tracks started in random
    // mode.
    audio.ClearPlays();
    sound.playMode = SoundManager::PlayMode::Random;
    // Ten seconds have room for about a hundred tracks of 0.1 s; the bound of 50 leaves slack for
    // the frame on which an end is noticed. With three tracks, plain independent draws would
    // repeat about one time in three, so a run this long would show it.
    engine.RunFrames(600);
    const std::vector<std::string> random = Played("track");
    ASSERT_GT(random.size(), 50u);
    for (size_t i = 1; i < random.size(); ++i) EXPECT_NE(random[i], random[i - 1]) << i;
}

TEST_F(SoundTest, ASingleTrackLoopsAndTheMusicVolumeIsKept) {
    SoundManager& sound = Manager();
    sound.backgroundMusic.push_back(Clip("only"));
    sound.musicVolume = 0.3f;
    sound.StartMusic();
    sound.StartMusic();  // once per scene
    // One second is ten times the clip's length. It still plays after a single recorded start, so
    // the source itself loops and nothing restarts it.
    engine.RunFrames(60);
    ASSERT_TRUE(sound.bgmAudio);
    EXPECT_TRUE(sound.bgmAudio->loop);
    EXPECT_TRUE(sound.bgmAudio->isPlaying());
    EXPECT_EQ(audio.CountPlays("only"), 1);
    EXPECT_FLOAT_EQ(sound.bgmAudio->volume, 0.3f);
}

TEST_F(SoundTest, AnEmptyPlaylistStartsNothing) {
    SoundManager& sound = Manager();
    sound.StartMusic();
    // With no track to play, not even a music source is set up.
    EXPECT_FALSE(sound.bgmAudio);
}

TEST_F(SoundTest, EveryNamedSoundOfTheNameIsPlayedAndEveryButtonClickSoundsButton) {
    SoundManager& sound = Manager();
    // Two entries share a name with another between them, so the search must go on past its first
    // match.
    sound.additionalGameSounds.push_back({"colletPoint", Clip("pickupA")});
    sound.additionalGameSounds.push_back({"Button", Clip("click")});
    sound.additionalGameSounds.push_back({"colletPoint", Clip("pickupB")});
    sound.PlaySound("colletPoint", true);
    // An unknown name is simply ignored.
    sound.PlaySound("nothing", true);
    EXPECT_EQ(audio.CountPlays("pickupA"), 1);
    EXPECT_EQ(audio.CountPlays("pickupB"), 1);
    // The flag passed as true asks for flat sound, which is a spatial blend of 0.
    EXPECT_FLOAT_EQ(sound.audioSource->spatialBlend, 0.0f);

    sound.PlaySoundAtLocation("colletPoint", Vector3(5, 0, 5));
    // The count runs on from the earlier play, so 2 means one more.
    EXPECT_EQ(audio.CountPlays("pickupA"), 2);

    // A scene whose buttons click by themselves.
    Button& button = CreateObject("Play").AddComponent<Button>();
    button.Click();
    EXPECT_EQ(audio.CountPlays("click"), 0);
    // The button already exists and no frame runs in between, so the setting must be looked at
    // when the click happens.
    sound.clickEveryButton = true;
    button.Click();
    EXPECT_EQ(audio.CountPlays("click"), 1);
}

TEST_F(SoundTest, ACollisionOneShotPlaysWhereItHappensWithoutAnObjectOfItsOwn) {
    SoundManager& sound = Manager();
    // Taken before the sounds start; an unchanged count later shows that no helper object was
    // created for a one-shot.
    const size_t objects = engine.scene().objects().size();
    // Heard from the origin, 5 m away: full loudness within the min distance, min / distance beyond it.
    struct Case {
        float minDistance, gain;
    };
    // The point (3, 0, 4) lies 5 m away and the volume is 0.5. A min distance of 1 gives 0.5 * 1 /
    // 5 = 0.1; a min distance of 5 covers the whole way and leaves 0.5.
    for (const Case c : {Case{1.0f, 0.1f}, Case{5.0f, 0.5f}}) {
        SCOPED_TRACE(c.minDistance);
        const Ref<AudioClip> crash = Clip("crash", 0.25f);
        sound.PlayClip(crash, Vector3(3, 0, 4), 0.5f, c.minDistance);
        ASSERT_FALSE(audio.plays().empty());
        const auto& play = audio.plays().back();
        EXPECT_EQ(play.clip, "crash");
        EXPECT_TRUE(play.oneShot);
        EXPECT_NEAR(play.volume, c.gain, 1e-5f);
        EXPECT_EQ(audio.playingCount(), 1);
        EXPECT_EQ(engine.scene().objects().size(), objects);
        engine.RunFrames(10);  // 0.17 s of a 0.25 s clip
        EXPECT_EQ(audio.playingCount(), 1);
        // Twenty frames make 0.33 s, past the clip's end, so the backend must have let it go.
        engine.RunFrames(10);
        EXPECT_EQ(audio.playingCount(), 0);
    }
}

TEST_F(SoundTest, MusicSwitchedOffSilencesOnlyTheAudioManager) {
    // The switch is stored inverted: 1 turns the music off.
    KeyValueStore::SetInt(GameData::musicKey, 1);
    SceneObject& holder = CreateObject("AudioManager");
    AudioManager& music = holder.AddComponent<AudioManager>();
    for (int i = 0; i < 4; ++i) {
        SceneObject& track = CreateObject("Music" + std::to_string(i), &holder.transform());
        track.AddComponent<AudioSource>().clip = Clip("music" + std::to_string(i), 1.0f);
        music.musicArray.emplace_back(track);
    }
    SoundManager& sound = Manager();
    sound.backgroundMusic.push_back(Clip("playlist"));
    sound.defaultSounds.countdownSound = Clip("beep");
    engine.RunFrames(1);

    music.StopAllMusic();
    music.PlayMusic(1);
    music.MuteAllMusic();
    EXPECT_EQ(audio.CountPlays("music1"), 0);
    // Muting while the music is switched off leaves the track volumes as they were.
    EXPECT_FLOAT_EQ(music.musicArray[1]->GetComponent<AudioSource>()->volume, 1.0f);
    sound.StartMusic();
    sound.PlayDefaultSound(sound.defaultSounds.countdownSound);
    EXPECT_EQ(audio.CountPlays("playlist"), 1);
    EXPECT_EQ(audio.CountPlays("beep"), 1);

    // Music on: track 1 starts once, however often it is asked for; mute and unmute set every track's volume.
    KeyValueStore::SetInt(GameData::musicKey, 0);
    music.PlayMusic(1);
    music.PlayMusic(1);
    EXPECT_EQ(audio.CountPlays("music1"), 1);
    // The playlist is checked after a frame has passed; it is silenced through its volume.
    engine.RunFrames(1);
    EXPECT_FLOAT_EQ(sound.bgmAudio->volume, 0.0f);  // the results' music takes over from the playlist
    music.MuteAllMusic();
    // Track 3 was never asked to play, so this shows that muting reaches silent tracks too.
    EXPECT_FLOAT_EQ(music.musicArray[3]->GetComponent<AudioSource>()->volume, 0.0f);
    music.UnMuteAllMusic();
    EXPECT_FLOAT_EQ(music.musicArray[3]->GetComponent<AudioSource>()->volume, 1.0f);
    music.StopAllMusic();
    EXPECT_FALSE(music.musicArray[1]->GetComponent<AudioSource>()->isPlaying());

    // Effects obey the sound switch; no effects at all is no error.
    SceneObject& effect = CreateObject("Sound0", &holder.transform());
    effect.AddComponent<AudioSource>().clip = Clip("fx");
    // The effect list is still empty here, so index 0 has to be tolerated.
    music.PlaySound(0);
    music.soundArray.emplace_back(effect);
    KeyValueStore::SetInt(GameData::soundKey, 1);
    music.PlaySound(0);
    // Covers both calls so far: the one with an empty list and the one with the sound switched
    // off.
    EXPECT_EQ(audio.CountPlays("fx"), 0);
    KeyValueStore::SetInt(GameData::soundKey, 0);
    music.PlaySound(0);
    EXPECT_EQ(audio.CountPlays("fx"), 1);
}

TEST_F(SoundTest, TheMasterVolumeIsFullWhenNeverSet) {
    SoundManager& sound = Manager();
    // Starts from silence, so that the full volume below must come from SetVolume and not from
    // what was there before.
    AudioListener::volume = 0.0f;
    sound.SetVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    KeyValueStore::SetFloat(GameData::masterVolumeKey, 0.4f);
    sound.SetVolume();
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.4f);
    // The listener's volume is static and outlives the test; left at 0.4 it would carry over into
    // later tests.
    AudioListener::volume = 1.0f;
}

}  // namespace
