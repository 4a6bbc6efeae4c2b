/*
 * Turns finger contact into a value that moves at a steady rate: the down and up handlers set
 * buttonPressed and the button's scale, and Update ramps inputValue from that flag.
 */
#include "game/control/UIButton.h"

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/presentation/PlayerCamera.h"

namespace Trelvik {

void UIButton::Update() {
    const float d = engine::Time::deltaTime() * inputSensitivity;
    if (buttonPressed) {
        inputValue += d;
        if (isCamBack)
            if (PlayerCamera* camera = PlayerCamera::mee.get()) camera->lookBack = true;
    } else {
        inputValue -= d;
    }
    // The clamp stops the value building up past its ends, so a release acts at once. At 1.5 per
    // second a 0.2 s press from rest gives 0.3.
    inputValue = engine::Mathf::Clamp01(inputValue);
}

void UIButton::OnPointerDown(engine::PointerEventData& eventData) {
    (void)eventData;
    buttonPressed = true;
    const float pressed = 1.0f - kPressShrink;
    transform().SetLocalScale(engine::Vector3(pressed, pressed, pressed));
}

void UIButton::OnPointerUp(engine::PointerEventData& eventData) {
    (void)eventData;
    buttonPressed = false;
    transform().SetLocalScale(engine::Vector3(1.0f, 1.0f, 1.0f));
}

void UIButton::OnPointerClick(engine::PointerEventData& eventData) {
    (void)eventData;
    onClick.Invoke();
}

void UIButton::RemapRefs(engine::RefRemap& remap) {
    onClick.RemapRefs(remap);
}

}  // namespace Trelvik
