#include "game/presentation/CinematicCamera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Vec.h"
#include "engine/render/Camera.h"
#include "game/career/Levelmanager.h"
#include "game/career/TrackManager.h"
#include "game/menu/MenuManager.h"

namespace Trelvik {

namespace {

// The camera points of the level being raced.
engine::Transform* LevelCameraPoints(const Levelmanager& level) {
    const TrackManager* track = level.ChosenTrack();
    engine::SceneObject* points = track ? track->CinematicCamParent.get() : nullptr;
    return points ? &points->transform() : nullptr;
}

void CollectActiveBelow(const engine::Transform& holder, std::vector<engine::Ref<engine::Transform>>& out) {
    for (engine::Transform* child : holder.children()) {
        if (!child->gameObject().activeInHierarchy()) continue;
        out.emplace_back(child);
        CollectActiveBelow(*child, out);
    }
}

}  // namespace

void CinematicCamera::RemapRefs(engine::RefRemap& remap) {
    remap(target);
    remap(CameraPositionsParent);
    remap(cameraPositions);
    remap(closestPosition);
}

void CinematicCamera::Start() {
    if (!CameraPositionsParent) return;
    // The scene's holder stands in for the level's own points; each level layout brings its own.
    if (Levelmanager* level = Levelmanager::mee.get())
        if (engine::Transform* points = LevelCameraPoints(*level)) CameraPositionsParent = points;
    CollectCameraPositions(*CameraPositionsParent);
}

void CinematicCamera::CollectCameraPositions(const engine::Transform& holder) {
    CollectActiveBelow(holder, cameraPositions);
}

void CinematicCamera::Update() {
    if (target) return;
    if (engine::SceneObject* player = engine::FindWithTag("Player")) target = player->transform();
}

engine::Transform* CinematicCamera::NearestPoint() const {
    const engine::Vector3 car = target->position();
    engine::Transform* nearest = nullptr;
    float best = 0.0f;
    for (const engine::Ref<engine::Transform>& ref : cameraPositions) {
        engine::Transform* point = ref.get();
        if (!point) continue;
        const float d = engine::Vec::SqrMagnitude(point->position() - car);
        if (!nearest || d < best) {  // on a tie the earlier point stays
            nearest = point;
            best = d;
        }
    }
    return nearest;
}

void CinematicCamera::LateUpdate() {
    // Placed only to be looked through: where nothing is shown, the base hook takes it out of the pass.
    if (engine::Engine::ShowsNothing()) return engine::Component::LateUpdate();
    if (!target) return;
    engine::Transform* point = NearestPoint();
    if (!point) return;
    if (closestPosition.get() != point) {
        closestPosition = point;
        NowInindex = point->gameObject().name();
    }

    engine::Transform& camera = transform();
    const engine::Vector3 car = target->position();
    camera.SetPosition(point->position());
    camera.LookAt(car);

    if (engine::Camera* lens = GetComponent<engine::Camera>()) {
        const float wanted = WantedFieldOfView(engine::Vec::Distance(camera.position(), car));
        // Real time: the zoom goes on while a replay is paused.
        lens->fieldOfView = engine::Mathf::Lerp(lens->fieldOfView, wanted, engine::Time::unscaledDeltaTime());
    }
}

float CinematicCamera::WantedFieldOfView(float d) {
    // Standing on the car counts as near.
    const float nearness = d > kZoomDistance ? kZoomDistance / d : 1.0f;
    return kWideFieldOfView - (kWideFieldOfView - kNarrowFieldOfView) * nearness;
}

}  // namespace Trelvik
