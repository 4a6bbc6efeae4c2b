// Every screen of a race on the screens of phones and the desktop: the HUD, the on-screen controls, the grid,
// pause, fail and results cards, the replay bar and the help cards, each with every row and part switched on.
// Texts stay at least 16 pixels high, buttons at least 64 pixels, all on the screen, no button on another; the
// HUD's words stand out from their cards over a bright sky.
#include <gtest/gtest.h>

#include <string>

#include "RaceScreenRig.h"
#include "ScreenReading.h"
#include "content/LevelHelpBuilder.h"
#include "content/TrackPalette.h"
#include "engine/core/SceneObject.h"
#include "game/career/Levelmanager.h"
#include "game/race/RaceManager.h"

namespace {

using engine::SceneObject;

void SwitchOnAll(SceneObject& o) {
    o.SetActive(true);
    for (engine::Transform* child : o.transform().children()) SwitchOnAll(child->gameObject());
}

class RaceScreens : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(RaceScreens, EveryTextAndButtonIsReadableAndOnScreen) {
    const glm::ivec2 screen = GetParam();
    racescreen::Rig rig(screen, [](engine::Scene& scene, Trelvik::RaceUI& display) {
        SceneObject& manager = scene.CreateObject("Race");
        Trelvik::Levelmanager& level = manager.AddComponent<Trelvik::Levelmanager>();
        content::LevelHelpBuilder::Build(display, level, true);
        content::LevelHelpBuilder::BuildControlSettingsButton(display, manager.AddComponent<Trelvik::RaceManager>());
    });
    engine::Engine& engine = rig.engine;
    Trelvik::RaceUI& display = *rig.display;
    Trelvik::MobileControlManager& controls = *rig.controls;

