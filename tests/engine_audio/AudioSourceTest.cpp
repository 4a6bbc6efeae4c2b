// Sources and the listener through the frame loop with the recording back end.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocationCounter.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

// A clip of exactly `seconds` at 1 kHz (easy lengths for timing checks).
Ref<AudioClip> TestClip(const char* name, float seconds) {
    // The static list owns the clips until the program ends, so a source never outlives the clip
    // it refers to. Holding them by unique_ptr keeps each clip at its address when the vector
    // grows, which the references handed out earlier rely on.
    static std::vector<std::unique_ptr<AudioClip>> clips;
    // One sample per millisecond: 0.5 s gives 500 samples, all at the constant level 0.1.
    clips.push_back(std::make_unique<AudioClip>(name, std::vector<float>(size_t(seconds * 1000), 0.1f), 1000));
    return Ref<AudioClip>(clips.back().get());
}

// The engine must stay declared before the back end reference, because members are initialised in
// order and InstallNull needs a finished engine. Tests read what was started from the back end's
// play log and what is sounding from its playing count and voice parameters.
struct AudioTest : ::testing::Test {
    Engine engine;
    NullAudioBackend& audio = AudioSubsystem::InstallNull(engine);

    // The volume is static and outlives a test, so it is put back before and after each one;
    // otherwise a test that changes it would alter the gains of the next.
    void SetUp() override { AudioListener::volume = 1.0f; }
    void TearDown() override { AudioListener::volume = 1.0f; }

    // Makes a new object on every call, so names may repeat; it is placed before the source is
    // added.
    AudioSource& Source(const char* name, Vector3 position = Vector3(0)) {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(position);
        return o.AddComponent<AudioSource>();
    }
    // Call order matters: the listener made last is the one that hears.
    AudioListener& Listener(const char* name, Vector3 position = Vector3(0)) {
        SceneObject& o = CreateObject(name);
        o.transform().SetPosition(position);
        return o.AddComponent<AudioListener>();
    }
    // Turns seconds into frames at 60 a second, rounded to the nearest: 0.25 s is 15 frames and
    // 0.1 s is 6.
    void Seconds(float s) { engine.RunFrames(int(std::lround(s * 60))); }
};
}  // namespace

TEST_F(AudioTest, OneShotIsRecordedWithItsVolumeAndEnds) {
    AudioSource& cues = Source("Sound Manager");
    cues.volume = 0.8f;
    cues.pitch = 1.25f;
    cues.PlayOneShot(ClipLibrary::Get("click"), 0.5f);
    ASSERT_EQ(audio.plays().size(), 1u);
    const auto& played = audio.plays()[0];
    EXPECT_EQ(played.clip, "click");
    EXPECT_TRUE(played.oneShot);
    EXPECT_FALSE(played.loop);
    // The source's volume times the scale given to the call: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(played.volume, 0.4f);
    EXPECT_FLOAT_EQ(played.pitch, 1.25f);
    EXPECT_TRUE(cues.isPlaying());
    Seconds(0.1f);  // the click is 40 ms
    EXPECT_FALSE(cues.isPlaying());
}

TEST_F(AudioTest, PlayRunsTheClipOnceOrLoopsItUntilStopped) {
    AudioSource& once = Source("Beep");
    once.clip = TestClip("half", 0.5f);
    once.Play();
    Seconds(0.25f);
    EXPECT_TRUE(once.isPlaying());
    // The tolerance is a little over one frame, 1/60 s or about 0.017 s.
    EXPECT_NEAR(once.time(), 0.25f, 0.02f);
    Seconds(0.35f);
    // 0.25 s and 0.35 s make 0.6 s, past the end of the 0.5 s clip.
    EXPECT_FALSE(once.isPlaying());

    AudioSource& music = Source("Background Music");
    music.clip = TestClip("song", 0.5f);
    music.loop = true;
    music.Play();
    EXPECT_TRUE(audio.plays().back().loop);
    EXPECT_FALSE(audio.plays().back().oneShot);
    // Two full passes of the 0.5 s clip and 0.2 s of a third.
    Seconds(1.2f);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_LT(music.time(), 0.5f);  // wrapped round
    music.Stop();
    EXPECT_FALSE(music.isPlaying());

    // Play again restarts from the beginning.
    music.Play();
    Seconds(0.1f);
    music.Play();
    // Exactly zero, because no frame has run since the restart.
    EXPECT_EQ(music.time(), 0.0f);
    // The second Play took the place of the first voice; had it added one, the count would be 2.
    EXPECT_EQ(audio.playingCount(), 1);
}

