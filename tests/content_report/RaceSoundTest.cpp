// A whole race heard through the null audio device: the countdown's three beeps a second apart, the start tone
// with "GO!", the playlist from the countdown on, a chime at each checkpoint the player passes and the race-end
// music when the player finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputSubsystem.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"

namespace {

// Game time moves 0.02 s a frame, so 50 frames make one second. Cues and race events are seen at
// frame steps, and the 0.05 s tolerances below allow for two frames of slip.
constexpr float kFrameTime = 0.02f;

engine::EngineConfig Config() {
    engine::EngineConfig config;
    config.headlessFrameTime = kFrameTime;
    config.seed = 12345;
    return config;
}

// Keeps the order in which the backend recorded the plays. The result is empty when the clip never
// played, so callers check the size before they index into it.
std::vector<double> TimesOf(const engine::NullAudioBackend& audio, const std::string& clip) {
    std::vector<double> out;
    for (const auto& p : audio.plays())
        if (p.clip == clip) out.push_back(p.time);
    return out;
}

TEST(RaceSound, EveryCueIsHeardWhenItHappens) {
    engine::Engine engine(Config());
    engine::Log::SetStderrEnabled(false);
    engine::KeyValueStore::UseMemory();
    engine::Time::SetTimeScale(1.0f);
    engine::InputSubsystem::InstallScripted(engine);
    engine::NullAudioBackend& audio = engine::AudioSubsystem::InstallNull(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::UiSubsystem::Install(engine);

    content::RaceScene::Overrides overrides;
    overrides.raceType = Trelvik::RaceManager::RaceType::Checkpoints;
    overrides.laps = 1;
    overrides.opponents = 1;
    overrides.seed = 12345;
    ASSERT_TRUE(testsupport::LoadShippedRace(engine, "sunpeak_speedway", overrides));
    Trelvik::Statistics* player = Trelvik::Statistics::mee.get();
    ASSERT_NE(player, nullptr);
    // The test scripts no input, so the player's car has to be driven for it or the race would
    // never reach the finish.
    player->AIMode();

    double goAt = -1.0, finishedAt = -1.0;
    // The limit of 400 game seconds is 20000 frames, which ends a race that never finishes. Both
    // times are read after the frame has run, so each is the time of the first frame that shows
    // the change.
    for (int frame = 0; frame * kFrameTime < 400.0 && finishedAt < 0.0; ++frame) {
        engine.RunFrames(1);
        const Trelvik::RaceManager* race = Trelvik::RaceManager::instance.get();
        ASSERT_NE(race, nullptr);
        if (goAt < 0.0 && race->raceStarted) goAt = engine::Time::time();
        if (player->finishedRace) finishedAt = engine::Time::time();
    }
    engine.RunFrames(50);  // the race-end music follows the finish at once
    ASSERT_GT(goAt, 0.0);
    ASSERT_GT(finishedAt, 0.0) << "the player never finished";

    const std::vector<double> beeps = TimesOf(audio, "countdown");
    ASSERT_EQ(beeps.size(), 3u);
    EXPECT_NEAR(beeps[1] - beeps[0], 1.0, 0.05);
    EXPECT_NEAR(beeps[2] - beeps[1], 1.0, 0.05);
    const std::vector<double> go = TimesOf(audio, "go");
    ASSERT_EQ(go.size(), 1u);
    // With the first beep at t, the others fall at t + 1 and t + 2 and the start tone at t + 3.
    // The next check ties that tone to the frame in which the race manager reports the start.
    EXPECT_NEAR(go[0] - beeps[2], 1.0, 0.05);
    EXPECT_NEAR(go[0], goAt, 0.05);

    // The playlist starts with the countdown and goes on from piece to piece.
    const std::vector<double> music = TimesOf(audio, "music_race");
    ASSERT_FALSE(music.empty());
    EXPECT_LE(music[0], beeps[0] + 1e-6);
    EXPECT_GT(music[0], 0.0);
    const std::vector<double> second = TimesOf(audio, "music_race2");
    ASSERT_FALSE(second.empty());
    EXPECT_GT(second[0], music[0] + 10.0);

    const std::vector<double> chimes = TimesOf(audio, "checkpoint");
    // The count comes from the player's own checkpoint counter, so a chime for the opponent's
    // passage would make the two differ.
    EXPECT_EQ(static_cast<int>(chimes.size()), player->checkpoint);
    ASSERT_FALSE(chimes.empty());
    for (double t : chimes) {
        EXPECT_GT(t, go[0]);
        EXPECT_LE(t, finishedAt);
    }

    const std::vector<double> end = TimesOf(audio, "music_end");
    ASSERT_EQ(end.size(), 1u);
    // The upper limit on the finish time is one frame late at most, well inside the 0.1 s allowed
    // here.
    EXPECT_NEAR(end[0], finishedAt, 0.1);
    engine::Log::SetStderrEnabled(true);
}

}  // namespace
