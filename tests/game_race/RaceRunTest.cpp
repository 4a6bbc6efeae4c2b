// The race under way: countdown, "GO!", pausing, respawning, ghosts and the level help.
#include "RaceFixture.h"
#include "engine/core/Layers.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"
#include "game/career/Levelmanager.h"
#include "game/race/GhostVehicle.h"
#include "game/race/ReplayManager.h"
#include "game/state/GameData.h"

namespace racetest {
namespace {

using RS = RaceManager::RaceState;

// Writes down every countdown text the display shows, with the game time and whether the race had started.
class CountdownProbe : public engine::Behaviour {
    BR_COMPONENT(CountdownProbe)
public:
    struct Shown {
        std::string text;
        double time;
        bool raceStarted;
    };
    std::vector<Shown> shown;
    std::string last;
    // Records changes, not frames: a text that stays up for a second gives one entry, stamped with
    // the time of the frame that first showed it.
    void LateUpdate() override {
        Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
        RaceManager* race = RaceManager::instance.get();
        // The probe may be created before the race, so it waits until the display and the manager
        // exist. Since last starts empty, the blank display before the first number leaves no
        // entry, while the blank one after "GO!" does.
        if (!ui || !race || !ui->racingUI.countdown || ui->racingUI.countdown->text() == last) return;
        last = ui->racingUI.countdown->text();
        shown.push_back({last, engine::Time::time(), race->raceStarted});
    }
};

class RaceRun : public RaceFixture {
protected:
    CountdownProbe& Probe() { return engine::CreateObject("Probe").AddComponent<CountdownProbe>(); }
    // A race whose countdown starts at once and reaches "GO!" after countdownFrom + 1 seconds.
    RaceManager& QuickRace(const std::function<void(RaceManager&)>& configure = {}) {
        // The test's own configure runs after the quick settings and wins over them, so a test can
        // ask for a longer countdown and still have no delay. Capturing by reference is fine
        // because BuildRace calls the function before it returns.
        return BuildRace([&](RaceManager& r) {
            r.countdownDelay = 0.0f;
            r.countdownFrom = 0;
            if (configure) configure(r);
        });
    }
    // The limit keeps a race that never starts from hanging the test. A failed ASSERT leaves only
    // this helper, so the calling test carries on after it.
    void RunUntilGo(RaceManager& race) {
        ASSERT_TRUE(engine.RunUntil([&] { return race.raceStarted; }, 600));
    }
};

TEST_F(RaceRun, CountdownTextsAndTiming) {
    // A text can only change on a frame, so the time checks allow three frames, 0.05 s.
    constexpr double kFrame = 1.0 / 60.0;
    struct Case {
        int from;
        std::vector<std::string> texts;
    };
    // A countdown from n shows n texts with numbers, then "GO!", then the empty text; from 0 it
    // goes straight to "GO!".
    for (const Case& c : {Case{3, {"3", "2", "1", "GO!", ""}}, Case{1, {"1", "GO!", ""}}, Case{0, {"GO!", ""}}}) {
        SCOPED_TRACE("countdown from " + std::to_string(c.from));
        // Each case gets a new scene, so the probe, display and manager of the case before cannot
        // take part in this one.
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        CountdownProbe& probe = Probe();
        RaceManager& race = BuildRace([&](RaceManager& r) {
            r.countdownFrom = c.from;
            r.countdownDelay = 2.0f;
        });
        const double start = engine::Time::time();
        // Long enough for the last text with half a second to spare: from 3, the empty text is the
        // fifth one and comes at 2 + 1 + 4 = 7 s, and the run lasts 7.5 s.
        engine.RunGameSeconds(c.from + 4.5);

        std::vector<std::string> texts;
        for (const auto& s : probe.shown) texts.push_back(s.text);
        // An ASSERT, because the loop below indexes texts by the probe's entries and is pointless
        // once the sequence is wrong.
        ASSERT_EQ(texts, c.texts);
        // The first text one second after the delay, then one per second; the empty text a second after "GO!".
        for (size_t i = 0; i < probe.shown.size(); ++i)
            EXPECT_NEAR(probe.shown[i].time - start, 2.0 + 1.0 + static_cast<double>(i), 3 * kFrame) << texts[i];
        // The race has to count as started in the very frame that shows "GO!", and not while a
        // number is still up.
        for (const auto& s : probe.shown) EXPECT_EQ(s.raceStarted, s.text == "GO!" || s.text.empty()) << s.text;
        EXPECT_TRUE(race.raceStarted);
        EXPECT_FALSE(race.startCountdown);
        EXPECT_EQ(race._raceState, RS::Racing);
        EXPECT_TRUE(log.Contains("mainplayer PlayerCar"));
    }
}

TEST_F(RaceRun, CarsStayHeldUntilGo) {
    RaceManager& race = BuildRace([](RaceManager& r) {
        // Elimination is chosen because its list of racers shows when the race really begins:
        // empty during the countdown, one entry per racer after "GO!".
        r._raceType = RaceManager::RaceType::Elimination;
        r.countdownDelay = 0.5f;
    });
    // Added before "GO!", so that the start of the race finds a replay manager to set recording.
    race.gameObject().AddComponent<Trelvik::ReplayManager>();
    // Half a second past the delay: the countdown is running, but its first text is not due until
    // 1.5 s.
    engine.RunGameSeconds(1.0);
    // Counting down: the race is on, the cars are not.
    EXPECT_EQ(race._raceState, RS::Racing);
    EXPECT_FALSE(race.raceStarted);
    for (SceneObject* r : Racers()) EXPECT_FALSE(r->GetComponent<Trelvik::Car_Controller>()->controllable);
    EXPECT_TRUE(race.eliminationList.empty());

    RunUntilGo(race);
    for (SceneObject* r : Racers()) EXPECT_TRUE(r->GetComponent<Trelvik::Car_Controller>()->controllable);
    EXPECT_EQ(race.eliminationList.size(), Racers().size());
    EXPECT_EQ(Trelvik::ReplayManager::instance->replayState, Trelvik::ReplayManager::ReplayState::Recording);
}

TEST_F(RaceRun, ACountdownAskedForTwiceCountsOnce) {
    CountdownProbe& probe = Probe();
    RaceManager& race = QuickRace([](RaceManager& r) { r.countdownFrom = 2; });
    engine.RunFrames(10);
    // Asks again while the first countdown is already running. Two loops working on the same
    // number would skip texts or reach "GO!" early.
    Trelvik::RaceUI::instance->StartCountDown(0.0f);
    engine.RunGameSeconds(5.0);
    std::vector<std::string> texts;
    for (const auto& s : probe.shown) texts.push_back(s.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"2", "1", "GO!", ""}));
    ASSERT_EQ(probe.shown.size(), 4u);
    // From 2 with no delay, "2" comes at 1 s, "1" at 2 s and "GO!", the entry at index 2, at 3 s.
    EXPECT_NEAR(probe.shown[2].time, 3.0, 0.05);  // not sped up by a second loop
    EXPECT_EQ(log.Count("mainplayer PlayerCar"), 1);
    EXPECT_TRUE(race.raceStarted);
}

