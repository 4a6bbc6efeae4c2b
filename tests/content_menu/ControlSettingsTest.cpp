// The race's control-settings panel on level 1, as the player reaches it: the steering method chosen there, the
// automatic acceleration that comes with it, and the player's driver re-reading both at once.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "game/control/ControlSettings.h"
#include "game/control/PlayerControl.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace menutest {
namespace {

using engine::KeyValueStore;
using Trelvik::RaceManager;

class ControlSettingsPanel : public MenuFixture {
protected:
    void SetUp() override { KeyValueStore::SetInt(GameData::currencyKey, 0); }
    void StartLevelOne() {
        OpenMenu();
        Tap("Play");
        Tap("Level1", 0.0);
        ASSERT_TRUE(engine.RunUntil([&] { return RaceManager::instance != nullptr; }, 300));
        // Past the grid's offer and the help card, to the race panel.
        for (int frame = 0; frame < 1500 && !engine::UiDriver::FindElement("ControlSettingsButton"); ++frame) {
            for (const char* name : {"Start", "Close", "Continue"})
                if (engine::UiDriver::FindElement(name)) finger.Tap(name);
            engine.Step();
        }
        ASSERT_NE(engine::UiDriver::FindElement("ControlSettingsButton"), nullptr)
            << static_cast<int>(RaceManager::instance->_raceState);
    }
    const Trelvik::PlayerControl* Driver() {
        const RaceManager* race = RaceManager::instance.get();
        return race && race->mainplayer ? race->mainplayer->GetComponent<Trelvik::PlayerControl>() : nullptr;
    }
    // The panel holds the race still (no game time passes): a tap and two frames.
    void TapPaused(const std::string& name) {
        ASSERT_TRUE(finger.Tap(name)) << name;
        engine.Step();
        engine.Step();
    }
    // The button the check mark sits on.
    std::string Marked() {
        const auto* panel = engine::FindObjectOfType<Trelvik::ControlSettings>(true);
        if (!panel || !panel->checkMark) return "(none)";
        const engine::Transform* parent = panel->checkMark->transform().parent();
        return parent ? parent->gameObject().name() : "(none)";
    }
};

TEST_F(ControlSettingsPanel, TiltComesWithAutomaticAccelerationTheOthersWithout) {
    KeyValueStore::SetString(GameData::mobileControlTypeKey, "Steer");
    KeyValueStore::SetString(GameData::autoAccelerationKey, "True");
    StartLevelOne();
    ASSERT_NE(Driver(), nullptr);
    TapPaused("ControlSettingsButton");
    // Opening the panel marks the stored method and settles its acceleration.
    EXPECT_EQ(Marked(), "SteerButton");
    EXPECT_EQ(KeyValueStore::GetString(GameData::autoAccelerationKey), "false");

    const struct {
        const char* button;
        const char* method;
        const char* autoAcceleration;
        bool on;
    } cases[] = {{"TiltButton", "Tilt", "True", true},
                 {"TouchButton", "Touch", "false", false},
                 {"TiltButton", "Tilt", "True", true},
                 {"SteerButton", "Steer", "false", false}};
    for (const auto& c : cases) {
        TapPaused(c.button);
        EXPECT_EQ(KeyValueStore::GetString(GameData::mobileControlTypeKey), c.method);
        EXPECT_EQ(KeyValueStore::GetString(GameData::autoAccelerationKey), c.autoAcceleration);
        EXPECT_EQ(Marked(), c.button);
        EXPECT_EQ(Driver()->autoAcceleration, c.on) << c.button;
    }
    TapPaused("Close");
    EXPECT_FALSE(engine::FindObjectOfType<Trelvik::ControlSettings>(false));
}

}  // namespace
}  // namespace menutest
