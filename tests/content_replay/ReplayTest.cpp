// Watching a race again: a real race scene driven by the computer for a few seconds, recorded step by step, then
// played back forwards, fast, backwards, paused and by jumps; and the ghost of the best lap in a time trial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "HeadlessRace.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/Autopilot.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/ReplayPanel.h"
#include "game/presentation/ReplaySeekBar.h"
#include "game/race/GhostVehicle.h"
#include "game/race/RaceManager.h"
#include "game/race/ReplayManager.h"
#include "game/race/Statistics.h"
#include "game/state/PlayerData.h"
#include "game/vehicle/Car_Controller.h"

namespace {

using engine::Vector3;
using Trelvik::GhostVehicle;
using Trelvik::RaceManager;
using Trelvik::ReplayManager;

// Drives shipped race scenes without a display, at one physics step a frame, and checks that what
// ReplayManager and GhostVehicle recorded can be played again. The fixture loads a race, runs it
// to "GO!" and notes the cars' positions after its frames, so the stored samples can be held
// against what was seen. The tests then move the playback directly, through the results and fail
// screens, or through the panel, and compare cars with samples. Recording has to be stopped before
// a replay is viewed. The ghost tests build on the same fixture but time their own laps.
constexpr float kFrameTime = 0.02f;  // one physics step a frame
constexpr const char* kTrack = "sunpeak_speedway";

class Replay : public ::testing::Test {
protected:
    Replay() : race(kFrameTime), engine(race.engine) {}

    // Loads the track with the computer at every wheel and runs to "GO!".
    void Load(RaceManager::RaceType type, int opponents, float maxRecordingSeconds = 0.0f) {
        // The fixed seed and lap count keep runs comparable. The function returns void because the
        // ASSERT macros inside it need that.
        content::RaceScene::Overrides overrides;
        overrides.seed = 4242;
        overrides.raceType = type;
        overrides.opponents = opponents;
        overrides.laps = 3;
        ASSERT_TRUE(testsupport::LoadShippedRace(engine, kTrack, overrides));
        replay = ReplayManager::instance.get();
        ASSERT_TRUE(replay && RaceManager::instance);
        // Set after the scene has made the manager but before "GO!", since recording begins there.
        // Zero keeps the scene's own limit.
        if (maxRecordingSeconds > 0.0f) replay->maxRecordingSeconds = maxRecordingSeconds;
        // Gives the countdown at most 3000 frames, which is 60 s of game time at 50 frames a
        // second, so a race that never starts fails the check below instead of hanging.
        for (int frame = 0; frame < 60 * 50 && !RaceManager::instance->raceStarted; ++frame) Frame();
        ASSERT_TRUE(RaceManager::instance->raceStarted);
    }

    void Frame() {
        engine.RunFrames(1);
        autopilot.TakeWheel();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Races for seconds, noting where every recorded racer is after each frame, then stops the recording.
    void RecordFor(float seconds) {
        // At 0.02 s a frame, 6 s gives 300 frames and 4 s gives 200.
        const int frames = static_cast<int>(seconds / kFrameTime);
        for (int i = 0; i < frames; ++i) {
            Frame();
            // The result is indexed by frame first and racer slot second: seen[20][0] is slot 0
            // after the 21st frame. Slots follow the order of replay->racers.
            std::vector<Vector3> at;
            for (const ReplayManager::Racer& slot : replay->racers) at.push_back(slot.racer->position());
            seen.push_back(at);
        }
        replay->StopRecording();
    }

    Vector3 At(size_t slot) const { return replay->racers[slot].racer->position(); }

    // Whether racer slot was ever seen within tolerance of where sample frame puts it.
    bool SeenAt(size_t slot, int frame, float tolerance) const {
        // Searches all noted frames rather than one index, because sample numbers and frame
        // numbers need not line up: a sample is taken within a step while positions are noted
        // after it, and a full recording drops its oldest samples.
        const Vector3 p = replay->Sample(static_cast<int>(slot), frame).Position;
        for (const auto& at : seen)
            if (glm::distance(at[slot], p) < tolerance) return true;
        return false;
    }

    // Must stay declared above engine, which is a reference into it: members are initialised in
    // declaration order.
    testsupport::HeadlessRace race;
    engine::Engine& engine;
    Trelvik::Autopilot autopilot;
    // Not owned. It is taken again from the singleton on each Load, so a second Load in one test
    // replaces the pointer to the earlier scene's manager.
    ReplayManager* replay = nullptr;
    std::vector<std::vector<Vector3>> seen;
};

TEST_F(Replay, ARecordedRacePlaysBackAtEverySpeed) {
    Load(RaceManager::RaceType::Circuit, 3);
    RecordFor(6.0f);
    ASSERT_EQ(replay->racers.size(), 4u);
    // One sample a physics step, from "GO!" on.
    EXPECT_NEAR(replay->TotalFrames, 300, 2);
    for (size_t slot = 0; slot < replay->racers.size(); ++slot)
        EXPECT_TRUE(SeenAt(slot, replay->TotalFrames / 2, 0.01f)) << "racer " << slot << " was where it was recorded";

    replay->ViewReplay();
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Replay);
    EXPECT_EQ(replay->replayState, ReplayManager::ReplayState::Playing);

