#pragma once
// CinematicCamera: the replay camera. It stands at whichever of the track's camera points is nearest to the
// player's car and watches it: a tight 30° frame while the car is close, opening up as it drives away.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Trelvik {

class CinematicCamera : public engine::Behaviour {
    BR_COMPONENT(CinematicCamera)
public:
    engine::Ref<engine::Transform> target;                 // the player's car
    engine::Ref<engine::Transform> CameraPositionsParent;  // holder of the camera points
    std::vector<engine::Ref<engine::Transform>> cameraPositions;
    std::string NowInindex;  // name of the point in use
    engine::Ref<engine::Transform> closestPosition;

    // Field of view, degrees: the narrow one up to kZoomDistance metres, widening towards the wide one beyond.
    static constexpr float kNarrowFieldOfView = 30.0f;
    static constexpr float kWideFieldOfView = 60.0f;
    static constexpr float kZoomDistance = 30.0f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // The field of view the camera zooms towards for a car d metres away.
    static float WantedFieldOfView(float d);

private:
    void CollectCameraPositions(const engine::Transform& holder);
    engine::Transform* NearestPoint() const;
};

}  // namespace Trelvik