TEST_F(RaceRun, APausedCountdownHolds) {
    CountdownProbe& probe = Probe();
    RaceManager& race = QuickRace([](RaceManager& r) { r.countdownFrom = 3; });
    // Stops as soon as "3" is up, so the pause falls in the middle of the countdown.
    ASSERT_TRUE(engine.RunUntil([&] { return !probe.shown.empty(); }, 200));
    race.PauseRace();
    EXPECT_EQ(race._raceState, RS::Paused);
    // Counted in frames because game time stands still. At 60 frames a second this is 5 s, in
    // which an unpaused countdown would have run through to the empty text.
    engine.RunFrames(300);
    EXPECT_EQ(probe.shown.size(), 1u);
    // The same call resumes, and the countdown must still be able to reach "GO!" from where it was
    // held.
    race.PauseRace();
    RunUntilGo(race);
    EXPECT_EQ(probe.shown.back().text, "GO!");
}

TEST_F(RaceRun, PauseTogglesOnlyARunningRace) {
    // With the starting grid shown, the race waits in that state until a countdown is asked for,
    // which gives a state in which pausing must do nothing.
    RaceManager& race = QuickRace([](RaceManager& r) { r.showStartingGrid = true; });
    engine.RunFrames(5);
    race.PauseRace();
    EXPECT_EQ(race._raceState, RS::StartingGrid);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(log.Contains("pause"));

    // Starts the countdown by hand, which is what takes the race off the starting grid.
    Trelvik::RaceUI::instance->StartCountDown(0.0f);
    RunUntilGo(race);
    race.PauseRace();
    EXPECT_EQ(race._raceState, RS::Paused);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    EXPECT_TRUE(log.Contains("pause"));
    race.PauseRace();
    EXPECT_EQ(race._raceState, RS::Racing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("resume"));

    // Knocked out, the player is on the fail screen: pausing would bring back the race panel.
    race.SwitchRaceState(RS::KnockedOut);
    race.PauseRace();
    EXPECT_EQ(race._raceState, RS::KnockedOut);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);

    // Back in the racing state, so that raceCompleted alone is left as the reason to refuse the
    // pause.
    race.SwitchRaceState(RS::Racing);
    race.raceCompleted = true;
    race.PauseRace();
    EXPECT_EQ(race._raceState, RS::Racing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(RaceRun, SwitchToRacingStateLeavesAPause) {
    RaceManager& race = QuickRace();
    RunUntilGo(race);
    race.PauseRace();
    // Leaves the pause without the toggle. The time scale must return to 1 along with the state,
    // or the race would be marked as running while game time stood still.
    race.SwitchToRacingState();
    EXPECT_EQ(race._raceState, RS::Racing);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(log.Contains("switch to racing state"));
    EXPECT_TRUE(log.Contains("show help here"));
}

TEST_F(RaceRun, RespawnPutsARacerBackOnTheRoute) {
    SceneObject& node = engine::CreateObject("Node");
    node.transform().SetPositionAndRotation(Vector3(40, 1, 60), engine::Quat::Euler(0, 45, 0));
    // Added to the templates before the race is built, so that the spawned opponents have one. The
    // player's car gets none, so the respawn below is also tried on a racer without a rigid body.
    for (SceneObject* t : opponentTemplates) t->AddComponent<engine::RigidBody>();
    // Two racers: the player and a single opponent.
    RaceManager& race = QuickRace([](RaceManager& r) { r.totalRacers = 2; });
    engine.RunFrames(1);
    SceneObject* opponent = Opponents().at(0);
    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    const Vector3 before = opponent->transform().position();
    engine::RigidBody& body0 = *opponent->GetComponent<engine::RigidBody>();

    race.RespawnRacer(opponent->transform(), node.transform(), 3.0f);  // before "GO!": ignored
    engine.RunFrames(1);
    EXPECT_EQ(opponent->transform().position(), before);

    RunUntilGo(race);
    const int ignore = engine::LayerMask::NameToLayer("IgnoreCollision");
    SceneObject& body = opponent->transform().GetChild(0)->gameObject();
    SceneObject& wheel = body.transform().GetChild(0)->gameObject();
    // Gives the car some motion first, so that the zero velocities afterwards can only come from
    // the respawn.
    body0.SetVelocity(Vector3(20, 0, 5));
    body0.SetAngularVelocity(Vector3(0, 2, 0));
    race.RespawnRacer(opponent->transform(), node.transform(), 3.0f);
    race.RespawnRacer(player->transform(), node.transform(), 3.0f);
    EXPECT_EQ(body0.velocity(), engine::Vec::Zero());
    EXPECT_EQ(body0.angularVelocity(), engine::Vec::Zero());
    // The car is placed 10 above the node, 1 + 10 = 11, and takes the node's heading of 45
    // degrees. Body and transform are both checked because they must agree at once, without a
    // frame in between.
    EXPECT_EQ(body0.position(), Vector3(40, 11, 60));
    EXPECT_EQ(opponent->transform().position(), Vector3(40, 11, 60));
    EXPECT_NEAR(opponent->transform().eulerAngles().y, 45.0f, 1e-3f);
    // The layer change reaches down through the children, not just the first level, while the
    // opponent's root stays on layer 0. The player's body, respawned with the same call, keeps its
    // layer.
    EXPECT_EQ(body.layer(), ignore);
    EXPECT_EQ(wheel.layer(), ignore);
    EXPECT_EQ(opponent->layer(), 0);
    EXPECT_EQ(player->transform().GetChild(0)->gameObject().layer(), 0);

    // 2.9 s and then 3.1 s lie on either side of the 3 s passed to RespawnRacer, so the layers
    // must come back neither early nor late.
    engine.RunGameSeconds(2.9);
    EXPECT_EQ(body.layer(), ignore);
    engine.RunGameSeconds(0.2);
    EXPECT_EQ(body.layer(), 0);
    EXPECT_EQ(wheel.layer(), 0);
}

TEST_F(RaceRun, ASecondGhostReplacesTheFirst) {
    // The recorder sits on the template so that the spawned player has one, and the ghost made
    // from the player has one to play back.
    playerTemplate->AddComponent<Trelvik::GhostVehicle>();
    RaceManager& race = QuickRace([](RaceManager& r) { r.totalRacers = 1; });
    RunUntilGo(race);
    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    Trelvik::Statistics* playerStats = player->GetComponent<Trelvik::Statistics>();
    player->transform().SetPosition(Vector3(30, 0, 30));
    // Remembered now and compared at the end: switching off the ghost's driver must not touch the
    // player's.
    const bool playerDriving = player->GetComponent<Trelvik::PlayerControl>()->enabled();
    // A recorded lap for the ghosts to drive, long enough to outlast the test.
    Trelvik::GhostVehicle* recorder = player->GetComponent<Trelvik::GhostVehicle>();
    // All 100 states hold the same pose, so the ghost stays where the lap began however many
    // frames it has played.
    recorder->vehicleState.assign(100, {Vector3(30, 0, 30), engine::Quat::Identity(), engine::Vec::Zero(),
                                        engine::Vec::Zero(), 0.0f, 0.0f, 0.0f, 0.0f});

    race.CreateGhostVehicle(*player);
    engine.RunFrames(1);
    // A Ref turns empty when its object is destroyed, so the first ghost can still be asked about
    // after the second has replaced it; a plain pointer would dangle.
    engine::Ref<SceneObject> first = race.activeGhostCar;
    ASSERT_TRUE(first);
    race.CreateGhostVehicle(*player);
    engine::Ref<SceneObject> second = race.activeGhostCar;
    engine.RunFrames(1);
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);

    SceneObject& ghost = *second;
    EXPECT_EQ(ghost.name(), "Ghost");
    // Without the "Player" tag the ghost cannot be found by FindWithTag in place of the real
    // player.
    EXPECT_EQ(ghost.tag(), "Untagged");
    EXPECT_LT(glm::distance(ghost.transform().position(), Vector3(30, 0, 30)), 0.1f) << "where the lap began";
    EXPECT_EQ(ghost.transform().GetChild(0)->gameObject().layer(), engine::LayerMask::NameToLayer("IgnoreCollision"));
    EXPECT_FALSE(ghost.GetComponent<Trelvik::PlayerControl>()->enabled());
    EXPECT_TRUE(ghost.GetComponent<Trelvik::GhostVehicle>()->play);
    // A ghost is no racer, and the player's own record stays the player's.
    EXPECT_EQ(ghost.GetComponent<Trelvik::Statistics>(), nullptr);
    // The static reference must still name the player's record, although the ghost was made from a
    // car that carries a Statistics too.
    EXPECT_EQ(Trelvik::Statistics::mee.get(), playerStats);
    EXPECT_EQ(Player(), player);
    EXPECT_EQ(player->GetComponent<Trelvik::PlayerControl>()->enabled(), playerDriving);
    EXPECT_FALSE(playerStats->finishedRace);
}