TEST_F(AudioTest, PauseFreezesTheClip) {
    AudioSource& s = Source("Engine");
    s.clip = TestClip("loop", 1.0f);
    s.loop = true;
    s.Play();
    Seconds(0.2f);
    s.Pause();
    // Read after the pause, so the later comparison can ask for exact equality.
    const float at = s.time();
    Seconds(0.5f);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), at);
    s.UnPause();
    Seconds(0.1f);
    EXPECT_TRUE(s.isPlaying());
    // Resumes from the held position: about 0.2 s plus 0.1 s stays inside the 1 s loop, so the
    // time can't have wrapped to a smaller value.
    EXPECT_GT(s.time(), at);
}

TEST_F(AudioTest, PitchChangesPlaybackSpeed) {
    AudioSource& s = Source("Engine");
    s.clip = TestClip("tone", 1.0f);
    s.pitch = 2.0f;
    s.Play();
    // Between 0.5 s and 1 s on purpose: if the pitch were ignored, the clip would still be
    // playing.
    Seconds(0.6f);
    EXPECT_FALSE(s.isPlaying());  // a 1 s clip at double speed ends after 0.5 s
}

TEST_F(AudioTest, DisabledSourcesDoNotPlayAndDisablingStops) {
    AudioSource& s = Source("Horn");
    s.clip = TestClip("horn", 2.0f);
    s.Play();
    ASSERT_TRUE(s.isPlaying());
    s.gameObject().SetActive(false);
    EXPECT_FALSE(s.isPlaying());

    LogCapture log;
    // Playing on a disabled source is refused with a warning that names the object, not silently
    // dropped.
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Audio: the audio source on \"Horn\" can not play while it or its object is disabled"));

    s.gameObject().SetActive(true);
    s.Play();
    Destroy(s.gameObject());
    // The count is read only after a frame has run, which gives Destroy the chance to take effect.
    engine.Step();
    EXPECT_EQ(audio.playingCount(), 0);  // destroyed with its object

    AudioSource& empty = Source("Silent");
    empty.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio: the audio source on \"Silent\" has no clip to play"));
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabled) {
    SceneObject& o = CreateObject("Ambience");
    // Deactivated before the source is added, so that the clip and playOnAwake are both set by the
    // time it is first enabled.
    o.SetActive(false);
    AudioSource& s = o.AddComponent<AudioSource>();
    s.clip = TestClip("wind", 3.0f);
    s.playOnAwake = true;
    EXPECT_TRUE(audio.plays().empty());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, PositionalLoudnessAndDirectionFromTheListener) {
    Listener("Camera");
    // Placed gain is the 1 m min distance over the distance, which is held between the min and
    // max: 1/10 = 0.1 at 10 m, 1/20 = 0.05 at 50 m. The blend mixes it with the flat gain of 1, so
    // half gives 0.5 * 1 + 0.5 * 0.1 = 0.55, and it scales the position the same way, from z 10 to
    // 5. The max distance limits only the gain; the position stays at 50.
    struct Case {
        float blend;
        Vector3 at;
        float expectedGain;
        Vector3 expectedPosition;
    };
    const Case cases[] = {
        {0.0f, {0, 0, 10}, 1.0f, {0, 0, 0}},       // flat: no distance, no pan
        {1.0f, {0, 0, 10}, 0.1f, {0, 0, 10}},      // 1 m min distance, 10 m away
        {1.0f, {0.5f, 0, 0}, 1.0f, {0.5f, 0, 0}},  // inside the min distance
        {1.0f, {0, 0, 50}, 0.05f, {0, 0, 50}},     // held at the 20 m max distance
        {0.5f, {0, 0, 10}, 0.55f, {0, 0, 5}},      // half way between flat and placed
    };
    for (const Case& c : cases) {
        AudioSource& s = Source("Car", c.at);
        s.clip = TestClip("car", 5.0f);
        s.spatialBlend = c.blend;
        s.maxDistance = 20.0f;
        s.Play();
        // The log entry is made at Play, so blend and distance have to be set before it.
        const auto& p = audio.plays().back();
        EXPECT_NEAR(p.volume, c.expectedGain, 1e-5f) << "blend " << c.blend << " z " << c.at.z;
        EXPECT_NEAR(glm::length(p.position - c.expectedPosition), 0.0f, 1e-4f) << "blend " << c.blend;
        s.Stop();
    }
}

