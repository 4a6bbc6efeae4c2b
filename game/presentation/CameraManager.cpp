/*
 * Decides which race camera renders and moves a single audio listener along with it. Awake
 * replaces the scene's listeners with its own and completes cameraList, which ActivateCamera then
 * walks to enable one camera and disable the rest. The starting grid hand-overs switch their
 * cameras directly instead, and Update ties the minimap camera to the race state.
 */
#include "game/presentation/CameraManager.h"

#include <algorithm>

#include "engine/core/Quat.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/presentation/PlayerCamera.h"
#include "game/race/RaceManager.h"

namespace Trelvik {

void CameraManager::Awake() {
    instance = this;

    // One listener for the whole race: ours, riding on whichever camera is active.
    // The others go quiet first, so two never listen at once.
    engine::Scene& scene = *gameObject().scene();
    for (engine::AudioListener* other : scene.FindObjectsOfType<engine::AudioListener>(true)) {
        other->SetEnabled(false);
        scene.Destroy(*other);
    }
    // Created after the loop, or the search would find it and destroy it as well.
    audioListener = scene.CreateObject("AudioListener").AddComponent<engine::AudioListener>();

    AddToList(startingGridCamera);
    AddToList(playerCamera);
    AddToList(cinematicCamera);
}

void CameraManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void CameraManager::RemapRefs(engine::RefRemap& remap) {
    remap(cameraList);
    remap(audioListener);
    remap(startingGridCamera);
    remap(playerCamera);
    remap(cinematicCamera);
    remap(minimapCamera);
    remap(StartingGridCamera2);
    remap(StartingGridCamera3);
}

void CameraManager::AddToList(const engine::Ref<engine::Camera>& camera) {
    if (!camera) return;
    // The list may be filled before Awake runs, so a camera already in it is not added twice.
    if (std::find(cameraList.begin(), cameraList.end(), camera) != cameraList.end()) return;
    cameraList.push_back(camera);
}

void CameraManager::Update() {
    engine::Camera* minimap = minimapCamera.get();
    const RaceManager* race = RaceManager::instance.get();
    // Without a race manager the minimap camera keeps its current state.
    if (!minimap || !race) return;
    minimap->SetEnabled(race->_raceState == RaceManager::RaceState::Racing);
}

// The comparison is by pointer: when chosen is null or not listed, every listed camera is switched
// off and the listener stays where it was.
void CameraManager::ActivateCamera(const engine::Camera* chosen) {
    for (const engine::Ref<engine::Camera>& ref : cameraList) {
        engine::Camera* camera = ref.get();
        if (!camera) continue;  // a camera taken out of the scene
        if (camera != chosen) {
            camera->SetEnabled(false);
            continue;
        }
        camera->SetEnabled(true);
        if (engine::AudioListener* listener = audioListener.get()) {
            engine::Transform& ears = listener->transform();
            ears.SetParent(&camera->transform(), false);
            // The local pose is set after parenting, so zero and identity mean exactly the new
            // camera's own position and direction.
            ears.SetLocalPosition(engine::Vec::Zero());
            ears.SetLocalRotation(engine::Quat::Identity());
        }
    }
}

void CameraManager::ActivateStartingGridCamera() {
    ActivateCamera(startingGridCamera.get());
}

void CameraManager::ActivatePlayerCamera() {
    ActivateCamera(playerCamera.get());
}

void CameraManager::ActivateCinematicCamera() {
    ActivateCamera(cinematicCamera.get());
}

void CameraManager::ActivateSecondStartingGridCamera() {
    if (engine::Camera* first = startingGridCamera.get()) first->SetEnabled(false);
    if (engine::Camera* second = StartingGridCamera2.get()) second->SetEnabled(true);
}

void CameraManager::ActivateThirdStartingGridCamera() {
    if (engine::Camera* second = StartingGridCamera2.get()) second->SetEnabled(false);
    if (engine::Camera* third = StartingGridCamera3.get()) third->SetEnabled(true);
}

void CameraManager::SwicthBetweenReplayCameras() {
    // The call that leaves the cinematic camera only switches over; the next one, with the player
    // camera enabled, steps through its views.
    if (const engine::Camera* cinematic = cinematicCamera.get(); cinematic && cinematic->enabled()) {
        ActivatePlayerCamera();
        return;
    }
    engine::Camera* player = playerCamera.get();
    if (!player || !player->enabled()) return;
    if (PlayerCamera* views = player->GetComponent<PlayerCamera>()) views->SwitchCameras();
}

}  // namespace Trelvik
