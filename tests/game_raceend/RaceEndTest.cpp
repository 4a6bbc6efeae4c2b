// The end of a race: career progress, knockouts, eliminations and the fail screen.
#include "RaceEndFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Tween.h"

namespace raceend {
namespace {

class RaceEnd : public RaceEndFixture {
protected:
    int Unlocked() const { return engine::KeyValueStore::GetInt(GameData::unlockedLevelsKey, 1); }
    bool Out(const std::string& name) const { return Racer(name).knockedOut; }
    Trelvik::RankManager& ranks() const { return *Trelvik::RankManager::instance.get(); }
    void Complete(const std::string& name, float completion) {
        Racer(name).GetComponent<Trelvik::ProgressTracker>()->raceCompletion = completion;
    }
    // Runs until the rank manager has just written the positions (marker is a racer still in the race): the
    // next write is half a second away, so for a few frames the written positions lag the order on the road.
    void JustAfterAPositionWrite(const std::string& marker) {
        Racer(marker).rank = 99;
        ASSERT_TRUE(engine.RunUntil([&] { return Racer(marker).rank != 99; }, 60));
    }
    std::vector<int> FinalRanks(const std::vector<std::string>& names) const {
        std::vector<int> out;
        for (const std::string& name : names) out.push_back(Racer(name).rank);
        return out;
    }
};

TEST_F(RaceEnd, CareerProgressFollowsThePlaceInTheHighestOpenLevel) {
    struct Case {
        int level, unlocked;
        const char* secondBehind;  // who the player finishes behind for 2nd place, or nothing
        bool third;
        int unlockedAfter;
        RaceState state;
        const char* text;
        int currency;
    };
    const Case cases[] = {
        {4, 4, "RivalA", false, 5, RaceState::Complete, "RACE COMPLETED", 300},     // 2nd: the next level opens
        {4, 4, nullptr, true, 4, RaceState::KnockedOut, "You lost the race", 200},  // 3rd: a loss
        {3, 7, nullptr, false, 7, RaceState::Complete, "RACE COMPLETED", 400},      // an earlier level won again
        // A damaged count (below 1) reads as the menu reads it, one level open: winning level 1 opens level 2.
        {1, -3, nullptr, false, 2, RaceState::Complete, "RACE COMPLETED", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at level ") + std::to_string(c.level));
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        engine::KeyValueStore::UseMemory();
        engine::KeyValueStore::SetInt(GameData::unlockedLevelsKey, c.unlocked);
        PlayerData::currency = 0;
        Trelvik::MenuManager::CurrentLevel = c.level;
        StartRace(RaceType::Circuit);
        if (c.third)
            Standings({{"RivalA", 60}, {"RivalB", 50}, {"PlayerCar", 40}, {"RivalC", 30}});
        else if (c.secondBehind)
            Standings({{"RivalA", 60}, {"PlayerCar", 50}, {"RivalB", 40}, {"RivalC", 30}});
        else
            Standings({{"PlayerCar", 60}, {"RivalA", 50}, {"RivalB", 40}, {"RivalC", 30}});
        Player().FinishRace();
        EXPECT_TRUE(race->raceCompleted);
        EXPECT_EQ(Unlocked(), c.unlockedAfter);
        EXPECT_EQ(Trelvik::MenuManager::CurrentLevel, c.level) << "a restart races the same level";
        EXPECT_EQ(PlayerData::currency, c.currency) << "the reward for the place, paid at once";
        engine.Step();
        EXPECT_EQ(FinishedText(), c.text);
        const bool win = c.state == RaceState::Complete;
        EXPECT_EQ(ui->lcParticle->activeSelf(), win);
        EXPECT_EQ(music->musicArray[3]->GetComponent<engine::AudioSource>()->isPlaying(), win);
        Run(2.9);
        EXPECT_EQ(race->_raceState, RaceState::Racing) << "the finish text stays up for 3 s";
        Run(0.2);
        EXPECT_EQ(race->_raceState, c.state);
        // A second finish neither pays nor opens anything again.
        race->EndRace(1);
        EXPECT_EQ(Unlocked(), c.unlockedAfter);
        EXPECT_EQ(PlayerData::currency, c.currency);
    }
}

TEST_F(RaceEnd, ALapKnockoutDropsTheLastRacerEachLap) {
    StartRace(RaceType::LapKnockout);
    ASSERT_EQ(race->totalLaps, 3);
    Standings({{"PlayerCar", 30}, {"RivalA", 25}, {"RivalB", 20}, {"RivalC", 15}});
    // Lap 1: the leader and the runner-up completing it change nothing; the third-placed racer drops the last.
    Player().NewLap();
    Racer("RivalA").NewLap();
    EXPECT_FALSE(Out("RivalC"));
    Racer("RivalB").NewLap();
    Note();
    EXPECT_TRUE(Out("RivalC"));
    EXPECT_TRUE(Saw(Racer("RivalC").racerDetails.racerName + " knocked out."));
    EXPECT_TRUE(Racer("RivalC").finishedRace) << "stopped";
    const int ignore = engine::LayerMask::NameToLayer("IgnoreCollision");
    EXPECT_EQ(Racer("RivalC").transform().children().front()->gameObject().layer(), ignore);
    EXPECT_EQ(ranks().currentRacers, 3);

    // Lap 2: the leader (now on its final lap) changes nothing; the second-placed racer drops the last of three.
    Standings({{"PlayerCar", 60}, {"RivalA", 55}, {"RivalB", 50}});
    Player().NewLap();
    Run(0.1);
    EXPECT_TRUE(Saw("Final Lap!"));
    EXPECT_FALSE(Out("RivalB"));
    Racer("RivalA").NewLap();
    EXPECT_TRUE(Out("RivalB"));
    EXPECT_EQ(ranks().currentRacers, 2);

    // Lap 3: the leader's finish also drops the runner-up.
    Standings({{"PlayerCar", 90}, {"RivalA", 85}});
    Player().NewLap();
    EXPECT_TRUE(Player().finishedRace);
    EXPECT_TRUE(race->raceCompleted);
    EXPECT_TRUE(Out("RivalA"));
    EXPECT_FALSE(Player().knockedOut);
    EXPECT_EQ(ranks().currentRacers, 1);
    Run(3.1);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
}

TEST_F(RaceEnd, ALapKnockoutGoesByTheOrderAtTheLineNotTheLastWrittenPositions) {
    StartRace(RaceType::LapKnockout);
    Standings({{"PlayerCar", 30}, {"RivalA", 25}, {"RivalB", 20}, {"RivalC", 15}});
    JustAfterAPositionWrite("RivalC");
    // RivalB passes RivalA on the run to the line: on the road B is 2nd and A 3rd, the written positions still
    // say A 2nd and B 3rd. Then both cross the line, B one frame ahead of A.
    Complete("RivalB", 26);
    engine.Step();
    Player().NewLap();
    Racer("RivalB").NewLap();
    EXPECT_EQ(ranks().currentRacers, 4) << "the runner-up's lap knocks nobody out";
    engine.Step();
    ASSERT_EQ(Racer("RivalA").rank, 2) << "no position written in between";
    Racer("RivalA").NewLap();
    // The third on the road completing the lap drops the last on the road, and only it.
    EXPECT_TRUE(Out("RivalC"));
    EXPECT_FALSE(Out("RivalA"));
    EXPECT_FALSE(Out("RivalB"));
    EXPECT_EQ(ranks().currentRacers, 3);
    EXPECT_EQ(Racer("RivalC").knockedOutBy.get(), &Racer("RivalA"));
    EXPECT_EQ(FinalRanks({"PlayerCar", "RivalB", "RivalA", "RivalC"}), (std::vector<int>{1, 2, 3, 4}))
        << "the racers left close up at once";

    // Lap 2 the same way: A passes B just after a write, crosses first (2nd on the road), B a frame later.
    JustAfterAPositionWrite("RivalB");
    Complete("PlayerCar", 60);
    Complete("RivalA", 55);
    Complete("RivalB", 50);
    engine.Step();
    Player().NewLap();
    Racer("RivalA").NewLap();
    engine.Step();
    EXPECT_EQ(ranks().currentRacers, 2);
    EXPECT_TRUE(Out("RivalB"));
    EXPECT_EQ(Racer("RivalB").knockedOutBy.get(), &Racer("RivalA"));
    Racer("RivalB").NewLap();
    EXPECT_EQ(ranks().currentRacers, 2) << "a knocked-out racer's crossing counts nothing";
    EXPECT_EQ(FinalRanks({"PlayerCar", "RivalA", "RivalB", "RivalC"}), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(RaceEnd, ALapKnockoutDropsOneRacerALapWhenCarsCrossSideBySide) {
    StartRace(RaceType::LapKnockout);
    Standings({{"PlayerCar", 30}, {"RivalA", 25}, {"RivalB", 20}, {"RivalC", 15}});
    // B and A cross the line together, B's crossing counted first: B, third, drops C. A is then second to last
    // of three, but lap 1 has had its knock-out.
    Racer("RivalB").NewLap();
    EXPECT_TRUE(Out("RivalC"));
    Racer("RivalA").NewLap();
    Player().NewLap();
    EXPECT_EQ(ranks().currentRacers, 3);
    EXPECT_FALSE(Out("RivalB"));
    // Lap 2 the same: A drops B, and the player, second to last of two as it completes lap 2, drops nobody.
    Racer("RivalA").NewLap();
    EXPECT_TRUE(Out("RivalB"));
    Player().NewLap();
    EXPECT_FALSE(Out("RivalA"));
    EXPECT_EQ(ranks().currentRacers, 2);
    // The leader's finish at the end of lap 3 drops the runner-up.
    Player().NewLap();
    EXPECT_TRUE(Out("RivalA"));
    EXPECT_TRUE(Player().finishedRace);
}

TEST_F(RaceEnd, EliminatedRacersKeepThePlaceTheyDroppedOutFrom) {
    StartRace(RaceType::Elimination, [](RaceManager& r) { r.eliminationTime = 30.0f; });
    Standings({{"PlayerCar", 30}, {"RivalA", 25}, {"RivalB", 20}, {"RivalC", 15}});
    const auto eliminateNow = [&] {
        race->eliminationCounter = 0.001f;
        engine.Step();
    };
    // Each time the order on the road changes just after a position write, and the elimination comes before the
    // next write: C passes B, and B goes.
    JustAfterAPositionWrite("RivalC");
    Complete("RivalC", 22);
    eliminateNow();
    EXPECT_TRUE(Out("RivalB"));
    EXPECT_EQ(FinalRanks({"PlayerCar", "RivalA", "RivalC", "RivalB"}), (std::vector<int>{1, 2, 3, 4}));
    // A falls behind C, and A goes.
    JustAfterAPositionWrite("RivalA");
    Complete("RivalA", 21);
    eliminateNow();
    EXPECT_TRUE(Out("RivalA"));
    EXPECT_EQ(FinalRanks({"PlayerCar", "RivalC", "RivalA", "RivalB"}), (std::vector<int>{1, 2, 3, 4}));
    // C leads, then the player passes it just before the last elimination: C goes and the player wins 1st.
    Standings({{"RivalC", 40}});
    ASSERT_EQ(Player().rank, 2);
    JustAfterAPositionWrite("RivalC");
    Complete("PlayerCar", 45);
    eliminateNow();
    EXPECT_TRUE(Out("RivalC"));
    EXPECT_TRUE(Player().finishedRace);
    EXPECT_EQ(FinalRanks({"PlayerCar", "RivalC", "RivalA", "RivalB"}), (std::vector<int>{1, 2, 3, 4}));
    Run(3.1);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
}

TEST_F(RaceEnd, EliminationEveryThirtySecondsAndTheLastOneLeftWins) {
    StartRace(RaceType::Elimination, [](RaceManager& r) { r.eliminationTime = 30.0f; });
    Standings({{"PlayerCar", 30}, {"RivalA", 25}, {"RivalB", 20}, {"RivalC", 15}});
    const auto since = [&] { return engine::Time::time() - goTime; };
    for (const char* next : {"RivalC", "RivalB", "RivalA"}) {
        SCOPED_TRACE(next);
        const double due = 30.0 * (next == std::string("RivalC") ? 1 : next == std::string("RivalB") ? 2 : 3);
        Run(due - 0.05 - since());
        EXPECT_FALSE(Out(next));
        EXPECT_NEAR(race->eliminationCounter, 0.05f, 0.05f) << "the display's time to the next elimination";
        Run(0.1);
        EXPECT_TRUE(Out(next));
        EXPECT_TRUE(Saw(Racer(next).racerDetails.racerName + " eliminated."));
    }
    // The player is the last one left: the race ends in the same frame.
    EXPECT_TRUE(Player().finishedRace);
    EXPECT_TRUE(race->raceCompleted);
    EXPECT_FALSE(Player().knockedOut);
    Run(3.1);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
    EXPECT_EQ(FinishedText(), "RACE COMPLETED");
}

TEST_F(RaceEnd, AKnockedOutPlayerSeesTheFailScreenOfTheRaceType) {
    struct Case {
        RaceType type;
        const char* title;
        const char* reason;
        const char* message;
    };
    const Case cases[] = {
        {RaceType::LapKnockout, "KNOCKED OUT", "You were knocked out of the race.", "you knocked out."},
        {RaceType::Elimination, "ELIMINATED", "You were eliminated from the race.", "you eliminated."},
        {RaceType::Checkpoints, "TIMED OUT", "You ran out of time.", "you timed out."},
        {RaceType::Circuit, "TIMED OUT", "You ran out of time.", "you timed out."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        messages.clear();
        engine::KeyValueStore::SetInt(GameData::unlockedLevelsKey, 4);
        Trelvik::MenuManager::CurrentLevel = 4;
        StartRace(c.type, [](RaceManager& r) {
            r.eliminationTime = 1000.0f;
            r.initialCheckpointTime = 1000.0f;
        });
        Standings({{"RivalA", 30}, {"RivalB", 25}, {"RivalC", 20}, {"PlayerCar", 15}});
        race->KnockoutRacer(Player());
        Note();
        EXPECT_TRUE(Player().knockedOut);
        EXPECT_TRUE(hintHolder->activeSelf());
        EXPECT_TRUE(Saw(c.message));
        EXPECT_TRUE(Saw(std::string("You") + (c.message + 3))) << "and under the player's own name";
        EXPECT_FALSE(Player().GetComponent<Trelvik::PlayerControl>()->enabled());
        EXPECT_EQ(ranks().currentRacers, 3) << "the player leaves the ranking";
        Run(1.9);
        EXPECT_EQ(race->_raceState, RaceState::Racing);
        Run(0.2);
        EXPECT_EQ(race->_raceState, RaceState::KnockedOut);
        EXPECT_EQ(Shown(ui->failTitle.get()), c.title);
        EXPECT_EQ(Shown(ui->failReason.get()), c.reason);
        EXPECT_FALSE(race->raceCompleted);
        EXPECT_EQ(Unlocked(), 4) << "a knock-out is no finish";
        EXPECT_EQ(Trelvik::MenuManager::CurrentLevel, 4);
        EXPECT_TRUE(hintHolder->activeSelf()) << "without a player camera the hint stays up";
    }
}

TEST_F(RaceEnd, WithoutRaceMessagesAKnockedOutRivalOnlyLeavesTheRanking) {
    StartRace(RaceType::LapKnockout, [](RaceManager& r) { r.showRaceInfoMessages = false; });
    Statistics& rival = Racer("RivalC");
    race->KnockoutRacer(rival);
    Run(0.1);
    EXPECT_TRUE(rival.knockedOut);
    EXPECT_FALSE(rival.finishedRace);
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(rival.transform().children().front()->gameObject().layer(),
              engine::LayerMask::NameToLayer("IgnoreCollision"));
    EXPECT_EQ(ranks().currentRacers, 3);
}

TEST_F(RaceEnd, TheFailHintFillsHoldsEmptiesAndGoesAway) {
    StartRace(RaceType::Circuit);
    hintHolder->SetActive(true);
    engine::Image& hint = *ui->HintFailImage;
    race->ChangeVal(0.5f);
    EXPECT_FLOAT_EQ(hint.fillAmount, 0.5f);
    // The end of the filling sweep starts the emptying one, after a second's hold, from 0.92.
    race->ChangeVal(1.0f);
    Run(0.9);
    EXPECT_FLOAT_EQ(hint.fillAmount, 1.0f);
    Run(0.3);
    EXPECT_LT(hint.fillAmount, 0.92f);
    EXPECT_GT(hint.fillAmount, 0.3f);
    EXPECT_TRUE(hintHolder->activeSelf());
    Run(0.4);
    EXPECT_EQ(hint.fillAmount, 0.0f);
    EXPECT_FALSE(hintHolder->activeSelf());
}

TEST_F(RaceEnd, AMissionTimeOutAfterTheFinishKeepsTheResults) {
    engine::KeyValueStore::SetInt(GameData::unlockedLevelsKey, 4);
    Trelvik::MenuManager::CurrentLevel = 4;
    StartRace(RaceType::Circuit);
    Player().rank = 1;
    Player().FinishRace();
    race->AfterDelayFail();
    Run(3.1);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
    EXPECT_EQ(Unlocked(), 5);
}

TEST_F(RaceEnd, AMissionTimeOutShowsTheFailScreenAndChangesNoProgress) {
    engine::KeyValueStore::SetInt(GameData::unlockedLevelsKey, 4);
    Trelvik::MenuManager::CurrentLevel = 4;
    StartRace(RaceType::Circuit);
    race->AfterDelayFail();
    EXPECT_EQ(race->_raceState, RaceState::KnockedOut);
    EXPECT_EQ(Shown(ui->failTitle.get()), "");
    EXPECT_EQ(Unlocked(), 4);
    EXPECT_EQ(Trelvik::MenuManager::CurrentLevel, 4);
}

TEST_F(RaceEnd, AnAutomaticReplayPlaysBehindTheResults) {
    for (const bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "nothing recorded");
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        // Without recording the race leaves no samples, and there is nothing to replay.
        StartRace(RaceType::Circuit, [&](RaceManager& r) {
            r.autoStartReplay = true;
            r.enableReplay = recorded;
        });
        Standings({{"PlayerCar", 60}, {"RivalA", 50}, {"RivalB", 40}, {"RivalC", 30}});
        Player().FinishRace();
        EXPECT_EQ(replay->TotalFrames > 0, recorded);
        Run(3.1);
        EXPECT_EQ(race->_raceState, RaceState::Complete) << "the results come up either way";
        EXPECT_EQ(replay->replayState,
                  recorded ? Trelvik::ReplayManager::ReplayState::Playing : Trelvik::ReplayManager::ReplayState::NONE);
        if (!recorded) continue;
        for (const char* name : {"RivalA", "RivalB", "RivalC"})
            EXPECT_FALSE(Racer(name).GetComponent<Trelvik::OpponentControl>()->enabled()) << name;
    }
}

}  // namespace
}  // namespace raceend
