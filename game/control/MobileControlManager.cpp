/*
 * Turns the stored steering choice into a visible panel, a steer type on the player's driving and
 * a set of registered buttons. UpdateControls runs that chain in a fixed order: panels are
 * switched first, because the button scan that follows finds only buttons on shown panels.
 * Separately, LateUpdate takes the tilt's neutral position once as racing begins, and shows or
 * hides the controls as a whole. The two paths share raceStarted_, which tells UpdateControls
 * whether a switch to tilt needs its own calibration.
 */
#include "game/control/MobileControlManager.h"

#include <string>

#include "engine/input/Input.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/control/InputManager.h"
#include "game/control/PlayerControl.h"
#include "game/control/UIButton.h"
#include "game/presentation/PlayerCamera.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {

void SetShown(const engine::Ref<engine::SceneObject>& panel, bool shown) {
    if (engine::SceneObject* p = panel.get()) p->SetActive(shown);
}

}  // namespace

// Stores touch when no choice exists, because UpdateControls reads the key without a fallback of
// its own. An existing choice is left alone.
void MobileControlManager::Awake() {
    instance = this;
    if (!engine::KeyValueStore::HasKey(GameData::mobileControlTypeKey))
        engine::KeyValueStore::SetString(GameData::mobileControlTypeKey, kTouch);
}

// Only reads, and returns the stored text unchecked, so a caller can receive something other than
// the three known names.
std::string MobileControlManager::StoredMethod() {
    if (!engine::KeyValueStore::HasKey(GameData::mobileControlTypeKey)) return std::string(kTouch);
    return engine::KeyValueStore::GetString(GameData::mobileControlTypeKey);
}

void MobileControlManager::OnDestroy() {
    // A newer manager may already have taken over instance in its Awake; it must not be cleared by
    // the older one going away.
    if (instance.get() == this) instance.reset();
}

void MobileControlManager::RemapRefs(engine::RefRemap& remap) {
    remap(playerControl);
    remap(touchPanel);
    remap(tiltPanel);
    remap(SteerPanel);
    remap(showWith);
    remap(group_);
}

void MobileControlManager::UpdateControls(PlayerControl& control) {
    const std::string method = engine::KeyValueStore::GetString(GameData::mobileControlTypeKey);
    const bool touch = method == kTouch, tilt = method == kTilt, steer = method == kSteer;
    // An unrecognised stored value leaves the panels and steer type as they were, yet the control
    // is still recorded and the buttons registered.
    if (touch || tilt || steer) {
        SetShown(touchPanel, touch);
        SetShown(tiltPanel, tilt);
        SetShown(SteerPanel, steer);
        // Read before the steer type is overwritten below. Going from Touch to Tilt mid-race gives
        // false and recalibrates; a repeated call under Tilt gives true and keeps the neutral
        // position.
        const bool wasTilt = control.mobileSteerType == PlayerControl::MobileSteerType::TiltToSteer;
        control.mobileSteerType = touch  ? PlayerControl::MobileSteerType::TouchSteer
                                  : tilt ? PlayerControl::MobileSteerType::TiltToSteer
                                         : PlayerControl::MobileSteerType::SteerToSteer;
        // Switched to tilt mid-race: however the player holds the phone now is straight ahead.
        if (tilt && !wasTilt && raceStarted_) engine::Input::CalibrateTilt();
    }
    playerControl = control;
    SetMobileUiButtons();
}

// Without an input manager this returns before the scan, so the respawn, camera and pause buttons
// are not wired either. If two shown buttons share a driving action, the last one found takes the
// slot.
void MobileControlManager::SetMobileUiButtons() {
    InputManager* input = InputManager::instance.get();
    if (!input) return;
    InputManager::MobileInput& slots = input->mobileInput;
    using Action = UIButton::ButtonAction;
    // Buttons on hidden panels are not found, so each pass hands over the shown panel's buttons. The one-off
    // buttons get their listener replaced, never added to: a tap does its job once however often this ran.
    for (UIButton* button : gameObject().GetComponentsInChildren<UIButton>()) {
        switch (button->buttonAction) {
            case Action::Accelerate:
                slots.accelerate = button;
                break;
            case Action::Brake:
                slots.brake = button;
                break;
            case Action::Handbrake:
                slots.handBrake = button;
                break;
            case Action::SteerLeft:
                slots.steerLeft = button;
                break;
            case Action::SteerRight:
                slots.steerRight = button;
                break;
            case Action::Nitro:
                slots.nitro = button;
                break;
            case Action::Respawn:
                // Looks up playerControl at the tap, so a later UpdateControls with another
                // control redirects the button without rewiring.
                button->onClick.SetListener([self = engine::Ref<MobileControlManager>(this)] {
                    if (MobileControlManager* manager = self.get())
                        if (PlayerControl* control = manager->playerControl.get()) control->Respawn();
                });
                break;
            case Action::SwitchCamera:
                // With no camera yet the button keeps whatever listener it had; a later call can
                // wire it.
                if (PlayerCamera* camera = PlayerCamera::mee.get())
                    button->onClick.SetListener([target = engine::Ref<PlayerCamera>(camera)] {
                        if (PlayerCamera* c = target.get()) c->SwitchCameras();
                    });
                break;
            case Action::Pause:
                if (RaceUI* display = RaceUI::instance.get())
                    button->onClick.SetListener([target = engine::Ref<RaceUI>(display)] {
                        if (RaceUI* d = target.get()) d->PauseResume();
                    });
                break;
            case Action::SteeringWheel:
            case Action::lookBack:
                break;
        }
    }
}

void MobileControlManager::LateUpdate() {
    CalibrateTiltOnRaceStart();
    const engine::SceneObject* with = showWith.get();
    // A hidden parent of showWith hides the controls too.
    Show(!with || with->activeInHierarchy());
}

void MobileControlManager::CalibrateTiltOnRaceStart() {
    if (raceStarted_) return;
    const RaceManager* race = RaceManager::instance.get();
    if (!race || race->_raceState != RaceManager::RaceState::Racing) return;
    // Nothing here resets this, so the calibration happens once per manager.
    raceStarted_ = true;
    // The way the player holds the phone (or the gamepad) when the countdown starts is straight ahead.
    engine::Input::CalibrateTilt();
}

// Fades through a canvas group instead of deactivating the object, which would stop the LateUpdate
// that has to bring the controls back.
void MobileControlManager::Show(bool shown) {
    engine::CanvasGroup* group = group_.get();
    if (!group) {
        // With neither a group nor showWith the controls are simply left visible, and no group is
        // created.
        if (!showWith) return;
        group = gameObject().GetComponent<engine::CanvasGroup>();
        if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
        group_ = group;
    }
    group->alpha = shown ? 1.0f : 0.0f;
    group->blocksRaycasts = shown;
    group->interactable = shown;
}

}  // namespace Trelvik