    const engine::Transform& canvas = display.transform();
    for (const char* name :
         {"RacePanel", "ReplayPanel", "StartingGridPanel", "PausePanel", "FailRacePanel", "RaceCompletePanel",
          "HelpPopups", "MobileControlsHelp", "RaceHelp", "CheckPointHelp", "FlagHelp", "ControlSettings"}) {
        SCOPED_TRACE(name);
        engine::Transform* panel = canvas.Find(name);
        ASSERT_NE(panel, nullptr);
        SwitchOnAll(panel->gameObject());
        // The longest words the race writes in the middle of the screen, and a message of a usual length.
        if (panel->gameObject().name() == "RacePanel") {
            display.racingUI.finishedText->SetText("RACE COMPLETED");
            display.racingUI.raceInfo->SetText("Wes Calloway eliminated.");
        }
        engine.RunFrames(2);
        screenreading::CheckScreen(panel->gameObject(), screen);
        if (panel->gameObject().name() == "RacePanel") {
            // The race's messages and the wrong-way sign keep clear of the gauges, the maps and the counters.
            const engine::Text& info = *display.racingUI.raceInfo;
            const screenreading::Box message =
                screenreading::WordsBox(info, screenreading::ScreenBox(*info.rectTransform()),
                                        screenreading::PixelsPerUnit(*info.rectTransform()));
            const screenreading::Box sign =
                screenreading::ScreenBox(*engine::RectTransform::Of(panel->Find("WrongWay")->gameObject()));
            const auto boxOf = [&](const char* part) {
                const engine::Transform* t = panel->Find(part);
                EXPECT_NE(t, nullptr) << part;
                return t ? screenreading::ScreenBox(*engine::RectTransform::Of(t->gameObject())) : screenreading::Box{};
            };
            for (const char* part : {"Speedometer", "Gear", "GearCaption", "Minimap", "TrackMap", "Target",
                                     "MissionTimer", "DriftPanel", "PositionBox"}) {
                EXPECT_FALSE(message.Overlaps(boxOf(part))) << "the race message on " << part;
                EXPECT_FALSE(sign.Overlaps(boxOf(part))) << "the wrong-way sign on " << part;
            }
            // The drift and mission counters (one race has one of them) keep clear of the corner cards.
            for (const char* counter : {"DriftPanel", "Target", "MissionTimer"})
                for (const char* card : {"PositionBox", "TrackMap", "LapTimes", "TotalTime", "Minimap", "Pause"})
                    EXPECT_FALSE(boxOf(counter).Overlaps(boxOf(card))) << counter << " on " << card;
            screenreading::CheckContrast(panel->gameObject());
            // The standings' colours for the player and for a racer knocked out.
            const engine::SceneObject& row = panel->Find("Standings/Row1")->gameObject();
            for (const engine::Color& c : {display.racingUI.playerColor, display.racingUI.knockedOutColor})
                screenreading::CheckContrast(row, &c);
        }
        panel->gameObject().SetActive(false);
    }
    for (const char* name : {"TouchPanel", "TiltPanel", "SteerPanel", "Actions"}) {
        SCOPED_TRACE(name);
        engine::Transform* panel = controls.transform().Find(name);
        ASSERT_NE(panel, nullptr);
        panel->gameObject().SetActive(true);
        engine.RunFrames(2);
        screenreading::CheckScreen(panel->gameObject(), screen);
        // The keys sit over the road in front of the car, the grass beside it or a light concrete verge.
        screenreading::CheckKeysOnGround(
            panel->gameObject(),
            {content::TrackPalette::Asphalt(), content::TrackPalette::Grass(), content::TrackPalette::Concrete()});
        panel->gameObject().SetActive(false);
    }
}

// The countdown's numbers stand on a card of their own, drawn under them, so that an opponent's name label behind
// them in the scene never runs through them; the card goes with the last word.
TEST_P(RaceScreens, TheCountdownStandsOnItsOwnCardWhileItShows) {
    racescreen::Rig rig(GetParam());
    Trelvik::RaceUI& display = *rig.display;
    display.racePanel->SetActive(true);
    const engine::Text& countdown = *display.racingUI.countdown;
    const engine::Transform* plateAt = countdown.transform().parent()->Find("CountdownPlate");
    ASSERT_NE(plateAt, nullptr);
    const SceneObject& plate = plateAt->gameObject();
    EXPECT_LT(plateAt->GetSiblingIndex(), countdown.transform().GetSiblingIndex());
    EXPECT_GE(plate.GetComponent<engine::Image>()->color.a, 0.85f);
    for (const char* shown : {"3", "1", "GO!"}) {
        SCOPED_TRACE(shown);
        display.SetCountDownText(shown);
        rig.engine.RunFrames(40);  // past its pop
        ASSERT_TRUE(plate.activeInHierarchy());
        const screenreading::Box card = screenreading::ScreenBox(*engine::RectTransform::Of(plate));
        const screenreading::Box words =
            screenreading::WordsBox(countdown, screenreading::ScreenBox(*countdown.rectTransform()),
                                    screenreading::PixelsPerUnit(*countdown.rectTransform()));
        EXPECT_LE(card.left, words.left);
        EXPECT_GE(card.right, words.right);
        EXPECT_LE(card.bottom, words.bottom);
        EXPECT_GE(card.top, words.top);
        screenreading::CheckContrast(*countdown.gameObject().parentObject());
        // Clear of the maps, the gauges and the race's cards and counters.
        for (const char* part : {"Speedometer", "Gear", "Minimap", "TrackMap", "Target", "MissionTimer", "DriftPanel",
                                 "PositionBox", "LapTimes", "TotalTime", "Standings"}) {
            const engine::Transform* at = display.racePanel->transform().Find(part);
            ASSERT_NE(at, nullptr) << part;
            EXPECT_FALSE(card.Overlaps(screenreading::ScreenBox(*engine::RectTransform::Of(at->gameObject()))))
                << "the countdown on " << part;
        }
    }
    display.SetCountDownText("");
    EXPECT_FALSE(plate.activeInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceScreens, racescreen::kScreens, racescreen::ScreenName);

}  // namespace
