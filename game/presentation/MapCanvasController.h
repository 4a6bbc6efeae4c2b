#pragma once
// MapCanvasController: the radar-style minimap on the race display. The player sits in the middle (the map
// arrow); everything carrying a MapMarker is drawn at its direction and scaled distance from the player, inside
// the radar distance, or on the rim (fading) up to the maximum radar distance.
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/InnerMap.h"
#include "game/presentation/MapArrow.h"
#include "game/presentation/MarkerGroup.h"

namespace Trelvik {

class MapMarker;

class MapCanvasController : public engine::Behaviour {
    BR_COMPONENT(MapCanvasController)
public:
    MapCanvasController();

    engine::Ref<engine::Transform> playerTransform;
    float radarDistance = 10.0f;
    bool hideOutOfRadius = true;
    bool useOpacity = true;
    float maxRadarDistance = 10.0f;
    bool rotateMap = false;
    float scale = 1.0f;
    float minimalOpacity = 0.3f;
    engine::Ref<engine::RectTransform> mapRect;
    engine::Ref<InnerMap> innerMap;
    engine::Ref<MapArrow> mapArrow;
    engine::Ref<MarkerGroup> markerGroup;
    float innerMapRadius = 0.0f;

    static inline engine::Ref<MapCanvasController> _instance;
    // The scene's one minimap; none (with a logged error) when there is none or more than one.
    static MapCanvasController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Shows, places and fades a marker for where it is now.
    void checkIn(MapMarker& marker);
    // Horizontal distance from the player.
    float distanceToPlayer(const engine::Vector3& position) const;
    void SetPlayer();
    // Finds the inner map, the arrow and the marker group among the children (once).
    void FindParts();

    // Where a world position lands on the map at `distance` (in world units) from the player, for a mark of
    // this size: the direction from the player, scaled so the radar distance meets the inner map's rim.
    engine::Vector2 MapPosition(const engine::Vector3& position, float distance, float markSize) const;
};

}  // namespace Trelvik
