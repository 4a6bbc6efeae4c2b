/*
 * Stores which of three mobile control methods the player uses, along with the automatic
 * acceleration that belongs to it: on for tilt, off for touch and steer. The three button handlers
 * go through Choose, which writes both entries, moves the check mark and then tells the player's
 * car in a running race. Start brings the mark back from the stored method and writes the
 * acceleration again, so that the two entries agree.
 */
#include "game/control/ControlSettings.h"

#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/control/PlayerControl.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace Trelvik {

using engine::KeyValueStore;

namespace {

// The race panel writes automatic acceleration this way; only "True" reads as on.
constexpr std::string_view kAutoOn = "True";
constexpr std::string_view kAutoOff = "false";

}  // namespace

ControlSettings::ControlSettings() {
    // Callers by name depend on these strings, so they have to stay as they are even if a method
    // is renamed.
    RegisterInvokable("TiltControl", &ControlSettings::TiltControl);
    RegisterInvokable("TouchControls", &ControlSettings::TouchControls);
    RegisterInvokable("SteerControls", &ControlSettings::SteerControls);
}

void ControlSettings::RemapRefs(engine::RefRemap& remap) {
    remap(checkMark);
    remap(touchBtn);
    remap(tiltBtn);
    remap(steerBtn);
}

void ControlSettings::Start() {
    // An empty or unknown name matches no branch: no button is marked and the stored acceleration
    // is kept. The names must be spelled as the handlers below write them.
    const std::string method = KeyValueStore::GetString(GameData::mobileControlTypeKey);
    if (method == "Tilt") {
        MarkButton(tiltBtn);
        KeyValueStore::SetString(GameData::autoAccelerationKey, kAutoOn);
    } else if (method == "Touch") {
        MarkButton(touchBtn);
        KeyValueStore::SetString(GameData::autoAccelerationKey, kAutoOff);
    } else if (method == "Steer") {
        MarkButton(steerBtn);
        KeyValueStore::SetString(GameData::autoAccelerationKey, kAutoOff);
    }
}

void ControlSettings::TiltControl() {
    Choose("Tilt", kAutoOn, tiltBtn);
}

void ControlSettings::TouchControls() {
    Choose("Touch", kAutoOff, touchBtn);
}

void ControlSettings::SteerControls() {
    Choose("Steer", kAutoOff, steerBtn);
}

void ControlSettings::Choose(std::string_view method, std::string_view autoAcceleration,
                             const engine::Ref<engine::Button>& button) {
    // Both entries are written before UpdatePlayerControl is called, so the car's control finds
    // the new choice in the store.
    KeyValueStore::SetString(GameData::mobileControlTypeKey, method);
    KeyValueStore::SetString(GameData::autoAccelerationKey, autoAcceleration);
    MarkButton(button);
    const RaceManager* race = RaceManager::instance.get();
    // Outside a race there is no manager or car to tell, and the choice is simply stored.
    engine::SceneObject* player = race ? race->mainplayer.get() : nullptr;
    if (PlayerControl* control = player ? player->GetComponent<PlayerControl>() : nullptr)
        control->UpdatePlayerControl();
}

void ControlSettings::MarkButton(const engine::Ref<engine::Button>& button) {
    engine::SceneObject* mark = checkMark.get();
    const engine::Button* target = button.get();
    if (!mark || !target) return;
    // The buttons share one mark, so hanging it under the chosen button also takes it off the
    // previous one.
    mark->transform().SetParent(&target->gameObject().transform(), false);
    mark->SetActive(true);
}

}  // namespace Trelvik
