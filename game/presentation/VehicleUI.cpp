/*
 * Copies one car's speed, gear and nitro to the gauges, skipping those whose reference is unset.
 * Show builds each label in the caller's scratch string, turns the needle, then passes the same
 * rounded speed and unit to Show3DTexts, so screen and dashboard agree. The dashboard texts are
 * looked up there on demand, with nextDashboardSearch_ spacing out the searches.
 */
#include "game/presentation/VehicleUI.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/ui/TextFormat.h"
#include "game/presentation/DashboardText.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

namespace {

int Whole(float value) {
    return static_cast<int>(std::lround(value));
}

template <class Label>
void Write(const engine::Ref<Label>& label, std::string_view text) {
    if (Label* l = label.get()) l->SetText(text);
}

}  // namespace

float VehicleUI::NeedleAngle(float speed) const {
    // maxNeedleAngle is also the speed scale here, so changing it alters both the sweep and the
    // reading. With the defaults, a speed of 110 gives 110 / 220 * 0.85 = 0.425, and -20 + 240 *
    // 0.425 = 82 degrees; the needle stops at 220 from a speed of about 259.
    const float fraction = engine::Mathf::Clamp01(speed / maxNeedleAngle * rotationMultiplier);
    return minNeedleAngle + (maxNeedleAngle - minNeedleAngle) * fraction;
}

void VehicleUI::Show(const Car_Controller& car, std::string& text) {
    const int speed = Whole(car.currentSpeed);
    const std::string_view unit = car._speedUnit == Car_Controller::SpeedUnit::KPH ? "KPH" : "MPH";

    text.clear();
    engine::TextFormat::AppendInt(text, speed);
    text += "  ";
    text += unit;
    Write(currentSpeed, text);

    text.clear();
    engine::TextFormat::AppendInt(text, car.currentGear);
    Write(currentGear, text);

    // Uses the unrounded speed, so the needle moves smoothly between the whole numbers on the
    // label.
    needleRotation = NeedleAngle(car.currentSpeed);
    if (engine::Transform* n = needle.get()) {
        const engine::Vector3 euler = n->localEulerAngles();
        // The angle is negated only for the transform; needleRotation keeps the positive sense.
        // The other two axes keep their present tilt.
        n->SetLocalRotation(engine::Quat::Euler(euler.x, euler.y, -needleRotation));
    }

    if (engine::Image* bar = nitroBar.get()) bar->fillAmount = car.nitroCapacity;
    Show3DTexts(speed, unit, car.currentGear, text);
}

void VehicleUI::Show3DTexts(int speed, std::string_view unit, int gear, std::string& text) {
    const uint64_t frame = engine::Time::frameCount();
    // The second test catches a frame count that has gone back: a search at frame 100 sets 130,
    // and if the count then reads 5, 130 > 35 searches at once instead of waiting for frame 130.
    if ((!speedText3D || !gearText3D) &&
        (frame >= nextDashboardSearch_ || nextDashboardSearch_ > frame + kDashboardSearchFrames)) {
        nextDashboardSearch_ = frame + kDashboardSearchFrames;
        if (!speedText3D) DashboardText::Find("3DSpeedText", speedText3D);
        if (!gearText3D) DashboardText::Find("3DGearText", gearText3D);
    }
    if (engine::TextMesh* mesh = speedText3D.get()) {
        text.clear();
        engine::TextFormat::AppendInt(text, speed);
        text += unit;
        DashboardText::Write(*mesh, text);
    }
    if (engine::TextMesh* mesh = gearText3D.get()) {
        text.clear();
        engine::TextFormat::AppendInt(text, gear);
        DashboardText::Write(*mesh, text);
    }
}

void VehicleUI::Remap(engine::RefRemap& remap) {
    remap(currentSpeed);
    remap(currentGear);
    remap(nitroBar);
    DashboardText::Remap(remap, speedText3D);
    DashboardText::Remap(remap, gearText3D);
    remap(needle);
}

}  // namespace Trelvik
