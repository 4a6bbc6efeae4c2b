// The first frame of a race: race-type adjustments, clamping, grid slots, spawning, names and the route.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "RaceFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "game/race/DriftPointController.h"
#include "game/race/GhostVehicle.h"
#include "game/race/TimeTrialConfig.h"

namespace racetest {
namespace {

using RT = RaceManager::RaceType;
using TT = RaceManager::TimerType;

// The result is held between 1 and the limit, with 1 as the floor even for zero and negative
// input: 5 against 4 gives 4, and -2 against 4 gives 1.
TEST(RaceHelpers, SetValueClampsToOneAndTheLimit) {
    engine::Engine engine;
    engine::Log::SetStderrEnabled(false);
    engine::LogCapture log;
    RaceManager& race = engine::CreateObject("Race").AddComponent<RaceManager>();
    struct Case {
        int val, limit, expected;
    };
    for (Case c : {Case{5, 4, 4}, Case{4, 4, 4}, Case{3, 4, 3}, Case{0, 4, 1}, Case{-2, 4, 1}, Case{1, 1, 1}})
        EXPECT_EQ(race.SetValue(c.val, c.limit), c.expected) << c.val << " against " << c.limit;
    // The logged line carries the limit, then the value returned, then the value passed in, so 5
    // against 4 reads "4 total 4 : 5".
    EXPECT_TRUE(log.Contains("4 total 4 : 5"));
    EXPECT_TRUE(log.Contains("4 total 1 : -2"));
}

TEST(RaceHelpers, ReplaceStringRemovesEveryOccurrence) {
    EXPECT_EQ(RaceManager::ReplaceString("RivalA(Clone)", "(Clone)"), "RivalA");
    EXPECT_EQ(RaceManager::ReplaceString("A(Clone)(Clone)B(Clone)", "(Clone)"), "AB");
    EXPECT_EQ(RaceManager::ReplaceString("Truck", "(Clone)"), "Truck");
    // An empty search text must return the input unchanged. An empty string is found at any
    // position, so a plain find-and-erase loop would never finish on it.
    EXPECT_EQ(RaceManager::ReplaceString("Truck", ""), "Truck");
}

// The wheel hangs below the body rather than below the car, so the test fails if the layer reaches
// direct children only. The car itself has to stay on layer 0.
TEST(RaceHelpers, ChangeLayerSetsEveryDescendantButNotTheRacer) {
    engine::Engine engine;
    engine::Log::SetStderrEnabled(false);
    RaceManager& race = engine::CreateObject("Race").AddComponent<RaceManager>();
    SceneObject& car = engine::CreateObject("Car");
    SceneObject& body = engine::CreateObject("Body", &car.transform());
    SceneObject& wheel = engine::CreateObject("Wheel", &body.transform());
    const int ignore = engine::LayerMask::NameToLayer("IgnoreCollision");
    race.ChangeLayer(car.transform(), "IgnoreCollision");
    EXPECT_EQ(car.layer(), 0);
    EXPECT_EQ(body.layer(), ignore);
    EXPECT_EQ(wheel.layer(), ignore);

    engine::LogCapture log;
    // An unknown name leaves the layers as they were. One message is expected although the car has
    // two descendants, so the name must not be reported once per object.
    race.ChangeLayer(car.transform(), "NoSuchLayer");
    EXPECT_EQ(body.layer(), ignore);
    EXPECT_EQ(log.Count("There is no physics layer named \"NoSuchLayer\"."), 1);
}

using RaceSetup = RaceFixture;

// Each row gives a type and a requested grid, then what the first frame must turn them into. A lap
// knockout needs two racers and runs one lap fewer than it has racers: 1 becomes 2 racers and 1
// lap, 7 racers give 6 laps. Its row with four racers gives 3 laps, which equals the default, so
// the other two rows prove the rule. Drift counts down only when a time limit is set.
TEST_F(RaceSetup, RaceTypeAdjustments) {
    struct Case {
        RT type;
        int racers;
        bool timeLimit;
        int expectedRacers;
        int expectedLaps;  // -1: unchanged (3)
        TT timer;
    };
    const Case cases[] = {
        {RT::Circuit, 4, false, 4, 3, TT::CountUp},       {RT::LapKnockout, 4, false, 4, 3, TT::CountUp},
        {RT::LapKnockout, 1, false, 2, 1, TT::CountUp},   {RT::LapKnockout, 7, false, 7, 6, TT::CountUp},
        {RT::TimeTrial, 6, false, 1, 3, TT::CountUp},     {RT::SpeedTrap, 5, false, 5, 3, TT::CountUp},
        {RT::Checkpoints, 4, false, 4, 3, TT::CountDown}, {RT::Elimination, 1, false, 2, 3, TT::CountDown},
        {RT::Drift, 4, false, 1, 3, TT::CountUp},         {RT::Drift, 4, true, 1, 3, TT::CountDown},
    };
    for (const Case& c : cases) {
        // A new scene for each row keeps the racers of the row before out of the count below.
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        RaceManager& race = BuildRace([&](RaceManager& r) {
            r._raceType = c.type;
            r.totalRacers = c.racers;
            r.timeLimit = c.timeLimit;
            // Switched on for each row, so that the time trial and drift rows can show that setup
            // switches it off again.
            r.showStartingGrid = true;
            r.eliminationTime = 25.0f;
        });
        engine.RunFrames(1);
        SCOPED_TRACE(std::string(RaceManager::RaceTypeName(c.type)) + " with " + std::to_string(c.racers));
        EXPECT_EQ(race.totalRacers, c.expectedRacers);
        EXPECT_EQ(race.totalLaps, c.expectedLaps);
        EXPECT_EQ(race.timerType, c.timer);
        EXPECT_EQ(static_cast<int>(Racers().size()), c.expectedRacers);
        // A time trial drops both the replay and the starting grid, while for drift just the grid
        // is checked.
        if (c.type == RT::TimeTrial) {
            EXPECT_FALSE(race.enableReplay);
            EXPECT_FALSE(race.showStartingGrid);
        }
        if (c.type == RT::Drift) {
            EXPECT_FALSE(race.showStartingGrid);
        }
        if (c.type == RT::Elimination) {
            // The counter starts from eliminationTime. The exact comparison holds because the race
            // is still on its starting grid after one frame, so nothing has been counted down yet.
            EXPECT_EQ(race.eliminationCounter, 25.0f);
        }
    }
}

// The track has four slots, and the requests lie above their limits: 9 racers become 4, 5000 laps
// become 1000 and start rank 7 becomes 4. The player must then really stand in slot 4, which shows
// that the clamped rank is the one used for spawning.
TEST_F(RaceSetup, SettingsAreClampedToTheGrid) {
    RaceManager& race = BuildRace(
        [](RaceManager& r) {
            r.totalRacers = 9;
            r.totalLaps = 5000;
            r.playerStartRank = 7;
            // With Selected the player starts at playerStartRank; a randomized position would
            // replace the rank under test.
            r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
            r.allowDuplicateRacers = true;
        },
        4);
    engine.RunFrames(1);
    EXPECT_EQ(race.totalRacers, 4);
    EXPECT_EQ(race.totalLaps, 1000);
    EXPECT_EQ(race.playerStartRank, 4);
    EXPECT_EQ(Racers().size(), 4u);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(SlotOf(*Player()), 4);
    EXPECT_EQ(race.mainplayer.get(), Player());

    engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
    // The lower end of the lap range: zero laps are raised to one.
    RaceManager& noLaps = BuildRace([](RaceManager& r) { r.totalLaps = 0; });
    engine.RunFrames(1);
    EXPECT_EQ(noLaps.totalLaps, 1);
}

// Knockouts end the race: when the grid holds fewer racers than asked for, the race has fewer laps too.
TEST_F(RaceSetup, KnockoutLapsFollowTheRacersOnTheGrid) {
    // Six racers are asked for but four slots exist. The lap count has to be worked out after the
    // racers are clamped: 4 - 1 gives 3 laps, while the unclamped 6 would give 5, more laps than
    // there are racers to knock out.
    RaceManager& race = BuildRace(
        [](RaceManager& r) {
            r._raceType = RT::LapKnockout;
            r.totalRacers = 6;
        },
        4);
    engine.RunFrames(1);
    EXPECT_EQ(race.totalRacers, 4);
    EXPECT_EQ(race.totalLaps, 3);
}

// With more than four racers the player is drawn from slot 5 up to slot 8, and in fields of 6 and
// 8 the last slot is not drawn: 8 racers give 5 to 7, 6 racers give just 5. Five racers leave slot
// 5 as the sole choice, and the fields of 3 and 1 put the player last.
TEST_F(RaceSetup, RandomizedPlayerSlotIsBehindTheFrontFour) {
    struct Case {
        int racers;
        std::set<int> slots;
    };
    for (const Case& c :
         {Case{8, {5, 6, 7}}, Case{12, {5, 6, 7, 8}}, Case{5, {5}}, Case{6, {5}}, Case{3, {3}}, Case{1, {1}}}) {
        std::set<int> seen;
        // The comparison after this loop is exact in both directions: a slot outside the expected
        // set fails, and so does an expected slot that no seed reached. Forty seeds give each of
        // up to four slots ample chances to come up.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
            // Seeded before the race is built, so that the draws made during setup repeat from run
            // to run.
            engine::Random::InitState(seed);
            RaceManager& race = BuildRace(
                [&](RaceManager& r) {
                    r.totalRacers = c.racers;
                    // Up to eleven opponents have to come from three templates, so reuse must be
                    // allowed.
                    r.allowDuplicateRacers = true;
                    r.showStartingGrid = true;
                },
                12);
            engine.RunFrames(1);
            ASSERT_NE(Player(), nullptr) << c.racers << " racers, seed " << seed;
            // The drawn rank and the slot where the car really stands must agree, since the set
            // below records the rank.
            EXPECT_EQ(SlotOf(*Player()), race.playerStartRank);
            EXPECT_EQ(static_cast<int>(Racers().size()), c.racers);
            seen.insert(race.playerStartRank);
        }
        EXPECT_EQ(seen, c.slots) << c.racers << " racers";
    }
}

// The player holds slot 2 and the templates fill the remaining slots in list order, skipping it:
// RivalA in 1, RivalB in 3, RivalC in 4.
TEST_F(RaceSetup, OrderSpawningTakesTemplatesInTurn) {
    RaceManager& race = BuildRace([](RaceManager& r) {
        r._aiSpawnType = RaceManager::AISpawnType::Order;
        r._playerSpawnPosition = RaceManager::PlayerSpawnPosition::Selected;
        r.playerStartRank = 2;
        r.totalRacers = 4;
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    std::vector<std::string> bySlot(4);
    // Slots count from 1 and the vector from 0.
    for (SceneObject* r : Racers()) bySlot[SlotOf(*r) - 1] = r->name();
    EXPECT_EQ(bySlot, (std::vector<std::string>{"RivalA", "PlayerCar", "RivalB", "RivalC"}));
    // Without reuse a template leaves opponentCars once it is spawned, so three opponents empty
    // the list of three. The list belongs to the race and is consumed by setup.
    EXPECT_TRUE(race.opponentCars.empty());
    EXPECT_EQ(race._aiSpawnType, RaceManager::AISpawnType::Order);
}

// In-order spawning cannot fill three places from two templates. Setup then changes the race's own
// settings, both the spawn type and the duplicate flag, instead of leaving places empty.
TEST_F(RaceSetup, TooFewTemplatesSwitchToRandomReuse) {
    opponentTemplates.resize(2);  // RivalA and RivalB for three opponents
    RaceManager& race = BuildRace([](RaceManager& r) {
        r._aiSpawnType = RaceManager::AISpawnType::Order;
        r.totalRacers = 4;
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    EXPECT_EQ(race._aiSpawnType, RaceManager::AISpawnType::Randomized);
    EXPECT_TRUE(race.allowDuplicateRacers);
    ASSERT_EQ(Opponents().size(), 3u);
    for (SceneObject* o : Opponents()) EXPECT_TRUE(o->name() == "RivalA" || o->name() == "RivalB") << o->name();
    // With reuse the templates stay in the list, unlike in-order spawning, which empties it.
    EXPECT_EQ(race.opponentCars.size(), 2u);
}

TEST_F(RaceSetup, RandomSpawningWithoutDuplicatesUsesEachTemplateOnce) {
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        engine::Random::InitState(seed);
        BuildRace([](RaceManager& r) {
            r.totalRacers = 4;
            r.showStartingGrid = true;
        });
        engine.RunFrames(1);
        std::set<std::string> names;
        for (SceneObject* o : Opponents()) names.insert(o->name());
        // Three opponents with three different names means that no template was used twice; a
        // repeat would leave the set one name short.
        EXPECT_EQ(names, (std::set<std::string>{"RivalA", "RivalB", "RivalC"})) << "seed " << seed;
    }
}

TEST_F(RaceSetup, WithoutAPlayerVehicleNothingIsSpawnedAndNoCountdownRuns) {
    RaceManager& race = BuildRace([](RaceManager& r) { r.playerCar = nullptr; });
    // Run well past the first frame to show that the failed setup is not tried again: the message
    // count stays at 1 and the state stays at StartingGrid.
    engine.RunGameSeconds(8.0);
    EXPECT_EQ(log.Count("Please add a player vehicle!"), 1);
    EXPECT_TRUE(Racers().empty());
    EXPECT_EQ(race._raceState, RaceManager::RaceState::StartingGrid);
    EXPECT_FALSE(race.raceStarted);
}

TEST_F(RaceSetup, WithoutGridSlotsNothingIsSpawned) {
    // Zero slots must be caught before racers are clamped to the slot count and placed. The race
    // then stays unstarted, as it does without a player vehicle.
    RaceManager& race = BuildRace({}, 0);
    engine.RunGameSeconds(8.0);
    EXPECT_EQ(log.Count("The track has no grid slots: add spawn points below the spawn point container!"), 1);
    EXPECT_TRUE(Racers().empty());
    EXPECT_FALSE(race.raceStarted);
}

TEST_F(RaceSetup, TimeTrialStartsAtItsStartPointWithTheTimeTrialParts) {
    SceneObject& start = engine::CreateObject("TimeTrialStart");
    // Position and heading both differ from the defaults, so the checks below can tell that the
    // start point's rotation is applied as well as its place.
    start.transform().SetPositionAndRotation(Vector3(100, 2, 50), engine::Quat::Euler(0, 90, 0));
    RaceManager& race = BuildRace([&](RaceManager& r) {
        r._raceType = RT::TimeTrial;
        r.timeTrialStartPoint = start.transform();
    });
    engine.RunGameSeconds(8.0);
    ASSERT_EQ(Racers().size(), 1u);
    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    // Still exactly on the start point after eight seconds: the car has not moved while the race
    // is unstarted.
    EXPECT_EQ(player->transform().position(), Vector3(100, 2, 50));
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_NE(player->GetComponent<Trelvik::TimeTrialConfig>(), nullptr);
    EXPECT_EQ(player->GetComponents<Trelvik::GhostVehicle>().size(), 1u);
    // The clocks start at the start line, not after a countdown.
    EXPECT_FALSE(race.raceStarted);
    EXPECT_FALSE(log.Contains("mainplayer PlayerCar"));

    engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
    // This time there is no start point, so the player falls back to the grid and a log line says
    // so. Switching enableGhostVehicle off must leave the ghost component out altogether.
    BuildRace([&](RaceManager& r) {
        r._raceType = RT::TimeTrial;
        r.enableGhostVehicle = false;
    });
    engine.RunFrames(1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetComponent<Trelvik::GhostVehicle>(), nullptr);
    EXPECT_TRUE(log.Contains("The time trial has no start point: the player starts on the grid."));
}

TEST_F(RaceSetup, DriftRaceGivesThePlayerOneDriftScorer) {
    // The spawned car already brings a scorer from its template, and setup must not add a second
    // one.
    playerTemplate->AddComponent<Trelvik::DriftPointController>();
    BuildRace([](RaceManager& r) { r._raceType = RT::Drift; });
    engine.RunFrames(1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetComponents<Trelvik::DriftPointController>().size(), 1u);

    engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
    // No scorer is added to this vehicle here, so the one found after the first frame has to come
    // from race setup.
    SceneObject& plain = Vehicle("PlainCar", true);
    BuildRace([&](RaceManager& r) {
        r._raceType = RT::Drift;
        r.playerCar = plain;
    });
    engine.RunFrames(1);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->GetComponents<Trelvik::DriftPointController>().size(), 1u);
}

// Seven opponents share three templates, so vehicles repeat but racer names must not. The player's
// object keeps its vehicle name, while the chosen name "Sam" goes into the statistics.
TEST_F(RaceSetup, RacersAreNamedAndOpponentsGetTheRaceDifficulty) {
    RaceManager& race = BuildRace([](RaceManager& r) {
        r.totalRacers = 8;
        r.playerName = "Sam";
        r.aiDifficulty = Trelvik::OpponentControl::AiDifficulty::Hard;
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    ASSERT_TRUE(race.opponentNames.has_value());
    const std::string& resource = *race.opponentNames;

    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->name(), "PlayerCar");
    EXPECT_EQ(Player()->GetComponent<Trelvik::Statistics>()->racerDetails.racerName, "Sam");
    std::set<std::string> names;
    ASSERT_EQ(Opponents().size(), 7u);
    for (SceneObject* o : Opponents()) {
        EXPECT_EQ(o->name().find("(Clone)"), std::string::npos);
        const std::string& name = o->GetComponent<Trelvik::Statistics>()->racerDetails.racerName;
        EXPECT_FALSE(name.empty());
        // opponentNames holds the loaded text in one piece. Searching with the line break attached
        // rejects a name that was cut off before the end of its line.
        EXPECT_NE(resource.find(name + "\n"), std::string::npos) << name;
        names.insert(name);
        EXPECT_EQ(o->GetComponent<Trelvik::OpponentControl>()->difficulty,
                  Trelvik::OpponentControl::AiDifficulty::Hard);
    }
    EXPECT_EQ(names.size(), 7u);
    EXPECT_GE(std::count(resource.begin(), resource.end(), '\n'), 30);
}

TEST_F(RaceSetup, OpponentsBeyondTheNamesKeepTheirVehicleNames) {
    RaceManager& race = BuildRace([](RaceManager& r) {
        // A list filled beforehand stops the names resource from being loaded. It has one name for
        // three opponents, so two of them must fall back to their vehicle names.
        r.opponentNamesList = {"Ada Voss"};
        r.totalRacers = 4;
        r._aiSpawnType = RaceManager::AISpawnType::Order;
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    EXPECT_FALSE(race.opponentNames.has_value());  // a list was already there: nothing loaded
    // A multiset keeps equal names apart, so its size really is the number of opponents.
    std::multiset<std::string> names;
    for (SceneObject* o : Opponents()) names.insert(o->GetComponent<Trelvik::Statistics>()->racerDetails.racerName);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names.count("Ada Voss"), 1u);
    std::multiset<std::string> vehicles;
    for (const std::string& n : names)
        if (n != "Ada Voss") vehicles.insert(n);
    for (const std::string& n : vehicles) EXPECT_TRUE(n == "RivalA" || n == "RivalB" || n == "RivalC") << n;
}

TEST_F(RaceSetup, NamesResourceLinesAndMissingResource) {
    // The assets directory is a global setting of the engine. It is remembered here and put back
    // at the end, or later tests would look for their resources in the temporary folder.
    const std::filesystem::path assets = engine::Resources::AssetsDirectory();
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "br_race_names_test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    engine::Resources::SetAssetsDirectory(dir);

    RaceManager& missing = BuildRace([](RaceManager& r) {
        r.totalRacers = 3;
        r._aiSpawnType = RaceManager::AISpawnType::Order;
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    // Reported once for the race, not once for each of the two opponents, who then race under
    // their vehicle names.
    EXPECT_EQ(log.Count("Names not found! Please add a .txt file named 'RacerNames' with a list of names to "
                        "/Resources folder."),
              1);
    EXPECT_FALSE(missing.opponentNames.has_value());
    for (SceneObject* o : Opponents())
        EXPECT_EQ(o->GetComponent<Trelvik::Statistics>()->racerDetails.racerName, o->name());

    // Binary mode keeps the \r\n bytes as written on any platform. The temporary stream closes at
    // the end of the statement, so the file is complete before the race reads it.
    std::ofstream(dir / "RacerNames.txt", std::ios::binary) << "Ada\r\n\r\nBo\n";
    engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
    RaceManager& solo = BuildRace([](RaceManager& r) {
        // With no opponents nobody can take a name, so the list can be compared just as it was
        // parsed.
        r.totalRacers = 1;
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    // The \r is dropped, the blank line stays as an empty entry, and the final line break does not
    // add a fourth one.
    EXPECT_EQ(solo.opponentNamesList, (std::vector<std::string>{"Ada", "", "Bo"}));

    engine::Resources::SetAssetsDirectory(assets);
    std::filesystem::remove_all(dir);
}

// The corners form a closed square, so the last node must turn back to the first: node 3 at (100,
// 0, 0) faces (-1, 0, 0).
TEST_F(RaceSetup, RouteNodesFaceTheNextNode) {
    engine.scene().BeginBuild();
    SceneObject& route = engine::CreateObject("Route");
    const Vector3 corners[] = {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}};
    std::vector<Transform*> nodes;
    for (int i = 0; i < 4; ++i) {
        // The third node hangs below the second: nodes are taken parents first, depth first.
        Transform* parent = i == 2 ? nodes[1] : &route.transform();
        SceneObject& node = engine::CreateObject("Node" + std::to_string(i), parent);
        node.transform().SetPosition(corners[i]);
        nodes.push_back(&node.transform());
    }
    engine.scene().EndBuild();
    BuildRace([&](RaceManager& r) {
        r.pathContainer = route.transform();
        r.showStartingGrid = true;
    });
    engine.RunFrames(1);
    for (int i = 0; i < 4; ++i) {
        const Vector3 toNext = engine::Vec::Normalized(corners[(i + 1) % 4] - corners[i]);
        const Vector3 forward = nodes[i]->forward();
        EXPECT_NEAR(forward.x, toNext.x, 1e-4f) << "node " << i;
        EXPECT_NEAR(forward.z, toNext.z, 1e-4f) << "node " << i;
        // Turning a node must not move the nodes below it. Node 1 turns by 90 degrees to face +x;
        // without a correction that would swing its child, node 2, from (100, 0, 100) to (0, 0,
        // 0).
        EXPECT_NEAR(nodes[i]->position().x, corners[i].x, 1e-3f) << "node " << i;
        EXPECT_NEAR(nodes[i]->position().z, corners[i].z, 1e-3f) << "node " << i;
    }
}

}  // namespace
}  // namespace racetest
