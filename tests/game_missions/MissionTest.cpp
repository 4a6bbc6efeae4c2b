// The collecting missions on a race of four: the player and three rivals on a grid, with the mission objects of a
// layout (checkpoints, or pick-up and drop pairs), the two direction arrows, the target counter, the mission clock
// and the named collect sound. Racers drive through the live object by entering its trigger with their own
// trigger collider ("PlayerCollider", or the opponent's "Opponent").
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "game/career/CheckPointCollectingContainer.h"
#include "game/career/FlagCollectingContainer.h"
#include "game/career/TrackManager.h"
#include "game/career/TriggerObject.h"
#include "game/control/OpponentManager.h"
#include "game/control/PlayerManager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/PlayerArrowLookAt.h"
#include "game/presentation/SoundManager.h"
#include "game/race/Timer.h"
#include "game_raceend/RaceEndFixture.h"

namespace missions {
namespace {

using engine::SceneObject;
using engine::Transform;
using raceend::RaceManager;
using raceend::RaceState;
using raceend::RaceType;
using raceend::Statistics;
using Trelvik::OpponentManager;
using Trelvik::PlayerManager;
using Trelvik::TrackManager;
using Trelvik::TriggerObject;
using Type = TriggerObject::triggerType;

class MissionTest : public raceend::RaceEndFixture {
protected:
    MissionTest() {
        // Each racer's trigger collider, and the flag model it shows while it carries the flag.
        Carrier(*playerTemplate, "PlayerCollider", "PlayerCollider");
        playerTemplate->AddComponent<PlayerManager>().playerFlag =
            playerTemplate->transform().Find("Flag")->gameObject();
        for (SceneObject* rival : opponentTemplates) {
            Carrier(*rival, "OpponentCollider", "Opponent");
            rival->AddComponent<OpponentManager>().flag = rival->transform().Find("Flag")->gameObject();
        }
    }

    void Carrier(SceneObject& car, const char* colliderName, const char* tag) {
        SceneObject& sensor = engine.templates().CreateObject(colliderName, &car.transform());
        sensor.SetTag(tag);
        sensor.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        engine.templates().CreateObject("Flag", &car.transform()).SetActive(false);
    }

    // A mission race: the layout (its objects built switched on, as a mission level has them), the arrows, the
    // counter and the results texts, the clock and the sound manager. Runs to "GO!" and past the arrows' aiming.
    void StartMission(std::string_view mode, int objects, int target, int seconds = 120) {
        engine::KeyValueStore::SetString(GameData::gameType, mode);
        StartRace(RaceType::Circuit, [&](RaceManager&) {
            SceneObject& layout = engine::CreateObject("Layout");
            track = &layout.AddComponent<TrackManager>();
            track->totalMinutes = seconds / 60;
            track->totalSeconds = seconds % 60;
            if (mode == GameData::checkPointType) {
                track->totalCheckPointsToCollect = target;
                SceneObject& holder = engine::CreateObject("MissionCheckpoints", &layout.transform());
                auto& set = holder.AddComponent<Trelvik::CheckPointCollectingContainer>();
                for (int i = 0; i < objects; ++i)
                    set.numberOfCheckPoints.emplace_back(&Point(holder, Type::isCheckPointCollector));
            } else {
                track->totalFlagsToCollect = target;
                SceneObject& holder = engine::CreateObject("FlagPoints", &layout.transform());
                auto& set = holder.AddComponent<Trelvik::FlagCollectingContainer>();
                for (int i = 0; i < objects; ++i) {
                    set.pickUpFlags.emplace_back(&Point(holder, Type::isFlagColletor));
                    set.dropFlags.emplace_back(&Point(holder, Type::isFlagDrop));
                }
            }
            playerArrow = &engine::CreateObject("PlayerArrow").AddComponent<Trelvik::PlayerArrowLookAt>();
            aiArrow = &engine::CreateObject("AiArrow").AddComponent<Trelvik::AiArrowDirection>();
            ui->targetTxt = Label("Target", nullptr);
            ui->targetCheckPointCollected = Label("CheckpointResult", nullptr);
            ui->checkPointsTotalCoinsTxt = Label("CheckpointCoins", nullptr);
            ui->targetFlagPointCollected = Label("FlagResult", nullptr);
            ui->flagTotalCoinsTxt = Label("FlagCoins", nullptr);
            SceneObject& clockPanel = engine::CreateObject("MissionTimer");
            clock = &Label("Text", &clockPanel.transform()).gameObject().AddComponent<Trelvik::Timer>();
            SceneObject& sound = engine::CreateObject("SoundManager");
            sound.AddComponent<engine::AudioSource>();
            sound.AddComponent<Trelvik::SoundManager>().additionalGameSounds.push_back(
                {"colletPoint", engine::ClipLibrary::Get("pickup")});
        });
        engine.RunGameSeconds(0.2);
    }