    {
        SCOPED_TRACE("rewinding at -2 from frame 10 reaches frame 2 after four steps and goes on at 1");
        replay->CurrentFrame = 10;
        // Runs 10, 8, 6, 4, 2. Arriving at 2, playback has already switched itself to speed 1, so
        // the next step goes forward to 3.
        replay->AdjustPlaybackSpeed(-2);
        Frames(4);
        EXPECT_EQ(replay->CurrentFrame, 2);
        EXPECT_EQ(replay->PlaybackSpeed, 1);
        Frame();
        EXPECT_EQ(replay->CurrentFrame, 3);
    }
    {
        SCOPED_TRACE("the same speed button twice is normal speed again");
        replay->AdjustPlaybackSpeed(4);
        EXPECT_EQ(replay->PlaybackSpeed, 4);
        replay->AdjustPlaybackSpeed(4);
        EXPECT_EQ(replay->PlaybackSpeed, 1);
    }
    {
        SCOPED_TRACE("pause stops game time; any speed starts it again");
        replay->PauseReplay();
        EXPECT_EQ(replay->PlaybackSpeed, 0);
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // With the time scale at 0, the ten frames below run no playback step, so both the frame
        // number and the car's position must be exactly unchanged.
        const int frame = replay->CurrentFrame;
        const Vector3 held = At(0);
        Frames(10);
        EXPECT_EQ(replay->CurrentFrame, frame);
        EXPECT_EQ(At(0), held);
        replay->AdjustPlaybackSpeed(2);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        Frame();
        EXPECT_EQ(replay->CurrentFrame, frame + 2);
    }
    {
        SCOPED_TRACE("fast and backwards, every racer is where it was at that step");
        for (const int speed : {2, -4}) {
            // Assigned directly because AdjustPlaybackSpeed toggles: the block above left the
            // speed at 2, so asking for 2 again would give 1.
            replay->PlaybackSpeed = speed;
            replay->CurrentFrame = 150;
            Frames(3);
            const int frame = replay->CurrentFrame;
            // Three steps from 150 end at 156 for speed 2 and at 138 for speed -4.
            EXPECT_EQ(frame, 150 + 3 * speed);
            for (size_t slot = 0; slot < replay->racers.size(); ++slot) {
                // The tolerance is tight because away from normal speed the bodies are kinematic
                // and sit on the sample itself. At speed 1, checked further down, they may run on
                // from it by up to a unit.
                EXPECT_LT(glm::distance(At(slot), replay->Sample(static_cast<int>(slot), frame).Position), 1e-4f)
                    << "speed " << speed << " racer " << slot;
                EXPECT_TRUE(replay->racers[slot].carController->rigid->isKinematic());
            }
        }
        replay->PlaybackSpeed = 1;
        replay->CurrentFrame = 150;
        Frames(5);
        for (size_t slot = 0; slot < replay->racers.size(); ++slot)
            EXPECT_LT(glm::distance(At(slot), replay->Sample(static_cast<int>(slot), replay->CurrentFrame).Position),
                      1.0f)
                << "at normal speed the body moves on from the sample under its wheels";
    }
    {
        SCOPED_TRACE("seek to half time and step while paused");
        replay->PauseReplay();
        replay->Seek(0.5f);
        // For 300 samples this is 150, while half of the last index, 299, is 149.5. The margin of
        // 1 accepts rounding either way.
        const int half = (replay->TotalFrames - 1 + 1) / 2;
        EXPECT_NEAR(replay->CurrentFrame, half, 1);
        EXPECT_NEAR(replay->ReplayPercent, 0.5f, 0.01f);
        // No frame has run since Seek, so this also shows that seeking places the cars at once,
        // even with time stopped.
        for (size_t slot = 0; slot < replay->racers.size(); ++slot)
            EXPECT_LT(glm::distance(At(slot), replay->Sample(static_cast<int>(slot), replay->CurrentFrame).Position),
                      1e-4f);
        const int frame = replay->CurrentFrame;
        replay->StepFrames(-1);
        EXPECT_EQ(replay->CurrentFrame, frame - 1);
        EXPECT_LT(glm::distance(At(0), replay->Sample(0, frame - 1).Position), 1e-4f);
        // A second call ends the pause. The next block needs game time running again, as its
        // frames would otherwise play nothing.
        replay->PauseReplay();
    }
    {
        SCOPED_TRACE("the end fades in from the fade colour and loops to frame 0");
        replay->PlaybackSpeed = 1;
        // With 300 samples this starts at 296, and three steps go 297, 298, 0. The loop happens on
        // the third step, so the fade is checked right after it, while the screen is still mostly
        // covered.
        replay->CurrentFrame = replay->TotalFrames - 4;
        Frames(3);
        EXPECT_EQ(replay->CurrentFrame, 0);
        EXPECT_LT(glm::distance(At(0), replay->Sample(0, 0).Position), 1e-4f);
        EXPECT_GT(Trelvik::RaceUI::instance->screenFade->color.a, 0.5f);
        Frames(2);
        EXPECT_EQ(replay->CurrentFrame, 2);
    }
    {
        SCOPED_TRACE("leaving brings the results back with the race replaying behind them");
        // Raises the speed first so that the check for 1 after leaving proves a reset.
        replay->AdjustPlaybackSpeed(4);
        replay->ExitReplay();
        EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Complete);
        EXPECT_EQ(replay->PlaybackSpeed, 1);
        const int frame = replay->CurrentFrame;
        Frame();
        EXPECT_EQ(replay->CurrentFrame, frame + 1);
    }
}