TEST_F(RaceRun, GhostsAreSeeThroughWithoutTouchingTheCar) {
    using engine::Material;
    using engine::MeshRenderer;
    SceneObject& body = playerTemplate->transform().GetChild(0)->gameObject();
    auto paint = Material::Create("Standard", engine::Color(0.8f, 0.1f, 0.2f, 1.0f));
    auto glass = Material::Create("Standard", engine::Color(0.2f, 0.3f, 0.9f, 1.0f));
    body.AddComponent<MeshRenderer>(paint);
    // The wheel has two materials and the body one, so the checks cover every slot of a renderer
    // and not just the first.
    body.transform().GetChild(0)->gameObject().AddComponent<MeshRenderer>().sharedMaterials = {paint, glass};
    auto ghostPaint = Material::Create("Transparent/Diffuse", engine::Color(1, 1, 1, 0.5f));

    RaceManager& race = QuickRace([](RaceManager& r) { r.totalRacers = 1; });
    engine.RunFrames(1);
    SceneObject* player = Player();
    ASSERT_NE(player, nullptr);
    race.CreateGhostVehicle(*player);
    auto renderers = race.activeGhostCar->GetComponentsInChildren<MeshRenderer>();
    ASSERT_EQ(renderers.size(), 2u);
    for (MeshRenderer* r : renderers)
        for (const auto& m : r->sharedMaterials) {
            EXPECT_EQ(m->shader()->name(), "Transparent/Diffuse");
            EXPECT_FLOAT_EQ(m->color.a, 0.3f);
            // The ghost needs material objects of its own: these are shared by pointer, so fading
            // paint itself would fade the player's car and the template as well.
            EXPECT_NE(m, paint);
        }
    // The second renderer is the wheel's and its second material the glass: the blue of 0.9
    // survives, so the colour is kept and only the alpha drops, from 1 to 0.3.
    EXPECT_FLOAT_EQ(renderers[1]->sharedMaterials[1]->color.b, 0.9f);
    // The player's car and the template keep their paint.
    for (MeshRenderer* r : player->GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->sharedMaterials) EXPECT_EQ(m->color.a, 1.0f);
    EXPECT_EQ(paint->shader()->name(), "Standard");

    // With this switch on, each slot gets the given material itself, compared here by pointer, not
    // a faded copy of the car's own.
    race.useGhostMaterial = true;
    race.ghostMaterial = ghostPaint;
    race.CreateGhostVehicle(*player);
    for (MeshRenderer* r : race.activeGhostCar->GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->sharedMaterials) EXPECT_EQ(m, ghostPaint);

    // The switch stays on but there is no material to use: the ghost falls back to the faded
    // copies and the log says so.
    race.ghostMaterial = nullptr;
    race.CreateGhostVehicle(*player);
    EXPECT_TRUE(log.Contains("The race has no ghost material: the ghost shows its own materials see-through."));
    for (MeshRenderer* r : race.activeGhostCar->GetComponentsInChildren<MeshRenderer>())
        for (const auto& m : r->sharedMaterials) EXPECT_FLOAT_EQ(m->color.a, 0.3f);
}