    SceneObject& Point(SceneObject& holder, Type type) {
        SceneObject& point = engine::CreateObject("Point" + std::to_string(points.size()), &holder.transform());
        point.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
        point.AddComponent<TriggerObject>().Type = type;
        points.push_back(&point);
        return point;
    }

    SceneObject& Car(const std::string& name) const { return Racer(name).gameObject(); }
    engine::Collider& SensorOf(const std::string& name) const {
        const char* sensor = name == "PlayerCar" ? "PlayerCollider" : "OpponentCollider";
        return *Car(name).transform().Find(sensor)->gameObject().GetComponent<engine::Collider>();
    }
    // The racer drives through a mission object, which must be the live one (switched-off objects never trigger).
    void Pass(const std::string& racer, SceneObject& point) {
        ASSERT_TRUE(point.activeInHierarchy()) << point.name() << " is not live";
        point.GetComponent<TriggerObject>()->OnTriggerEnter(SensorOf(racer));
        engine.RunFrames(1);
    }
    // One racer rams another (the contact as the rammer's collision hook sees it).
    void Ram(const std::string& rammer, const std::string& rammed) {
        engine::Collision contact;
        contact.gameObject = Car(rammed);
        for (engine::Behaviour* hook : Car(rammer).GetComponents<engine::Behaviour>()) hook->OnCollisionEnter(contact);
    }

    std::vector<bool> Live() const {
        std::vector<bool> live;
        for (SceneObject* p : points) live.push_back(p->activeSelf());
        return live;
    }
    const Transform* PlayerAim() const { return playerArrow->target.get(); }
    const Transform* AiAim() const { return aiArrow->target.get(); }
    std::string Counter() const { return Shown(ui->targetTxt.get()); }
    int Collects() const { return audio.CountPlays("pickup"); }
    bool Carries(const std::string& racer) const {
        const SceneObject& car = Car(racer);
        const bool flagShown = car.transform().Find("Flag")->gameObject().activeSelf();
        const bool got = racer == "PlayerCar" ? car.GetComponent<PlayerManager>()->gotFlag
                                              : car.GetComponent<OpponentManager>()->gotFlag;
        EXPECT_EQ(flagShown, got) << racer << ": the flag model shows exactly while the flag is carried";
        return got;
    }
    int Currency() const { return engine::KeyValueStore::GetInt(GameData::currencyKey); }
    int Unlocked() const { return engine::KeyValueStore::GetInt(GameData::unlockedLevelsKey, 1); }

