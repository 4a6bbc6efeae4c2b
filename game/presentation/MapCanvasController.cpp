/*
 * Places markers on a round minimap centred on the player. Start schedules SetPlayer, which finds
 * the player by tag; until a player is known, Update turns nothing and checkIn leaves markers as
 * they are. checkIn measures a marker's ground distance, then hides it, draws it inside the face
 * or pins it to the rim. Instance can set the map up before its Awake has run, so both go through
 * FindParts.
 */
#include "game/presentation/MapCanvasController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/MapMarker.h"

namespace Trelvik {

namespace {
constexpr float kPlayerDelay = 0.1f;
// Below this length a direction counts as zero, which avoids dividing by nothing when marker and
// player coincide.
constexpr float kShortestDirection = 0.00001f;
}  // namespace

MapCanvasController::MapCanvasController() {
    // Invoke in Start refers to the method by this name, so the two strings must match.
    RegisterInvokable("SetPlayer", &MapCanvasController::SetPlayer);
}

MapCanvasController* MapCanvasController::Instance() {
    if (MapCanvasController* map = _instance.get()) return map;
    // A map waiting, switched off, for the race to show it counts: its markers are made before it is shown.
    const std::vector<MapCanvasController*> maps = engine::FindObjectsOfType<MapCanvasController>(true);
    if (maps.empty()) {
        engine::Log::Error("There is no minimap in the scene.");
        return nullptr;
    }
    if (maps.size() > 1) {
        engine::Log::Error("There is more than one minimap in the scene.");
        return nullptr;
    }
    MapCanvasController* map = maps.front();
    // A switched-off map may not have had its Awake yet, so its parts are found before it is
    // handed out.
    map->FindParts();
    _instance = map;
    return map;
}

void MapCanvasController::Awake() {
    if (!_instance) _instance = this;
    FindParts();
}

void MapCanvasController::FindParts() {
    // mapRect doubles as the done flag, since Instance and Awake may both call this.
    if (mapRect) return;
    mapRect = GetComponent<engine::RectTransform>();
    innerMap = GetComponentInChildren<InnerMap>(true);
    mapArrow = GetComponentInChildren<MapArrow>(true);
    markerGroup = GetComponentInChildren<MarkerGroup>(true);
    if (!innerMap) engine::Log::Error("The minimap has no inner map.");
    if (!mapArrow) engine::Log::Error("The minimap has no map arrow.");
    if (!markerGroup) engine::Log::Error("The minimap has no marker group.");
    if (const InnerMap* face = innerMap.get()) innerMapRadius = face->radius();
}

void MapCanvasController::Start() {
    Invoke("SetPlayer", kPlayerDelay);
}

void MapCanvasController::OnDestroy() {
    if (_instance.get() == this) _instance.reset();
}

void MapCanvasController::RemapRefs(engine::RefRemap& remap) {
    remap(playerTransform);
    remap(mapRect);
    remap(innerMap);
    remap(mapArrow);
    remap(markerGroup);
}

void MapCanvasController::SetPlayer() {
    if (engine::SceneObject* player = engine::FindWithTag("Player")) playerTransform = player->transform();
}

void MapCanvasController::Update() {
    // The map only turns to be seen: where nothing is, the base hook takes it out of the frame's pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::Update();
    const engine::Transform* player = playerTransform.get();
    if (!player) return;
    const float yaw = engine::Quat::Yaw(player->rotation());
    if (rotateMap) {
        if (engine::RectTransform* map = mapRect.get())
            map->transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, yaw));
        // Set on the transform itself rather than as a local rotation, so the arrow stays upright
        // while the map turns.
        if (MapArrow* arrow = mapArrow.get()) arrow->transform().SetRotation(engine::Quat::Identity());
    } else if (MapArrow* arrow = mapArrow.get()) {
        // A yaw of 90 gives -90 here, a quarter turn clockwise on the screen.
        arrow->SetRotation(-yaw);
    }
}

float MapCanvasController::distanceToPlayer(const engine::Vector3& position) const {
    const engine::Transform* player = playerTransform.get();
    if (!player) return 0.0f;
    const engine::Vector3 at = player->position();
    // Height is left out: only x and z count.
    return std::hypot(position.x - at.x, position.z - at.z);
}

engine::Vector2 MapCanvasController::MapPosition(const engine::Vector3& position, float distance,
                                                 float markSize) const {
    const engine::Transform* player = playerTransform.get();
    const float radar = radarDistance * scale;
    if (!player || radar <= 0.0f) return engine::Vector2(0.0f);
    const engine::Vector3 at = player->position();
    engine::Vector2 direction(position.x - at.x, position.z - at.z);
    const float length = std::hypot(direction.x, direction.y);
    direction = length < kShortestDirection ? engine::Vector2(0.0f) : direction / length;
    // Half the mark is taken off so that it stays within the face. With radius 100, mark 20 and
    // radar 10, a distance of 5 lands at 90 * 5 / 10 = 45 from the centre, and a distance of 10 at
    // 90.
    return direction * (innerMapRadius - markSize * 0.5f) * distance / radar;
}

void MapCanvasController::checkIn(MapMarker& marker) {
    if (!playerTransform) return;
    if (!marker.isActive) {
        marker.hide();
        return;
    }
    const engine::Vector3 position = marker.getPosition();
    const float d = distanceToPlayer(position);
    const float radar = radarDistance * scale;
    const float maximum = maxRadarDistance * scale;
    if (d <= radar) {
        marker.show();
        marker.setOpacity(1.0f);
        marker.setLocalPos(MapPosition(position, d, marker.markerSize));
        return;
    }
    if (hideOutOfRadius) {
        marker.hide();
        return;
    }
    // A rim with no fading room is a set-up mistake; say so rather than divide by it.
    if (useOpacity && maximum - radar <= 0.0f) {
        engine::Log::Error("Max radar distance should be bigger than radar distance");
        return;
    }
    if (d > maximum) {
        marker.hide();
        return;
    }
    // With radar 10 and maximum 20, a distance of 15 gives 0.5; 19 would give 0.1 and is raised to
    // a minimalOpacity of 0.3.
    const float opacity = useOpacity ? std::max(1.0f - (d - radar) / (maximum - radar), minimalOpacity) : 1.0f;
    marker.show();
    marker.setOpacity(opacity);
    // Passing radar instead of d pins the mark to the rim, so only its direction follows the
    // object.
    marker.setLocalPos(MapPosition(position, radar, marker.markerSize));
}

}  // namespace Trelvik