TEST_F(RaceRun, DisableRacerInputStopsBothDrivers) {
    RaceManager& race = QuickRace([](RaceManager& r) { r.totalRacers = 2; });
    engine.RunFrames(1);
    SceneObject* opponent = Opponents().at(0);
    // Besides switching off the driver, the call marks the racer as finished, so it is more than a
    // temporary hold.
    race.DisableRacerInput(*opponent);
    EXPECT_FALSE(opponent->GetComponent<Trelvik::OpponentControl>()->enabled());
    EXPECT_TRUE(opponent->GetComponent<Trelvik::Statistics>()->finishedRace);
}

TEST_F(RaceRun, LevelHelpTwoSecondsAfterTheFirstFrame) {
    struct Case {
        int level;
        std::string gameType;
        int panel;  // 0 controls help, 1 race help, 2 checkpoint help
    };
    // The two cases on level 4 differ in the game type alone, which decides between race and
    // checkpoint help; level 1 gets the controls help.
    for (const Case& c : {Case{1, "raceType", 0}, Case{4, "raceType", 1}, Case{4, "checkPointType", 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " " + c.gameType);
        engine.ReplaceScene(std::make_unique<engine::Scene>("Race"));
        // The help of the case before left the time scale at 0, and it is static, so a new scene
        // does not reset it. Without this line the timed run below would have no game time to
        // advance.
        engine::Time::SetTimeScale(1.0f);
        Trelvik::MenuManager::CurrentLevel = c.level;
        engine::KeyValueStore::SetString(GameData::gameType, c.gameType);
        // The panels are created, hidden and assigned within one build, so the level manager does
        // not wake before its references are set. BuildRace opens a build of its own, so this one
        // is closed first.
        engine.scene().BeginBuild();
        auto& level = engine::CreateObject("Levelmanager").AddComponent<Trelvik::Levelmanager>();
        std::vector<SceneObject*> panels;
        for (const char* name : {"MobileControlsHelp", "RaceHelp", "CheckPointHelp"}) {
            panels.push_back(&engine::CreateObject(name));
            panels.back()->SetActive(false);
        }
        level.MobileControlsHelp = panels[0];
        level.raceHelp = panels[1];
        level.checkPointHelp = panels[2];
        engine.scene().EndBuild();
        // Held on the starting grid, the race does not count down while the help is awaited.
        BuildRace([](RaceManager& r) { r.showStartingGrid = true; });

        engine.RunGameSeconds(1.9);
        for (SceneObject* p : panels) EXPECT_FALSE(p->activeSelf());
        // At 60 frames a second, 12 frames are 0.2 s: from 1.9 s they pass the two-second mark.
        engine.RunFrames(12);  // the help stops game time: count frames
        for (int i = 0; i < 3; ++i) EXPECT_EQ(panels[i]->activeSelf(), i == c.panel) << panels[i]->name();
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    }
}

}  // namespace
}  // namespace racetest
