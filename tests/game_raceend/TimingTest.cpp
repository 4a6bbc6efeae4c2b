// Race time text, best laps, the mission clock.
#include "RaceEndFixture.h"
#include "game/race/Timer.h"

namespace raceend {
namespace {

// Checks how race times turn into text, when a lap replaces the stored best time, and how a
// mission clock counts down and fails the race. The lap tests set a racer's lap counter, close the
// lap and read the result back from the key-value store, the racer and the message counts. The
// clock tests build a timer under a panel, then advance game time to just after a chosen tick and
// read text, colour and race state. Both fixtures rest on RaceEndFixture for the engine, the race
// and the player.
TEST(RaceTime, FormatsMinutesSecondsAndHundredths) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Hundredths are cut, not rounded, so 59.999 stays at 99 and never carries into the next
    // minute. For -5.5 the minutes round down to -1 while the seconds and hundredths keep their
    // own sign, -5 and -50.
    for (const Case c :
         {Case{75.456f, "01:15:45"}, Case{59.999f, "00:59:99"}, Case{60.0f, "01:00:00"}, Case{0.0f, "00:00:00"},
          Case{3599.99f, "59:59:99"}, Case{6000.0f, "100:00:00"}, Case{-5.5f, "-01:-05:-50"}}) {
        EXPECT_EQ(RaceManager::FormatTime(c.seconds), c.text) << c.seconds;
        // The string starts out longer than the result, so leftovers would show if the overload
        // appended or overwrote only part of it.
        std::string reused = "something longer than any time";
        RaceManager::FormatTime(c.seconds, reused);
        EXPECT_EQ(reused, c.text);
    }
}

class BestTimes : public RaceEndFixture {
protected:
    std::string scene() const { return engine::Engine::Current().scene().name(); }
    float StoredSeconds() const { return engine::KeyValueStore::GetFloat(GameData::BestTimeFloatKey(scene()), -1); }
    std::string StoredText() const { return engine::KeyValueStore::GetString(GameData::BestTimeKey(scene())); }
    // A lap of the given time, completed at the line.
    void Lap(Statistics& racer, float seconds) {
        // Set right before the lap closes, so the lap has this time however long the race has
        // really run.
        racer.lapTimeCounter = seconds;
        racer.NewLap();
        Run(0.05);
    }
};

TEST_F(BestTimes, TheFirstLapEverIsStoredAndOnlyAFasterOneReplacesIt) {
    // Ten laps leave room for the player's four below without finishing the race.
    StartRace(RaceType::Circuit, [](RaceManager& r) { r.totalLaps = 10; });
    Statistics& player = Player();
    ASSERT_FALSE(engine::KeyValueStore::HasKey(GameData::BestTimeFloatKey(scene())));
    Lap(player, 95.25f);  // slow, but the first ever
    EXPECT_FLOAT_EQ(StoredSeconds(), 95.25f);
    EXPECT_EQ(StoredText(), "01:35:25");
    EXPECT_FLOAT_EQ(player.bestLapCounter, 95.25f);
    EXPECT_EQ(player.bestLapTime, "01:35:25");
    EXPECT_EQ(Count("New best time!"), 1) << "once, though it is both the first and the best";

    Lap(player, 95.25f);  // exactly equal: nothing changes
    EXPECT_FLOAT_EQ(StoredSeconds(), 95.25f);
    EXPECT_EQ(Count("New best time!"), 1);
    Lap(player, 97.0f);
    EXPECT_FLOAT_EQ(StoredSeconds(), 95.25f);
    EXPECT_FLOAT_EQ(player.bestLapCounter, 95.25f);
    Lap(player, 90.5f);
    EXPECT_FLOAT_EQ(StoredSeconds(), 90.5f);
    EXPECT_EQ(StoredText(), "01:30:50");
    EXPECT_FLOAT_EQ(player.bestLapCounter, 90.5f);
    EXPECT_EQ(Count("New best time!"), 2);

    // A rival's laps never touch the track's record.
    Lap(Racer("RivalA"), 50.0f);
    EXPECT_FLOAT_EQ(StoredSeconds(), 90.5f);
}

TEST_F(BestTimes, ACountDownClockIsNoLapTime) {
    StartRace(RaceType::Checkpoints, [](RaceManager& r) { r.initialCheckpointTime = 1000.0f; });
    Lap(Player(), 980.0f);  // 980 s left on the clock
    EXPECT_FALSE(engine::KeyValueStore::HasKey(GameData::BestTimeFloatKey(scene())));
    EXPECT_FALSE(Saw("New best time!"));
    // The tolerance covers the short run after the lap, during which the clock goes on counting
    // down.
    EXPECT_NEAR(Player().lapTimeCounter, 980.0f, 0.1f) << "the clock carries over into the next lap";
}

class MissionClock : public RaceEndFixture {
protected:
    // The clock's text on its own object below a shown panel.
    Trelvik::Timer& BuildClock(float minutes, float seconds) {
        BuildRace(RaceType::Circuit);
        engine::Scene& scene = engine.scene();
        // The limits are set between BeginBuild and EndBuild, so the timer wakes with them in
        // place.
        scene.BeginBuild();
        panel = &engine::CreateObject("MissionPanel");
        SceneObject& clock = engine::CreateObject("Clock", &panel->transform());
        text = &clock.AddComponent<engine::Text>();
        timer = &clock.AddComponent<Trelvik::Timer>();
        timer->Minutes = minutes;
        timer->Seconds = seconds;
        scene.EndBuild();
        engine.Step();
        start = engine::Time::time();
        return *timer;
    }
    // Runs to just after the clock's tick n (the first comes 1 s after its first frame).
    void ToTick(int n) { engine.RunGameSeconds(start + 1.0 * n + 0.05 - engine::Time::time()); }