// The results and the fail screen put the player's car away; their replay buttons bring it back to be watched, and
// leaving the replay returns to the screen it was watched from.
TEST_F(Replay, TheResultsAndTheFailScreenReplayTheRaceWithThePlayersCar) {
    struct Case {
        const char* name;
        bool won;
        RaceManager::RaceState screen;
        const char* button;
    };
    const Case cases[] = {{"won", true, RaceManager::RaceState::Complete, "Replay"},
                          {"knocked out", false, RaceManager::RaceState::KnockedOut, "FailReplay"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        Load(RaceManager::RaceType::Circuit, 1);
        // Four seconds of racing, so that there is something recorded to watch before the race is
        // ended by hand.
        Frames(200);
        Trelvik::Statistics* player = Trelvik::Statistics::mee.get();
        ASSERT_TRUE(player);
        RaceManager& r = *RaceManager::instance;
        if (c.won)
            r.EndRace(1);
        else
            r.KnockoutRacer(*player);
        Frames(200);  // past the finish hold (3 s) or the fail delay (2 s)
        ASSERT_EQ(r._raceState, c.screen);
        EXPECT_FALSE(player->gameObject().activeSelf()) << "put away behind the screen";
        // Read once the screen is up, so a payment made for the result itself is already included
        // and only one made by leaving the replay would show.
        const int currency = PlayerData::currency;
        engine::SceneObject* shown =
            (c.won ? Trelvik::RaceUI::instance->raceCompletePanel : Trelvik::RaceUI::instance->failRacePanel).get();
        ASSERT_TRUE(shown && shown->activeSelf());
        engine::Transform* found = shown->transform().Find(std::string("Card/") + c.button);
        ASSERT_TRUE(found && found->gameObject().activeSelf());
        ASSERT_TRUE(found->GetComponent<engine::Button>()->Click());
        EXPECT_EQ(r._raceState, RaceManager::RaceState::Replay);
        EXPECT_TRUE(player->gameObject().activeSelf());
        // Finds the player's slot by its transform instead of assuming an order. If it is missing,
        // slot ends equal to the size and the check below stops the test before the index is used.
        size_t slot = 0;
        while (slot < replay->racers.size() && replay->racers[slot].racer.get() != &player->transform()) ++slot;
        ASSERT_LT(slot, replay->racers.size());
        Frames(10);
        // At normal speed the body moves on from its sample, so without this the tight tolerance
        // below could fail.
        replay->StepFrames(0);  // placed exactly on the current sample
        EXPECT_LT(glm::distance(At(slot), replay->Sample(static_cast<int>(slot), replay->CurrentFrame).Position),
                  0.01f);
        replay->ExitReplay();
        EXPECT_EQ(r._raceState, c.screen);
        EXPECT_TRUE(shown->activeSelf());
        EXPECT_EQ(PlayerData::currency, currency) << "leaving a replay pays nothing";
        Frames(10);
        EXPECT_TRUE(player->gameObject().activeSelf()) << "still driven by the replay behind the screen";
    }
}

TEST_F(Replay, ThePanelWorksTheReplay) {
    Load(RaceManager::RaceType::Circuit, 1);
    auto* panel = engine::FindObjectOfType<Trelvik::ReplayPanel>();
    auto* seekBar = engine::FindObjectOfType<Trelvik::ReplaySeekBar>(true);
    // The results' and the fail screen's replay buttons.
    ASSERT_TRUE(panel && seekBar && panel->speedLabel && panel->viewReplayButtons.size() == 2);
    // The panel updates its buttons as frames run, so one frame has to pass here, and another
    // after the recording stops, before their state is read.
    Frame();
    for (const auto& button : panel->viewReplayButtons)
        EXPECT_FALSE(button->activeSelf()) << "nothing to watch while the race is recorded";
    RecordFor(4.0f);
    Frame();
    for (const auto& button : panel->viewReplayButtons) EXPECT_TRUE(button->activeSelf());

    ASSERT_TRUE(panel->CallByName("ViewReplay"));
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Replay);
    EXPECT_TRUE(Trelvik::RaceUI::instance->replayPanel->activeSelf());
    // Every speed button, each pressed twice: the second press is normal speed again.
    const std::pair<const char*, int> speeds[] = {
        {"RewindFast", -4}, {"Rewind", -2}, {"NormalSpeed", 1}, {"Fast", 2}, {"Faster", 4}};
    // The pairs rely on the speed being 1 when each begins: the first press sets the new speed,
    // the second toggles back to 1, ready for the next pair. NormalSpeed stays at 1 both times.
    for (const auto& [method, speed] : speeds) {
        ASSERT_TRUE(panel->CallByName(method));
        EXPECT_EQ(replay->PlaybackSpeed, speed) << method;
        panel->CallByName(method);
        EXPECT_EQ(replay->PlaybackSpeed, 1) << method << " again";
    }
    // Leaves room to rewind: one step at -2 goes to 98, far from the start, where the speed would
    // change back to 1 and the label with it.
    replay->CurrentFrame = 100;
    panel->CallByName("Rewind");
    Frame();
    EXPECT_EQ(panel->speedLabel->text(), "-2\u00D7");
    panel->CallByName("PauseReplay");
    // The label has to change even though game time is stopped.
    Frame();
    EXPECT_EQ(panel->speedLabel->text(), "PAUSED");

    // A press a quarter of the way along the bar jumps there; stepping goes one sample at a time.
    const auto corners = seekBar->GetComponent<engine::RectTransform>()->GetWorldCorners();
    engine::PointerEventData press;
    // Corners 0 and 3 span the bar's width, 0 and 1 its height. A bar from x = 100 to x = 500
    // would be pressed at x = 200, halfway up.
    press.position =
        engine::Vector2(corners[0].x + 0.25f * (corners[3].x - corners[0].x), 0.5f * (corners[0].y + corners[1].y));
    seekBar->OnPointerDown(press);
    EXPECT_NEAR(replay->ReplayPercent, 0.25f, 0.01f);
    const int frame = replay->CurrentFrame;
    panel->CallByName("StepForward");
    EXPECT_EQ(replay->CurrentFrame, frame + 1);
    EXPECT_LT(glm::distance(At(1), replay->Sample(1, frame + 1).Position), 1e-4f);
    panel->CallByName("StepBack");
    panel->CallByName("StepBack");
    // One step forward and two back end one sample before where the press landed.
    EXPECT_EQ(replay->CurrentFrame, frame - 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "stepping keeps the replay paused";

    panel->CallByName("RestartReplay");
    EXPECT_EQ(replay->CurrentFrame, 0);
    panel->CallByName("ExitReplay");
    EXPECT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Complete);
    // The replay was left while paused, so leaving must also set game time going again.
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(Replay, RecordingAndPlaybackAllocateNothingPerStep) {
    Load(RaceManager::RaceType::Circuit, 9);
    Frames(10);
    {
        // Counts only while it is in scope. FixedUpdate is called directly so that the rest of the
        // engine's frame stays out of the count.
        testalloc::Scope scope;
        for (int i = 0; i < 500; ++i) replay->FixedUpdate();
        EXPECT_EQ(scope.allocations(), 0u) << "recording ten racers";
    }
    RecordFor(2.0f);
    replay->ViewReplay();
    for (const int speed : {1, 4, -2, 2}) {
        replay->PlaybackSpeed = speed;
        // About 610 samples exist by now: 10 frames, 500 direct steps and 100 raced frames. Forty
        // steps from 500 stay inside at speeds 1, 2 and -2, but at 4 they would reach 660, so the
        // loop back to the start is counted as well.
        replay->CurrentFrame = 500;
        testalloc::Scope scope;
        for (int i = 0; i < 40; ++i) replay->FixedUpdate();
        EXPECT_EQ(scope.allocations(), 0u) << "playing at " << speed;
    }
}

TEST_F(Replay, ALongRaceKeepsItsLastMoments) {
    Load(RaceManager::RaceType::Circuit, 1, 1.0f);
    // One second at 50 steps a second. The four seconds raced next overfill this four times.
    EXPECT_EQ(replay->Capacity(), 50);
    RecordFor(4.0f);
    EXPECT_EQ(replay->TotalFrames, 50);
    // The newest sample is the last step's pose, the oldest is a second before it.
    EXPECT_LT(glm::distance(replay->Sample(0, 49).Position, seen[seen.size() - 2][0]), 0.01f);
    EXPECT_TRUE(SeenAt(0, 0, 0.01f));
    EXPECT_GT(glm::distance(replay->Sample(0, 0).Position, seen[20][0]), 1.0f) << "the race's start gave way";
}

// ---- the ghost ----------------------------------------------------------------------------------------

class Ghost : public Replay {
protected:
    void SetUp() override {
        Load(RaceManager::RaceType::TimeTrial, 0);
        player = engine::FindWithTag("Player");
        ASSERT_NE(player, nullptr);
        recorder = player->GetComponent<GhostVehicle>();
        stats = player->GetComponent<Trelvik::Statistics>();
        ASSERT_TRUE(recorder && stats);
    }

    // Records a "lap" of the given length from scratch, as the lap logic's recording runs between two line
    // crossings, and returns its positions.
    std::vector<Vector3> DriveLap(float seconds) {
        // Clearing drops what was recorded since "GO!", so the lap's first sample is where the car
        // is now. Positions are copied out because GhostVehicleLogic empties the recorder
        // afterwards.
        recorder->record = true;
        recorder->ClearValues();
        Frames(static_cast<int>(seconds / kFrameTime));
        std::vector<Vector3> lap;
        for (const auto& s : recorder->vehicleState) lap.push_back(s.Position);
        return lap;
    }

    // Looked up afresh on each call, since the ghost is replaced from lap to lap. Gives null when
    // none is driving; GhostStart needs one to exist.
    GhostVehicle* TheGhost() const {
        engine::SceneObject* ghost = RaceManager::instance->activeGhostCar.get();
        return ghost ? ghost->GetComponent<GhostVehicle>() : nullptr;
    }
    Vector3 GhostStart() const { return TheGhost()->vehicleState.front().Position; }

    engine::SceneObject* player = nullptr;
    GhostVehicle* recorder = nullptr;
    Trelvik::Statistics* stats = nullptr;
};

TEST_F(Ghost, TheBestLapDrivesAgainFromTheLine) {
    const std::vector<Vector3> first = DriveLap(2.0f);
    ASSERT_GT(first.size(), 90u);
    ASSERT_GT(glm::distance(first.front(), first.back()), 5.0f) << "the car drives its lap";
    // The tests pass true, false for the first lap, false, false for a slower one and false, true
    // for a new best.
    stats->GhostVehicleLogic(true, false);
    GhostVehicle* ghost = TheGhost();
    ASSERT_NE(ghost, nullptr);
    // Kept as a value, so it can still be compared once this ghost is gone.
    const engine::ObjectId ghostId = ghost->id();
    EXPECT_TRUE(recorder->vehicleState.empty()) << "the next lap is recorded afresh";
    EXPECT_LT(glm::distance(ghost->transform().position(), first.front()), 0.01f) << "it starts on the line";

    {
        SCOPED_TRACE("the ghost's path is the lap's");
        float worst = 0.0f;
        // Sixty frames stay within the lap's roughly 100 samples, so CurrentFrame remains a valid
        // index into first.
        for (int i = 0; i < 60; ++i) {
            Frame();
            worst = std::max(
                worst, glm::distance(ghost->transform().position(), first[static_cast<size_t>(ghost->CurrentFrame)]));
        }
        EXPECT_LT(worst, 1.0f);
        EXPECT_EQ(ghost->gameObject().GetComponent<Trelvik::Statistics>(), nullptr) << "a ghost is no racer";
    }

    // A slower second lap: the third lap shows the first lap's ghost again.
    const std::vector<Vector3> slow = DriveLap(2.4f);
    stats->GhostVehicleLogic(false, false);
    ASSERT_NE(TheGhost(), nullptr);
    // Compared by object id: the new copy may well be made in the old one's memory.
    EXPECT_FALSE(TheGhost()->id() == ghostId) << "one ghost at a time, a new copy each lap";
    EXPECT_LT(glm::distance(GhostStart(), first.front()), 1e-4f);
    EXPECT_EQ(TheGhost()->vehicleState.size(), first.size());

    // A faster lap replaces it.
    const std::vector<Vector3> fast = DriveLap(1.6f);
    stats->GhostVehicleLogic(false, true);
    ASSERT_NE(TheGhost(), nullptr);
    EXPECT_LT(glm::distance(GhostStart(), fast.front()), 1e-4f);
    EXPECT_EQ(TheGhost()->vehicleState.size(), fast.size());

    // At the end of its lap the ghost goes.
    recorder->record = false;
    Frames(static_cast<int>(fast.size()) + 2);
    EXPECT_EQ(RaceManager::instance->activeGhostCar.get(), nullptr);
    EXPECT_EQ(engine::FindObjectsOfType<GhostVehicle>().size(), 1u) << "only the player's recorder is left";
}

}  // namespace
