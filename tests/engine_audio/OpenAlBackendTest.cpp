// OpenAL Soft without a sound card: the loopback device mixes on request so the output can be checked; the
// "No Output" device runs the whole subsystem as a headless game would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/OpenAlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

using namespace engine;

namespace {
// OpenAL Soft picks its drivers at its first call; every test here runs without a sound card.
const bool kNullDriver = [] { return setenv("ALSOFT_DRIVERS", "null", 1) == 0; }();

struct Loopback : ::testing::Test {
    void SetUp() override {
        std::string error;
        al = OpenAlAudioBackend::Open(AudioDevice::Loopback, error);
        ASSERT_TRUE(al) << error;
    }
    // Mixes `seconds` and returns the RMS of the left and right channels.
    std::pair<float, float> Render(float seconds) {
        const int frames = int(seconds * OpenAlAudioBackend::kLoopbackFrequency);
        std::vector<float> out(size_t(frames) * 2);
        EXPECT_TRUE(al->RenderLoopback(out.data(), frames));
        double l = 0, r = 0;
        for (int i = 0; i < frames; ++i) l += out[2 * i] * out[2 * i], r += out[2 * i + 1] * out[2 * i + 1];
        return {float(std::sqrt(l / frames)), float(std::sqrt(r / frames))};
    }
    std::unique_ptr<OpenAlAudioBackend> al;
};
}  // namespace

TEST_F(Loopback, PlaysAClipToItsEndAndPansByPosition) {
    ASSERT_TRUE(kNullDriver);
    LogCapture log;
    Ref<AudioClip> beep = ClipLibrary::Get("countdown");  // 0.25 s
    VoiceParams right;
    right.position = {5, 0, 0};
    VoiceId v = al->Play(*beep, right, true);
    ASSERT_TRUE(v);
    EXPECT_EQ(al->State(v), VoiceState::Playing);
    auto [l, r] = Render(0.1f);
    EXPECT_GT(r, 0.02f);
    EXPECT_GT(r, 2.0f * l);  // heard on the right
    EXPECT_GT(al->Time(v), 0.05f);
    Render(0.3f);
    EXPECT_EQ(al->State(v), VoiceState::Stopped);
    auto [l2, r2] = Render(0.05f);
    EXPECT_EQ(l2 + r2, 0.0f);

    VoiceParams flat;  // at the listener: both ears alike
    VoiceId f = al->Play(*beep, flat, true);
    auto [fl, fr] = Render(0.1f);
    EXPECT_GT(fl, 0.02f);
    EXPECT_NEAR(fl, fr, 0.1f * fl);
    al->Stop(f);
    EXPECT_EQ(al->State(f), VoiceState::Stopped);
    EXPECT_EQ(al->uploadedClipCount(), 1);  // uploaded once, played twice
    EXPECT_TRUE(log.entries().empty());
}

// A clip given to the device ahead of its play is played from the device's copy; its samples were let go and
// are made again, the same, only when read.
TEST_F(Loopback, APreloadedClipPlaysFromTheDevicesCopyAndItsSamplesAreMadeAgainOnlyWhenRead) {
    int made = 0;
    const int count = OpenAlAudioBackend::kLoopbackFrequency / 4;
    AudioClip tone(
        "tone",
        [&] {
            ++made;
            std::vector<float> s(static_cast<size_t>(count));
            for (int i = 0; i < count; ++i) s[i] = 0.5f * std::sin(0.05f * static_cast<float>(i));
            return s;
        },
        OpenAlAudioBackend::kLoopbackFrequency, count);
    al->Preload(tone);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(al->uploadedClipCount(), 1);
    VoiceId v = al->Play(tone, VoiceParams{}, true);
    ASSERT_TRUE(v);
    EXPECT_GT(Render(0.1f).first, 0.05f);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(al->uploadedClipCount(), 1);
    EXPECT_EQ(tone.data().size(), static_cast<size_t>(count));
    EXPECT_EQ(made, 2);
    EXPECT_FLOAT_EQ(tone.length(), 0.25f);

    // A clip given its samples outright keeps them.
    AudioClip given("given", std::vector<float>(100, 0.25f), OpenAlAudioBackend::kLoopbackFrequency);
    al->Preload(given);
    EXPECT_EQ(given.data(), std::vector<float>(100, 0.25f));
}

TEST_F(Loopback, ListenerGainAndPauseSilence) {
    Ref<AudioClip> hum = ClipLibrary::Get("engine");
    VoiceParams p;
    p.loop = true;
    VoiceId v = al->Play(*hum, p, false);
    const float loud = Render(0.1f).first;
    ASSERT_GT(loud, 0.02f);
    al->SetListenerGain(0.0f);
    Render(0.05f);  // gain changes ramp in over a few milliseconds
    EXPECT_LT(Render(0.05f).first, 0.001f);
    al->SetListenerGain(1.0f);
    al->SetPaused(v, true);
    Render(0.05f);
    EXPECT_EQ(al->State(v), VoiceState::Paused);
    EXPECT_LT(Render(0.05f).first, 0.001f);
    al->SetPaused(v, false);
    EXPECT_GT(Render(0.1f).first, 0.02f);
    EXPECT_EQ(al->State(v), VoiceState::Playing);  // still looping
}

TEST_F(Loopback, FullPoolStealsTheOldestOneShotButNeverALoop) {
    Ref<AudioClip> hum = ClipLibrary::Get("engine");
    Ref<AudioClip> click = ClipLibrary::Get("skid");
    VoiceParams loop;
    loop.loop = true;
    std::vector<VoiceId> loops;
    for (int i = 0; i < al->voiceCount() - 2; ++i) loops.push_back(al->Play(*hum, loop, false));
    VoiceId shot1 = al->Play(*click, {}, true);
    VoiceId shot2 = al->Play(*click, {}, true);
    ASSERT_TRUE(shot1 && shot2);
    VoiceId shot3 = al->Play(*click, {}, true);
    ASSERT_TRUE(shot3);
    EXPECT_EQ(al->State(shot1), VoiceState::Stopped);  // taken over
    EXPECT_EQ(al->State(shot2), VoiceState::Playing);

    al->Stop(shot2);
    al->Stop(shot3);
    loops.push_back(al->Play(*hum, loop, false));
    loops.push_back(al->Play(*hum, loop, false));
    LogCapture log;
    EXPECT_FALSE(al->Play(*click, {}, true));
    EXPECT_FALSE(al->Play(*click, {}, true));
    EXPECT_EQ(log.entries().size(), 1u);
    for (VoiceId v : loops) EXPECT_EQ(al->State(v), VoiceState::Playing);
}

TEST(OpenAlNoOutput, SourcesPlayThroughTheSubsystem) {
    ASSERT_TRUE(kNullDriver);
    Engine engine;
    LogCapture log;
    AudioSubsystem& audio = AudioSubsystem::Install(engine, AudioSubsystem::OpenBackend(AudioDevice::NoOutput));
    ASSERT_STREQ(audio.backend().name(), "OpenAL");
    AudioSource& s = CreateObject("Radio").AddComponent<AudioSource>();
    s.clip = ClipLibrary::Get("music_menu");
    s.loop = true;
    s.Play();
    engine.RunFrames(3);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(log.entries().empty());
}
