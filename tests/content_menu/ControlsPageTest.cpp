// The settings page's controls panel on the real menu: binding keys and gamepad buttons, the refusals, and a
// binding that outlives the run: stored in the save file, read back by the next start's race.
#include <gtest/gtest.h>

#include <filesystem>

#include "MenuFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSubsystem.h"
#include "game/control/ControlBindings.h"
#include "game/menu/ControlsPage.h"
#include "game/race/RaceManager.h"
#include "game/vehicle/Car_Controller.h"

namespace menutest {
namespace {

using engine::Key;
using engine::KeyValueStore;
using Trelvik::ControlBindings;
using Trelvik::ControlsPage;
using Trelvik::RaceManager;

class ControlsPanel : public MenuFixture {
protected:
    void OpenControls() {
        OpenMenu();
        Tap("Settings");
        Tap("Controls", 0.1);
        ASSERT_TRUE(Page().IsOpen());
    }
    Trelvik::ControlsPage& Page() { return *Menu().controlsPage; }
    std::string Message() { return TextOf(Page().message); }
    std::string Shown(ControlBindings::Action a, bool pad) {
        const auto row = static_cast<size_t>(a);
        return TextOf(pad ? Page().padLabels[row] : Page().keyLabels[row]);
    }
    // Taps the binding button of the action, then presses the key (or the pad button).
    void Bind(const std::string& action, Key key, bool pad = false) {
        Tap(action + (pad ? "Pad" : "Key"), 0.05);
        ASSERT_TRUE(Page().awaiting());
        keys->TapKey(key);
        engine.RunFrames(2);
    }
};

TEST_F(ControlsPanel, KeysAndButtonsAreBoundOnceEach) {
    using A = ControlBindings::Action;
    OpenControls();
    EXPECT_EQ(Shown(A::Nitro, false), "LeftShift");
    EXPECT_EQ(Shown(A::Nitro, true), "A");
    EXPECT_EQ(Shown(A::Accelerate, true), "RT");

    Bind("Nitro", Key::N);
    EXPECT_EQ(Message(), "Saved.");
    EXPECT_EQ(Shown(A::Nitro, false), "N");
    EXPECT_EQ(KeyValueStore::GetString("Controls.Key.Nitro"), "N");
    // Another action's key, or a second key of the steering, is refused and changes nothing.
    const struct {
        Key key;
        const char* message;
    } refusals[] = {{Key::Space, "Space is already used for HANDBRAKE."},
                    {Key::A, "A is already used for STEER LEFT."},
                    {Key::Escape, ControlsPage::kHint}};
    for (const auto& r : refusals) {
        Bind("Camera", r.key);
        EXPECT_EQ(Message(), r.message);
        EXPECT_EQ(Shown(A::Camera, false), "V");
        EXPECT_FALSE(Page().awaiting());
    }
    // Accelerating moves to I: the "Vertical" axis follows at once, the arrow no longer drives it.
    Bind("Accelerate", Key::I);
    keys->HoldKey(Key::I);
    engine.RunFrames(2);
    EXPECT_EQ(engine::Input::GetAxisRaw("Vertical"), 1.0f);
    keys->ReleaseAllKeys();
    keys->HoldKey(Key::UpArrow);
    engine.RunFrames(2);
    EXPECT_EQ(engine::Input::GetAxisRaw("Vertical"), 0.0f);
    keys->ReleaseAllKeys();

    // The gamepad: nitro to X; respawn cannot take it then; accelerating stays on the trigger.
    keys->ConnectGamepad();
    Bind("Nitro", engine::JoystickKey(engine::GamepadButton::X), true);
    EXPECT_EQ(Shown(A::Nitro, true), "X");
    Bind("Respawn", engine::JoystickKey(engine::GamepadButton::X), true);
    EXPECT_EQ(Message(), "X is already used for NITRO.");
    EXPECT_EQ(Shown(A::Respawn, true), "Y");
    Tap("AcceleratePad", 0.05);
    EXPECT_FALSE(Page().awaiting());
    EXPECT_EQ(Message(), "ACCELERATE is on the gamepad's RT.");

    // DEFAULTS brings the game's own back; Escape closes the panel, not the settings page.
    Tap("Defaults", 0.05);
    EXPECT_EQ(Shown(A::Nitro, false), "LeftShift");
    EXPECT_EQ(Shown(A::Accelerate, false), "UpArrow");
    keys->TapKey(Key::Escape);
    engine.RunFrames(2);
    EXPECT_FALSE(Page().IsOpen());
    EXPECT_EQ(Menu().state, State::Settings);
}

TEST_F(ControlsPanel, ANitroKeyChosenOnceWorksInTheNextRunsRace) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "controls-page-store";
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(KeyValueStore::OpenFile(dir));
    OpenControls();
    Bind("Nitro", Key::N);
    ASSERT_EQ(Message(), "Saved.");

    // The next start: the save file read afresh, the input as the shipped file has it.
    KeyValueStore::Close();
    auto* input = engine.GetSubsystem<engine::InputSubsystem>();
    input->system().SetMapping(ControlBindings::ShippedMapping());
    ASSERT_TRUE(KeyValueStore::OpenFile(dir));
    ASSERT_EQ(KeyValueStore::GetString("Controls.Key.Nitro"), "N");

    OpenMenu();
    Tap("Play");
    Tap("Level1", 0.0);
    ASSERT_TRUE(engine.RunUntil([&] { return RaceManager::instance != nullptr; }, 300));
    for (int frame = 0; frame < 3000 && RaceManager::instance->_raceState != RaceManager::RaceState::Racing; ++frame) {
        for (const char* name : {"Start", "Close", "Continue"})
            if (engine::UiDriver::FindElement(name)) finger.Tap(name);
        engine.Step();
    }
    ASSERT_EQ(RaceManager::instance->_raceState, RaceManager::RaceState::Racing);
    const auto* car = RaceManager::instance->mainplayer->GetComponent<Trelvik::Car_Controller>();
    ASSERT_NE(car, nullptr);
    keys->HoldKey(Key::LeftShift);
    engine.RunFrames(3);
    EXPECT_FALSE(car->usingNitro) << "the old key";
    keys->ReleaseAllKeys();
    keys->HoldKey(Key::N);
    engine.RunFrames(3);
    EXPECT_TRUE(car->usingNitro) << "the new key";
    keys->ReleaseAllKeys();
    KeyValueStore::Close();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace menutest