TEST_F(AudioTest, MovingSourcesAndTurningListenersAreFollowedEachFrame) {
    AudioListener& ears = Listener("Camera");
    AudioSource& s = Source("Car", {10, 0, 0});
    s.clip = TestClip("car", 5.0f);
    s.spatialBlend = 1.0f;
    s.Play();
    EXPECT_NEAR(audio.plays().back().position.x, 10.0f, 1e-4f);  // to the right

    // Turn the listener to face +x: the car is now straight ahead.
    ears.transform().SetRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0)));
    ASSERT_NEAR(ears.transform().forward().x, 1.0f, 1e-5f);
    s.volume = 0.5f;
    // Changes to the source and the listener reach the voice with the next frame, so a step comes
    // before each look at the parameters.
    engine.Step();
    const VoiceParams* p = audio.Params(s.voice());
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->position.z, 10.0f, 1e-4f);
    EXPECT_NEAR(p->position.x, 0.0f, 1e-4f);
    // Volume 0.5 times the distance gain 1/10.
    EXPECT_NEAR(p->gain, 0.05f, 1e-5f);

    s.transform().SetPosition({2, 0, 0});
    s.mute = true;
    engine.Step();
    // Asked for again after the step instead of relying on the earlier pointer. A muted source has
    // no gain but its position is still followed: the car at x = 2 is now 2 m ahead of the turned
    // listener.
    p = audio.Params(s.voice());
    EXPECT_NEAR(p->position.z, 2.0f, 1e-4f);
    EXPECT_EQ(p->gain, 0.0f);
}

TEST_F(AudioTest, TheMostRecentlyEnabledListenerHears) {
    AudioListener& first = Listener("Chase Camera", {0, 0, 0});
    LogCapture log;
    AudioListener& second = Listener("Cinematic Camera", {100, 0, 0});
    EXPECT_EQ(AudioListener::active(), &second);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Audio: 2 audio listeners are enabled; the one on \"Cinematic Camera\", enabled last, "
                             "is used"));
    // 10 m from the second listener but about 100 m from the first, so a gain of 1/10 shows which
    // of them hears.
    AudioSource& s = Source("Car", {100, 0, 10});
    s.clip = TestClip("car", 5.0f);
    s.spatialBlend = 1.0f;
    s.Play();
    EXPECT_NEAR(audio.plays().back().volume, 0.1f, 1e-5f);

    // With the newest one disabled, the listener still enabled takes over; once that is gone too,
    // there is none.
    second.SetEnabled(false);
    EXPECT_EQ(AudioListener::active(), &first);
    DestroyImmediate(first.gameObject());
    EXPECT_EQ(AudioListener::active(), nullptr);
}

