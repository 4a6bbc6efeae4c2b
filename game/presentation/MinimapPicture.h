#pragma once
// MinimapPicture: the race display's track map, the picture a minimap camera draws from high above the track
// (the road, the cars' pointers floating over them). The picture is on show exactly while one of its cameras
// draws, so the display never shows an empty or stale frame; the check costs nothing per frame beyond reading
// the cameras' switches.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace Trelvik {

class MinimapPicture : public engine::Behaviour {
    BR_COMPONENT(MinimapPicture)
public:
    // The cameras drawing into the picture: the race's overview and the missions' close-up (either may be unset).
    std::array<engine::Ref<engine::Camera>, 2> cameras;
    // What is shown or hidden: the framed picture (a child of this object, which keeps running).
    engine::Ref<engine::SceneObject> frame;

    void LateUpdate() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // True while one of the cameras draws.
    bool drawing() const;
};

}  // namespace Trelvik
