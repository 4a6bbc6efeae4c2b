// The settings page on the real menu scene: the stored values it loads, the mute switch, the steering toggles,
// the graphics level the device's memory allows, the name field, and going back to where it was opened.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/QualitySettings.h"
#include "game/state/GameData.h"

namespace menutest {
namespace {

using engine::KeyValueStore;
using engine::QualitySettings;

class SettingsPage : public MenuFixture {
protected:
    void SetUp() override {
        KeyValueStore::SetInt(GameData::currencyKey, 0);
        QualitySettings::graphicsMemoryMB = 0;
        engine::AudioListener::volume = 1.0f;
    }
    void TearDown() override { QualitySettings::graphicsMemoryMB = 0; }
    void OpenSettings() {
        OpenMenu();
        Tap("Settings");
        ASSERT_EQ(Menu().state, State::Settings);
    }
    // Which of touch, tilt and wheel are on.
    std::string Steering() {
        std::string on;
        for (const auto* t : {&Menu().mobileTouchSteer, &Menu().mobileTiltSteer, &Menu().mobileSteeringWheel})
            on += (*t)->isOn() ? '1' : '0';
        return on;
    }
};

TEST_F(SettingsPage, GraphicsMemoryDecidesTheLevel) {
    const struct {
        int megabytes;
        int level;
    } cases[] = {{0, 0}, {256, 0}, {257, 1}, {512, 1}, {600, 1}, {601, 2}, {8192, 2}};
    for (const auto& c : cases) EXPECT_EQ(MenuManager::GraphicLevelForMemory(c.megabytes), c.level) << c.megabytes;

    // A stored 2 on a 512 MB device starts at 1, and 1 is stored.
    QualitySettings::graphicsMemoryMB = 512;
    KeyValueStore::SetInt(GameData::graphicLevelKey, 2);
    OpenMenu();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::graphicLevelKey), 1);
    EXPECT_EQ(Menu().graphicLevel->value(), 1);
}

TEST_F(SettingsPage, APlayersLowerChoiceSurvivesARestart) {
    QualitySettings::graphicsMemoryMB = 2048;
    OpenSettings();
    // A first start runs at what the device carries.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    Menu().graphicLevel->SetValue(0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(KeyValueStore::GetInt(GameData::graphicLevelKey), 0);
    OpenMenu();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST_F(SettingsPage, TheSoundButtonIsAMuteSwitch) {
    KeyValueStore::SetFloat(GameData::masterVolumeKey, 0.7f);
    OpenSettings();
    EXPECT_FLOAT_EQ(Menu().masterVolume->value(), 0.7f);
    EXPECT_EQ(Menu().soundBtn->sprite, Menu().soundOn);
    Tap("SoundButton");
    EXPECT_EQ(KeyValueStore::GetFloat(GameData::masterVolumeKey), 0.0f);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    EXPECT_EQ(Menu().soundBtn->sprite, Menu().SoundOff);
    Tap("SoundButton");
    EXPECT_EQ(KeyValueStore::GetFloat(GameData::masterVolumeKey), 1.0f);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    EXPECT_EQ(Menu().soundBtn->sprite, Menu().soundOn);
    // The slider reaches the listener too.
    Menu().masterVolume->SetValue(0.4f);
    EXPECT_FLOAT_EQ(KeyValueStore::GetFloat(GameData::masterVolumeKey), 0.4f);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume, 0.4f);
    Menu().masterVolume->SetValue(0.0f);
    EXPECT_EQ(Menu().soundBtn->sprite, Menu().SoundOff);
}

TEST_F(SettingsPage, SteeringTogglesKeepExactlyOneOn) {
    OpenSettings();
    // Nothing stored yet: the race steers with the touch buttons, so that one is ticked; showing it stores nothing.
    EXPECT_EQ(Steering(), "100");
    EXPECT_FALSE(KeyValueStore::HasKey(GameData::mobileControlTypeKey));
    Tap("TiltSteer");
    Tap("TouchSteer");
    EXPECT_EQ(Steering(), "100");
    EXPECT_EQ(KeyValueStore::GetString(GameData::mobileControlTypeKey), "Touch");
    // Tapping the one that is on leaves it on.
    Tap("TouchSteer");
    EXPECT_EQ(Steering(), "100");
    EXPECT_EQ(KeyValueStore::GetString(GameData::mobileControlTypeKey), "Touch");
    Tap("TiltSteer");
    EXPECT_EQ(Steering(), "010");
    EXPECT_EQ(KeyValueStore::GetString(GameData::mobileControlTypeKey), "Tilt");
    Tap("SteeringWheel");
    EXPECT_EQ(Steering(), "001");
    EXPECT_EQ(KeyValueStore::GetString(GameData::mobileControlTypeKey), "Steer");

    Tap("AutoAcceleration");
    EXPECT_EQ(KeyValueStore::GetString(GameData::autoAccelerationKey), "True");
    Tap("AutoAcceleration");
    EXPECT_EQ(KeyValueStore::GetString(GameData::autoAccelerationKey), "False");

    // The next menu shows what was stored; the race panel's lower-case "false" reads as off.
    KeyValueStore::SetString(GameData::autoAccelerationKey, "false");
    OpenMenu();
    EXPECT_EQ(Steering(), "001");
    EXPECT_FALSE(Menu().mobileAutoAcceleration->isOn());
    KeyValueStore::SetString(GameData::autoAccelerationKey, "True");
    OpenMenu();
    EXPECT_TRUE(Menu().mobileAutoAcceleration->isOn());
}

TEST_F(SettingsPage, TheNameFieldStoresACleanName) {
    KeyValueStore::SetString(GameData::playerNameKey, "  Ana\nbel\u200F  ");
    OpenSettings();
    EXPECT_EQ(Menu().playerName->text(), "Anabel");
    const struct {
        std::string typed;
        std::string stored;
    } cases[] = {
        {"  Mira  ", "Mira"},
        {"%s%n", "%s%n"},
        {std::string(5000, 'x'), std::string(16, 'x')},
        {"\u202E\u202E", ""},
    };
    for (const auto& c : cases) {
        Menu().playerName->SetTextWithoutNotify(c.typed);
        Menu().playerName->onEndEdit.Invoke(Menu().playerName->text());
        EXPECT_EQ(KeyValueStore::GetString(GameData::playerNameKey), c.stored);
        EXPECT_EQ(Menu().playerName->text(), c.stored);
    }
}

TEST_F(SettingsPage, LeavingGoesBackToWhereItWasOpened) {
    OpenMenu();
    for (const State from : {State::Main, State::VehicleSelect, State::TrackSelect}) {
        Menu().state = from;
        Menu().Settings();
        EXPECT_EQ(Menu().state, State::Settings);
        EXPECT_TRUE(Active(Menu().settingsPanel));
        Menu().Settings();
        EXPECT_EQ(Menu().state, from);
        EXPECT_FALSE(Active(Menu().settingsPanel));
    }
    Menu().state = State::Main;
    Menu().UpdateUI();
    Tap("Settings");
    Tap("Back");
    EXPECT_EQ(Menu().state, State::Main);
}

}  // namespace
}  // namespace menutest
