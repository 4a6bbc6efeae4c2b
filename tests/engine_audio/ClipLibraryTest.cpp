// The sounds made at start-up: audible, unclipped, click-free at their ends and wrap, and the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Squares are summed in double so that long clips lose little to rounding. An empty vector gives
// 0/0, a NaN, and NaN fails the EXPECT_GT on loudness.
float Rms(const std::vector<float>& d) {
    double sum = 0;
    for (float v : d) sum += double(v) * v;
    return static_cast<float>(std::sqrt(sum / d.size()));
}

// Zero crossings per second: a rough pitch.
float CrossingRate(const AudioClip& c) {
    // Counts changes of sign, with 0 taken as positive. A pure tone crosses zero twice per cycle,
    // so 440 Hz reads as about 880: good for comparing clips, not as a frequency.
    int n = 0;
    const auto& d = c.data();
    for (size_t i = 1; i < d.size(); ++i) n += (d[i - 1] < 0) != (d[i] < 0);
    return n / c.length();
}
}  // namespace

TEST(ClipLibrary, EveryClipIsAudibleUnclippedAndOneShotsStartAndEndSilent) {
    // Without this count an empty name list would pass the loop below without checking anything.
    ASSERT_EQ(ClipLibrary::Names().size(), 19u);
    for (const std::string& name : ClipLibrary::Names()) {
        Ref<AudioClip> clip = ClipLibrary::Get(name);
        ASSERT_TRUE(clip) << name;
        const auto& d = clip->data();
        EXPECT_EQ(clip->frequency(), ClipLibrary::kFrequency);
        EXPECT_GT(Rms(d), 0.05f) << name;
        float peak = 0;
        for (float v : d) peak = std::max(peak, std::fabs(v));
        EXPECT_LE(peak, 0.95f) << name;
        // Loops may begin and end away from zero; what matters for them is the wrap, which the
        // next test checks.
        if (!ClipLibrary::IsLoop(name)) {
            EXPECT_LT(std::fabs(d.front()), 1e-3f) << name;
            EXPECT_LT(std::fabs(d.back()), 1e-3f) << name;
        }
    }
}

TEST(ClipLibrary, LoopsWrapWithoutAClick) {
    int loops = 0;
    for (const std::string& name : ClipLibrary::Names()) {
        if (!ClipLibrary::IsLoop(name)) continue;
        ++loops;
        const auto& d = ClipLibrary::Get(name)->data();
        std::vector<float> steps;
        for (size_t i = 1; i < d.size(); ++i) steps.push_back(std::fabs(d[i] - d[i - 1]));
        // Puts in place just the value a full sort would have at the 99 % mark: of 1000 steps,
        // index 990. The few steepest steps lie beyond it, so one sharp jump in the sound does not
        // loosen the limit.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
        const float p99 = steps[steps.size() * 99 / 100];
        // The jump from the last sample back to the first is an ordinary step of the sound, not a click.
        EXPECT_LE(std::fabs(d.front() - d.back()), p99) << name;
    }
    // Guards against IsLoop matching nothing, which would leave the checks above unrun.
    EXPECT_EQ(loops, 10);
}

TEST(ClipLibrary, SynthesisIsRepeatable) {
    for (const char* name : {"engine", "skid", "crash2", "music_race"}) {
        auto a = ClipLibrary::Synthesize(name);
        auto b = ClipLibrary::Synthesize(name);
        ASSERT_TRUE(a && b) << name;
        // Compared with no tolerance: anything random or time-dependent in the synthesis would
        // show here.
        EXPECT_EQ(a->data(), b->data()) << name;
        EXPECT_EQ(a->data(), ClipLibrary::Get(name)->data()) << name;
    }
}

TEST(ClipLibrary, TheStartToneIsHigherThanTheCountdownBeep) {
    // Both rates are per second and both count two crossings per cycle, so clip length and the
    // doubling drop out of the ratio.
    EXPECT_GT(CrossingRate(*ClipLibrary::Get("go")), 1.5f * CrossingRate(*ClipLibrary::Get("countdown")));
}

TEST(ClipLibrary, UnknownNameLogsOnceAndGivesNull) {
    static int run = 0;  // each name is reported once per process; a fresh name per repeat
    const std::string name = "horn" + std::to_string(run++);
    LogCapture log;
    EXPECT_FALSE(ClipLibrary::Get(name));
    EXPECT_FALSE(ClipLibrary::Get(name));
    EXPECT_FALSE(ClipLibrary::Synthesize(name));
    // Three failed lookups leave one entry: Synthesize does not report again a name that Get has
    // reported.
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Audio: there is no sound named \"" + name + "\""));
}

TEST(AudioClip, Pcm16ClampsAndRounds) {
    AudioClip c("t", {0.0f, 1.0f, -1.0f, 2.0f, 0.5f}, 8000);
    // The scale is 32767 on both sides, so -1 gives -32767 and not -32768. 2.0 is clamped to 1.0
    // first, and 0.5 * 32767 = 16383.5 rounds up to 16384, where truncation would give 16383.
    EXPECT_EQ(c.ToPcm16(), (std::vector<int16_t>{0, 32767, -32767, 32767, 16384}));
    EXPECT_FLOAT_EQ(c.length(), 5.0f / 8000.0f);
}

TEST(AudioClip, ARecipeIsMadeOnceOnFirstReadAndGivesTheLibrarysSamples) {
    int made = 0;
    AudioClip c(
        "t",
        [&] {
            ++made;
            return std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f};
        },
        4);
    EXPECT_EQ(made, 0);
    // No sample count was given here, yet length, count and PCM data together cost a single run of
    // the recipe. Four samples at 4 Hz last 1 s.
    EXPECT_FLOAT_EQ(c.length(), 1.0f);
    EXPECT_EQ(c.samples(), 4);
    EXPECT_EQ(c.ToPcm16().size(), 4u);
    EXPECT_EQ(made, 1);

    const Ref<AudioClip> engine = ClipLibrary::Get("engine");
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->data(), ClipLibrary::Synthesize("engine")->data());

    // A recipe that says how many samples it makes gives its length without making them.
    made = 0;
    AudioClip told(
        "t",
        [&] {
            ++made;
            return std::vector<float>(6, 0.0f);
        },
        4, 6);
    EXPECT_FLOAT_EQ(told.length(), 1.5f);
    EXPECT_EQ(made, 0);
}

TEST(ClipLibrary, EveryClipsLengthIsKnownBeforeItIsMadeAndMatchesItsSamples) {
    for (const std::string& name : ClipLibrary::Names()) {
        const Ref<AudioClip> clip = ClipLibrary::Get(name);
        ASSERT_TRUE(clip) << name;
        // The true size is taken from a separately synthesized clip, so this line does not read
        // the library clip's own data to learn it.
        EXPECT_EQ(clip->samples(), static_cast<int>(ClipLibrary::Synthesize(name)->data().size())) << name;
    }
}
