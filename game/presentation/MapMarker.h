#pragma once
// MapMarker: puts its object on the canvas minimap: an image under the map's marker group, which the map shows,
// places and fades every frame. Without a map in the scene the marker's object goes away.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace Trelvik {

class MapMarker : public engine::Behaviour {
    BR_COMPONENT(MapMarker)
public:
    std::shared_ptr<engine::Sprite> markerSprite;
    float markerSize = 6.0f;
    bool isActive = true;
    engine::Ref<engine::Image> markerImage;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override { remap(markerImage); }

    void show();
    void hide();
    bool isVisible() const;
    engine::Vector3 getPosition() const;
    void setLocalPos(const engine::Vector2& position);
    void setOpacity(float opacity);
};

}  // namespace Trelvik