    TrackManager* track = nullptr;
    Trelvik::PlayerArrowLookAt* playerArrow = nullptr;
    Trelvik::AiArrowDirection* aiArrow = nullptr;
    Trelvik::Timer* clock = nullptr;
    std::vector<SceneObject*> points;  // in creation order: checkpoints, or pick-up 0, drop 0, pick-up 1, ...
};

TEST_F(MissionTest, CheckpointsGoRoundInOrderAndThePlayersFifthPassageWins) {
    StartMission(GameData::checkPointType, 3, 5);
    EXPECT_EQ(Live(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(Counter(), "0/5");
    EXPECT_EQ(PlayerAim(), &points[0]->transform());
    EXPECT_EQ(AiAim(), &points[0]->transform());

    for (int passage : {0, 1, 2, 0}) Pass("PlayerCar", *points[static_cast<size_t>(passage)]);
    EXPECT_EQ(Counter(), "4/5");
    EXPECT_EQ(Live(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(AiAim(), &points[1]->transform());
    EXPECT_FALSE(Player().finishedRace);
    EXPECT_EQ(Collects(), 4);

    Pass("PlayerCar", *points[1]);
    EXPECT_EQ(Counter(), "5/5");
    EXPECT_TRUE(Player().finishedRace);
    EXPECT_EQ(FinishedText(), "TARGET ACHIEVED");
    EXPECT_EQ(Shown(ui->targetCheckPointCollected.get()), "5");
    EXPECT_EQ(Shown(ui->checkPointsTotalCoinsTxt.get()), std::to_string(Currency()));
    // A win: the level after the furthest open one opens, and the clock running out later loses nothing.
    engine.RunGameSeconds(130);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
    EXPECT_EQ(Unlocked(), 2);
    EXPECT_EQ(FinishedText(), "TARGET ACHIEVED");
}

TEST_F(MissionTest, AnOpponentsPassageMovesTheCheckpointOnWithoutCounting) {
    StartMission(GameData::checkPointType, 3, 5);
    Pass("RivalB", *points[0]);
    EXPECT_EQ(Live(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(Counter(), "0/5");
    EXPECT_EQ(PlayerAim(), &points[1]->transform());
    EXPECT_EQ(AiAim(), &points[1]->transform());
    EXPECT_EQ(Collects(), 0);
    // The opponents steer for their arrow's target.
    engine.RunFrames(2);
    EXPECT_EQ(Racer("RivalA").GetComponent<Trelvik::OpponentControl>()->target.get(), &points[1]->transform());
}

TEST_F(MissionTest, OpponentsHuntAtTheirDifficultysMissionPaceAndThePlayersCarAtFullPace) {
    StartMission(GameData::checkPointType, 3, 5);
    Trelvik::OpponentControl& rival = *Racer("RivalA").GetComponent<Trelvik::OpponentControl>();
    const float top = Racer("RivalA").GetComponent<Trelvik::Car_Controller>()->topSpeed;
    ASSERT_GT(top, 0.0f);
    using Difficulty = Trelvik::OpponentControl::AiDifficulty;
    for (const auto& [difficulty, pace] : {std::pair{Difficulty::Easy, 0.55f}, std::pair{Difficulty::Meduim, 0.65f},
                                           std::pair{Difficulty::Hard, 0.75f}}) {
        rival.SetDifficulty(difficulty);
        engine.RunFrames(2);
        EXPECT_FLOAT_EQ(rival.topSpeed, top * pace);
    }
    Player().AIMode();
    engine.RunFrames(2);
    const Trelvik::OpponentControl& autopilot = *Player().GetComponent<Trelvik::OpponentControl>();
    EXPECT_FLOAT_EQ(autopilot.topSpeed, Player().GetComponent<Trelvik::Car_Controller>()->topSpeed);
}

TEST_F(MissionTest, TheFlagIsCarriedFromItsPickUpToItsDropAndOnlyThePlayersDeliveriesCount) {
    StartMission(GameData::flagType, 2, 2);
    // pick-up 0, drop 0, pick-up 1, drop 1
    EXPECT_EQ(Live(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Counter(), "0/2");

    Pass("PlayerCar", *points[0]);
    EXPECT_TRUE(Carries("PlayerCar"));
    EXPECT_EQ(Live(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(PlayerAim(), &points[1]->transform());
    EXPECT_EQ(AiAim(), &points[1]->transform());
    // While the player carries the flag, the opponents chase the player's car.
    engine.RunFrames(2);
    EXPECT_EQ(Racer("RivalA").GetComponent<Trelvik::OpponentControl>()->target.get(), &Car("PlayerCar").transform());

    Pass("PlayerCar", *points[1]);
    EXPECT_FALSE(Carries("PlayerCar"));
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(Live(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(PlayerAim(), &points[2]->transform());

    // An opponent takes the next pair: the player's arrow follows the carrier, the opponents' arrow its drop point.
    Pass("RivalC", *points[2]);
    EXPECT_TRUE(Carries("RivalC"));
    EXPECT_EQ(PlayerAim(), &SensorOf("RivalC").transform());
    EXPECT_EQ(AiAim(), &points[3]->transform());
    // The player without the flag at the drop point: only the sound.
    Pass("PlayerCar", *points[3]);
    EXPECT_EQ(Live(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(Collects(), 3);
    // The opponent delivers: the mission moves on to pair 0 again, and the player's count stays.
    Pass("RivalC", *points[3]);
    EXPECT_FALSE(Carries("RivalC"));
    EXPECT_EQ(track->currentFlagPoint, 0);
    EXPECT_EQ(track->flagsCollected, 1);
    EXPECT_EQ(Live(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(PlayerAim(), &points[0]->transform());
    EXPECT_EQ(Collects(), 3);

    Pass("PlayerCar", *points[0]);
    Pass("PlayerCar", *points[1]);
    EXPECT_EQ(Counter(), "2/2");
    EXPECT_TRUE(Player().finishedRace);
    EXPECT_EQ(FinishedText(), "ALL FLAGS COLLECTED");
    EXPECT_EQ(Shown(ui->targetFlagPointCollected.get()), "2");
    EXPECT_EQ(Shown(ui->flagTotalCoinsTxt.get()), std::to_string(Currency()));
}

TEST_F(MissionTest, RammingTakesTheFlagAndTheLoserCannotTakeItBackFor3Seconds) {
    StartMission(GameData::flagType, 2, 2);
    Pass("RivalA", *points[0]);
    ASSERT_TRUE(Carries("RivalA"));

    // The player rams the carrier: the flag and the arrow change over to the player, aimed at the drop point.
    Ram("PlayerCar", "RivalA");
    EXPECT_TRUE(Carries("PlayerCar"));
    EXPECT_FALSE(Carries("RivalA"));
    EXPECT_EQ(PlayerAim(), &points[1]->transform());
    // The loser's rams do nothing for 3 s; another opponent can take it at once.
    engine.RunGameSeconds(2.5);
    Ram("RivalA", "PlayerCar");
    EXPECT_TRUE(Carries("PlayerCar"));
    Ram("RivalB", "PlayerCar");
    EXPECT_TRUE(Carries("RivalB"));
    EXPECT_FALSE(Carries("PlayerCar"));
    EXPECT_EQ(PlayerAim(), &Car("RivalB").transform());
    // Between opponents, both ways, with the same protection.
    Ram("RivalC", "RivalB");
    EXPECT_TRUE(Carries("RivalC"));
    Ram("RivalB", "RivalC");
    EXPECT_TRUE(Carries("RivalC"));
    engine.RunGameSeconds(3.1);
    Ram("RivalB", "RivalC");
    EXPECT_TRUE(Carries("RivalB"));

    // The player takes it back after its own 3 s and delivers it: that counts.
    Ram("PlayerCar", "RivalB");
    ASSERT_TRUE(Carries("PlayerCar"));
    Pass("PlayerCar", *points[1]);
    EXPECT_EQ(Counter(), "1/2");
}

TEST_F(MissionTest, UnderTheComputerThePlayersCarTakesTheFlagByThePlayersRuleAndNeverLosesItIntoNothing) {
    StartMission(GameData::flagType, 2, 2);
    Player().AIMode();
    Pass("RivalA", *points[0]);
    // Disarmed, the player's car takes nothing; the computer at its wheel does not take the flag off either.
    Car("PlayerCar").GetComponent<Trelvik::PlayerControl>()->canTakeFlag = false;
    Ram("PlayerCar", "RivalA");
    EXPECT_TRUE(Carries("RivalA"));
    Car("PlayerCar").GetComponent<Trelvik::PlayerControl>()->canTakeFlag = true;
    Ram("PlayerCar", "RivalA");
    EXPECT_TRUE(Carries("PlayerCar"));
    EXPECT_FALSE(Carries("RivalA"));
}

TEST_F(MissionTest, ACarrierAlreadyInsideTheDropPointDeliversThere) {
    StartMission(GameData::flagType, 2, 2);
    Pass("RivalA", *points[0]);
    // Waiting in the drop point without the flag does nothing; rammed to the flag there, the taker delivers.
    points[1]->GetComponent<TriggerObject>()->OnTriggerStay(SensorOf("RivalB"));
    EXPECT_EQ(track->currentFlagPoint, 0);
    Ram("RivalB", "RivalA");
    points[1]->GetComponent<TriggerObject>()->OnTriggerStay(SensorOf("RivalB"));
    EXPECT_FALSE(Carries("RivalB"));
    EXPECT_EQ(track->currentFlagPoint, 1);
    // The same for the player, and the player's delivery counts.
    Pass("PlayerCar", *points[2]);
    points[3]->GetComponent<TriggerObject>()->OnTriggerStay(SensorOf("PlayerCar"));
    EXPECT_EQ(Counter(), "1/2");
    EXPECT_EQ(Collects(), 2);
}

TEST_F(MissionTest, LapsNeverEndAMission) {
    StartMission(GameData::flagType, 2, 2);
    for (int i = 0; i <= race->totalLaps + 1; ++i) Player().NewLap();
    EXPECT_FALSE(Player().finishedRace);
    EXPECT_EQ(race->_raceState, RaceState::Racing);
}

TEST_F(MissionTest, TheClockRunningOutLosesTheMission) {
    StartMission(GameData::checkPointType, 3, 5, 3);
    Statistics& player = Player();
    Pass("PlayerCar", *points[0]);
    engine.RunGameSeconds(1.5);
    EXPECT_EQ(Shown(clock->timerTxt.get()), "0:01");
    engine.RunGameSeconds(1.0);
    EXPECT_EQ(FinishedText(), "TIME OUT");
    // Collected after the time ran out: no win.
    for (int passage : {1, 2, 0, 1}) Pass("PlayerCar", *points[static_cast<size_t>(passage)]);
    EXPECT_FALSE(player.finishedRace);
    engine.RunGameSeconds(2.5);
    EXPECT_EQ(race->_raceState, RaceState::KnockedOut);
    EXPECT_EQ(Unlocked(), 1);
    EXPECT_EQ(FinishedText(), "TIME OUT");
}

TEST_F(MissionTest, TheTargetReachedInTheLastSecondWins) {
    StartMission(GameData::flagType, 2, 1, 3);
    Pass("PlayerCar", *points[0]);
    engine.RunGameSeconds(1.5);
    Pass("PlayerCar", *points[1]);
    EXPECT_EQ(FinishedText(), "ALL FLAGS COLLECTED");
    engine.RunGameSeconds(5.0);
    EXPECT_EQ(race->_raceState, RaceState::Complete);
    EXPECT_EQ(FinishedText(), "ALL FLAGS COLLECTED");
    EXPECT_EQ(Unlocked(), 2);
}

}  // namespace
}  // namespace missions
