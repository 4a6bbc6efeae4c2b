#include "game/presentation/MapTrackOutline.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/MapCanvasController.h"
#include "game/race/RaceManager.h"

namespace Trelvik {

namespace {
constexpr float kDegrees = 57.29577951308232f;

// The part of a..b inside the circle of radius r about the origin, as fractions along it; false when none.
bool ClipToCircle(engine::Vector2 a, engine::Vector2 b, float r, float& t0, float& t1) {
    const engine::Vector2 d = b - a;
    const float qa = d.x * d.x + d.y * d.y;
    const float qb = 2.0f * (a.x * d.x + a.y * d.y);
    const float qc = a.x * a.x + a.y * a.y - r * r;
    if (qa < 1e-12f) return qc <= 0.0f && (t0 = 0.0f, t1 = 1.0f, true);
    const float disc = qb * qb - 4.0f * qa * qc;
    if (disc <= 0.0f) return false;
    const float root = std::sqrt(disc);
    t0 = std::max(0.0f, (-qb - root) / (2.0f * qa));
    t1 = std::min(1.0f, (-qb + root) / (2.0f * qa));
    return t1 > t0;
}
}  // namespace

void MapTrackOutline::RemapRefs(engine::RefRemap& remap) {
    remap(route);
    remap(bars_);
}

bool MapTrackOutline::TakeRoute() {
    if (!route)
        if (const RaceManager* race = RaceManager::instance.get()) route = race->pathContainer;
    const engine::Transform* holder = route.get();
    if (!holder || holder->childCount() < 2) return false;
    nodes_.clear();
    for (const engine::Transform* node : holder->children()) nodes_.push_back(node->position());
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) {
        engine::SceneObject& object = engine::CreateObject("Road", &transform());
        engine::RectTransform& rect = object.AddComponent<engine::RectTransform>();
        rect.pivot = engine::Vector2(0.5f, 0.5f);
        // The map only slides under the player, so a bar keeps the turn of its piece of road for good.
        const engine::Vector3 along = nodes_[(i + 1) % count] - nodes_[i];
        object.transform().SetLocalRotation(engine::Quat::Euler(0.0f, 0.0f, std::atan2(along.z, along.x) * kDegrees));
        engine::Image& image = object.AddComponent<engine::Image>();
        image.color = color;
        image.raycastTarget = false;
        object.SetActive(false);
        bars_.emplace_back(image);
    }
    return true;
}

void MapTrackOutline::LateUpdate() {
    // The radar's road is only there to be seen: where nothing is, the base hook takes it out of the pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::LateUpdate();
    const MapCanvasController* map = MapCanvasController::_instance.get();
    const engine::Transform* player = map ? map->playerTransform.get() : nullptr;
    if (!player || map->radarDistance * map->scale <= 0.0f) return;
    if (nodes_.empty() && !TakeRoute()) return;
    const float rim = map->innerMapRadius - inset;
    const float perUnit = rim / (map->radarDistance * map->scale);
    const engine::Vector3 at = player->position();
    // Bars stay where they were while the player and the map's scale stand still (the grid, a pause).
    if (drawn_ && at.x == drawnAt_.x && at.z == drawnAt_.y && rim == drawnRim_ && perUnit == drawnPerUnit_) return;
    drawn_ = true;
    drawnAt_ = engine::Vector2(at.x, at.z);
    drawnRim_ = rim;
    drawnPerUnit_ = perUnit;
    const auto onMap = [&](const engine::Vector3& p) { return engine::Vector2(p.x - at.x, p.z - at.z) * perUnit; };
    const size_t count = nodes_.size();
    for (size_t i = 0; i < count; ++i) Draw(static_cast<int>(i), onMap(nodes_[i]), onMap(nodes_[(i + 1) % count]), rim);
}

void MapTrackOutline::Draw(int index, engine::Vector2 a, engine::Vector2 b, float rim) {
    engine::Image* image = bars_[static_cast<size_t>(index)].get();
    if (!image) return;
    engine::SceneObject& object = image->gameObject();
    float t0 = 0.0f, t1 = 1.0f;
    if (!ClipToCircle(a, b, rim, t0, t1)) {
        if (object.activeSelf()) object.SetActive(false);
        return;
    }
    const engine::Vector2 from = a + (b - a) * t0, to = a + (b - a) * t1;
    const engine::Vector2 along = to - from;
    const float length = std::hypot(along.x, along.y);
    engine::RectTransform* rect = image->rectTransform();
    rect->anchoredPosition = (from + to) * 0.5f;
    // A little longer than the piece so neighbouring bars meet without a gap at the bends.
    rect->sizeDelta = engine::Vector2(length + lineWidth * 0.5f, lineWidth);
    if (!object.activeSelf()) object.SetActive(true);
}

}  // namespace Trelvik
