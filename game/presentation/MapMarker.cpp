/*
 * Keeps one image on the minimap for the object it sits on. Start makes the image under the map's
 * marker group; after that Update hands the marker to the map, which can read getPosition and
 * drive the image through show, hide, setLocalPos and setOpacity. The image reference may be
 * empty, and then those calls do nothing.
 */
#include "game/presentation/MapMarker.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/MapCanvasController.h"

namespace Trelvik {

namespace {
MapCanvasController* TheMap() {
    if (MapCanvasController* map = MapCanvasController::_instance.get()) return map;
    return MapCanvasController::Instance();
}
}  // namespace

void MapMarker::Start() {
    if (!markerSprite) engine::Log::Error(" Please, specify the marker sprite.");
    MapCanvasController* map = TheMap();
    MarkerGroup* group = map ? map->markerGroup.get() : nullptr;
    // Leaving here keeps markerImage unset, which the other methods take as nothing to show.
    if (!group) {
        engine::Destroy(gameObject());
        return;
    }
    engine::SceneObject& object = engine::CreateObject("Marker", &group->transform());
    engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
    rect.sizeDelta = engine::Vector2(markerSize, markerSize);
    object.transform().SetLocalPosition(engine::Vector3(0.0f));
    object.transform().SetLocalScale(engine::Vector3(1.0f));
    engine::Image& image = object.AddComponent<engine::Image>();
    image.sprite = markerSprite;
    image.raycastTarget = false;
    markerImage = image;
    // Hidden at first, so the image is not seen at its starting spot before the map places it.
    hide();
}

void MapMarker::Update() {
    // A mark on the map is only there to be seen: where nothing is, the base hook takes it out of the pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::Update();
    MapCanvasController* map = MapCanvasController::_instance.get();
    if (!map) return;
    map->checkIn(*this);
    // This sets the world rotation, so the icon stays upright even when the group above it is
    // turned.
    if (engine::Image* image = markerImage.get()) image->transform().SetRotation(engine::Quat::Identity());
}

// A marker whose object is switched off (a mission checkpoint already taken) leaves the map.
void MapMarker::OnDisable() {
    hide();
}

void MapMarker::OnDestroy() {
    // The image hangs under the marker group, not under this object, so it would outlive the
    // marker unless destroyed here.
    if (engine::Image* image = markerImage.get()) engine::Destroy(image->gameObject());
}

void MapMarker::show() {
    if (engine::Image* image = markerImage.get(); image && !image->gameObject().activeSelf())
        image->gameObject().SetActive(true);
}

void MapMarker::hide() {
    if (engine::Image* image = markerImage.get(); image && image->gameObject().activeSelf())
        image->gameObject().SetActive(false);
}

bool MapMarker::isVisible() const {
    const engine::Image* image = markerImage.get();
    return image && image->gameObject().activeSelf();
}

engine::Vector3 MapMarker::getPosition() const {
    return transform().position();
}

void MapMarker::setLocalPos(const engine::Vector2& position) {
    if (engine::Image* image = markerImage.get()) image->rectTransform()->anchoredPosition = position;
}

void MapMarker::setOpacity(float opacity) {
    // Replaces the whole colour, so a tint set on the image is lost.
    if (engine::Image* image = markerImage.get()) image->color = engine::Color(1.0f, 1.0f, 1.0f, opacity);
}

}  // namespace Trelvik
