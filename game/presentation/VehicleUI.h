#pragma once
// VehicleUI: the player's gauges — the speed and gear labels, the speedometer needle, the nitro gauge and the
// speed and gear texts on the vehicle's own dashboard.
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {
class RefRemap;
class TextMesh;
}  // namespace engine

namespace Trelvik {

class Car_Controller;

struct VehicleUI {
    engine::Ref<engine::Text> currentSpeed;
    engine::Ref<engine::Text> currentGear;
    // Its fill amount is the nitro left.
    engine::Ref<engine::Image> nitroBar;
    // Dashboard texts inside the vehicle, found by name ("3DSpeedText", "3DGearText") while unset: a search of
    // the whole scene, so retried every kDashboardSearchFrames frames rather than every frame (most vehicles have
    // no dashboard texts).
    engine::Ref<engine::TextMesh> speedText3D;
    engine::Ref<engine::TextMesh> gearText3D;
    static constexpr uint64_t kDashboardSearchFrames = 30;
    // The needle turns about its pivot: minNeedleAngle at a standstill, maxNeedleAngle at full scale.
    engine::Ref<engine::Transform> needle;
    float minNeedleAngle = -20.0f;
    float maxNeedleAngle = 220.0f;
    float rotationMultiplier = 0.85f;
    // The needle angle of the last frame, in degrees.
    float needleRotation = 0.0f;

    // Writes every gauge from the car; unit is "MPH" or "KPH". text is scratch space the caller keeps.
    void Show(const Car_Controller& car, std::string& text);
    // The needle angle for a speed: the sweep from minNeedleAngle to maxNeedleAngle, clamped at both ends.
    float NeedleAngle(float speed) const;

    void Remap(engine::RefRemap& remap);

private:
    uint64_t nextDashboardSearch_ = 0;  // the first frame that searches again for unset texts
    void Show3DTexts(int speed, std::string_view unit, int gear, std::string& text);
};

}  // namespace Trelvik