    SceneObject* panel = nullptr;
    engine::Text* text = nullptr;
    Trelvik::Timer* timer = nullptr;
    // Game time after the clock's first frame. ToTick measures from it, so ToTick(59) after
    // ToTick(50) runs 9 s, and ticks must be asked for in rising order.
    double start = 0.0;
};

TEST_F(MissionClock, TicksDownTurnsRedAndRunsOut) {
    BuildClock(1, 0);
    EXPECT_EQ(Trelvik::Timer::_Instance.get(), timer);
    ToTick(1);
    EXPECT_EQ(text->text(), "0:59");
    EXPECT_EQ(text->color, engine::Color(1, 1, 1, 1));
    ToTick(50);
    EXPECT_EQ(text->text(), "0:10");
    EXPECT_EQ(text->color, engine::Color(1, 0, 0, 1));
    ToTick(59);
    EXPECT_EQ(text->text(), "0:01");
    EXPECT_NE(FinishedText(), "TIME OUT");
    ToTick(60);
    EXPECT_EQ(text->text(), "0:00");
    EXPECT_EQ(FinishedText(), "TIME OUT");
    EXPECT_EQ(Player().rank, 5);
    // Time ran out at tick 60 and the run stopped at 60.05; 1.8 s more gives 61.85, still short of
    // the fail screen due at 62.
    engine.RunGameSeconds(1.8);
    EXPECT_EQ(race->_raceState, RaceState::Racing);
    ToTick(62);
    EXPECT_EQ(race->_raceState, RaceState::KnockedOut) << "the fail screen 2 s after the time ran out";
    EXPECT_EQ(timer->Minutes, -1.0f) << "later ticks change nothing that shows";
    EXPECT_EQ(text->text(), "0:00");
}

TEST_F(MissionClock, ReadsMinutesAndPaddedSeconds) {
    BuildClock(2, 6);
    ToTick(1);
    EXPECT_EQ(text->text(), "2:05");
    ToTick(6);
    EXPECT_EQ(text->text(), "2:00");
    ToTick(7);
    EXPECT_EQ(text->text(), "1:59");
}

TEST_F(MissionClock, StandsStillWhileItsPanelIsHidden) {
    BuildClock(1, 0);
    panel->SetActive(false);
    ToTick(3);
    EXPECT_EQ(timer->Seconds, 0.0f);
    panel->SetActive(true);
    // The three hidden ticks are not made up for: tick 4 is the first to count.
    ToTick(4);
    EXPECT_EQ(text->text(), "0:59");
}

TEST_F(MissionClock, WithoutATimeLimitItNeverRunsOut) {
    BuildClock(0, 0);
    ToTick(1);
    // The first tick borrows a minute from 0:00, which leaves -1 and 60, and the clock stays there
    // without writing text.
    EXPECT_EQ(timer->Minutes, -1.0f);
    EXPECT_EQ(timer->Seconds, 60.0f);
    ToTick(5);
    EXPECT_EQ(text->text(), "");
    EXPECT_NE(FinishedText(), "TIME OUT");
    EXPECT_EQ(race->_raceState, RaceState::Racing);
}

}  // namespace
}  // namespace raceend