TEST_F(AudioTest, ListenerVolumeIsTheOverallGain) {
    for (float v : {0.3f, 0.0f, 1.7f}) {
        AudioListener::volume = v;
        engine.Step();
        // The gain is capped at 1, so 1.7 arrives as 1 while 0.3 and 0 pass unchanged.
        EXPECT_FLOAT_EQ(audio.listenerGain(), std::min(v, 1.0f));
    }
}

TEST_F(AudioTest, ClipAtPointPlaysOnceWhereItWasFired) {
    Listener("Camera");
    AudioSource::PlayClipAtPoint(ClipLibrary::Get("crash1"), {0, 0, 4}, 0.8f);
    ASSERT_EQ(audio.plays().size(), 1u);
    EXPECT_TRUE(audio.plays()[0].oneShot);
    // Fully placed in the scene: volume 0.8 times 1/4 for the 4 m distance gives 0.2.
    EXPECT_NEAR(audio.plays()[0].volume, 0.2f, 1e-5f);
    EXPECT_EQ(audio.playingCount(), 1);
    Seconds(0.5f);
    EXPECT_EQ(audio.playingCount(), 0);
}

TEST_F(AudioTest, SteadyFramesAllocateNothing) {
    Listener("Camera");
    std::vector<AudioSource*> cars;
    for (int i = 0; i < 10; ++i) {
        AudioSource& s = Source("Car", {float(i), 0, 5});
        s.clip = ClipLibrary::Get("engine");
        s.loop = true;
        s.spatialBlend = 1.0f;
        s.Play();
        s.PlayOneShot(ClipLibrary::Get("skid"));
        cars.push_back(&s);
    }
    AudioSubsystem& subsystem = *engine.GetSubsystem<AudioSubsystem>();
    // One frame runs before counting starts, so whatever is set up on first use is not counted.
    subsystem.LateFrame();
    testalloc::Scope counted;
    for (int frame = 0; frame < 100; ++frame) {
        // A new pitch every frame gives the subsystem changed values to pass on; unchanged sources
        // would prove less.
        for (AudioSource* s : cars) s->pitch = 1.0f + frame * 0.01f;
        // Called directly and not through the engine, so the count covers the audio work alone.
        subsystem.LateFrame();
    }
    // Read before the check, so that allocations made by the test framework can't be counted.
    const uint64_t made = counted.allocations();
    EXPECT_EQ(made, 0u);
}

// The null device's log of plays keeps the latest ones: a long headless race of crash sounds neither grows it
// without end nor allocates for it.
TEST_F(AudioTest, ThePlayLogKeepsTheLatestPlaysWithoutAllocating) {
    Ref<AudioClip> crash = TestClip("crash", 0.01f);
    const VoiceParams params;
    // Fills the log to its limit first, so its growth falls outside the counted part. Each voice
    // is stopped at once to keep voices from piling up.
    for (size_t i = 0; i < NullAudioBackend::kMaxPlays; ++i) audio.Stop(audio.Play(*crash, params, true));
    ASSERT_EQ(audio.plays().size(), NullAudioBackend::kMaxPlays);
    testalloc::Scope counted;
    for (int i = 0; i < 3000; ++i) {
        VoiceParams loud;
        // A different gain for each play, so the last entry can be recognised as the newest: 0.001
        // * 2999.
        loud.gain = 0.001f * i;
        audio.Stop(audio.Play(*crash, loud, true));
    }
    EXPECT_EQ(counted.allocations(), 0u);
    EXPECT_LE(audio.plays().size(), NullAudioBackend::kMaxPlays);
    // The log may drop up to half of its entries at a time, so its size after 3000 plays is
    // checked as a range.
    EXPECT_GE(audio.plays().size(), NullAudioBackend::kMaxPlays / 2);
    EXPECT_FLOAT_EQ(audio.plays().back().volume, 0.001f * 2999);
}
