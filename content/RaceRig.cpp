#include "content/RaceRig.h"

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "content/MinimapBuilder.h"
#include "engine/core/Layers.h"
#include "engine/core/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/GrayscaleEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "game/control/InputManager.h"
#include "game/presentation/AiArrowDirection.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CinematicCamera.h"
#include "game/presentation/MinimapFollowTarget.h"
#include "game/presentation/PlayerArrowLookAt.h"
#include "game/presentation/PlayerCamera.h"
#include "game/presentation/RaceUI.h"
#include "game/presentation/RacerLabelScale.h"
#include "game/presentation/RacerLabelStack.h"
#include "game/presentation/StartingGridShot.h"
#include "game/presentation/WaypointArrow.h"
#include "game/race/RaceManager.h"

namespace content {

namespace {

using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// The minimap draws into a square texture the race display shows; its framing is set per track by the level.
constexpr int kMinimapTextureSize = 512;
constexpr float kMinimapSize = 1000.0f;
const Vector3 kMinimapPosition(241.0f, 115.0f, -372.0f);
const engine::Color kMinimapClear = engine::Color::FromHex(0x1A1F29);
// The missions' close-up stands this high over the player, above any track's hills.
constexpr float kMissionMapHeight = 1000.0f;

constexpr float kWideScreenAspect = 16.0f / 9.0f;

// Where the grid cameras stand, in the pole slot's own axes, and what they look at (a point above the slot).
struct GridShot {
    const char* name;
    Vector3 offset;
    float fieldOfView;
};
constexpr float kGridLookHeight = 1.0f;
const GridShot kGridShots[3] = {
    {"StartingGridCamera", Vector3(-4.0f, 2.5f, 12.0f), 50.0f},    // ahead of the pole, the field behind it
    {"StartingGridCamera2", Vector3(9.0f, 1.5f, -6.0f), 45.0f},    // low beside the grid
    {"StartingGridCamera3", Vector3(0.0f, 14.0f, -22.0f), 55.0f},  // high behind the field
};

// Every camera but the minimap's leaves out the racers' pointers, which float high over the cars for the map.
engine::Camera& AddCamera(engine::Scene& scene, const std::string& name, Transform& parent, bool enabled) {
    SceneObject& object = scene.CreateObject(name, &parent);
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.SetEnabled(enabled);
    // A phone held upright sees as much of the road from side to side as a 16:9 screen does.
    camera.keepWidthBelowAspect = kWideScreenAspect;
    camera.cullingMask &= ~engine::LayerMask::GetMask({"Minimap"});
    return camera;
}

// A camera looking straight down into the track map's picture, seeing everything.
engine::Camera& AddMapCamera(engine::Scene& scene, const std::string& name, Transform& parent, bool enabled,
                             std::shared_ptr<engine::RenderTexture> picture) {
    engine::Camera& camera = AddCamera(scene, name, parent, enabled);
    camera.cullingMask = engine::LayerMask::kAll;
    camera.orthographic = true;
    camera.depth = 1.0f;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    camera.backgroundColor = kMinimapClear;
    camera.targetTexture = std::move(picture);
    return camera;
}

// In a mission the track map follows the player closely, turning with the car as the radar does; the race's
// overview camera is switched off by the race display.
void BuildMissionMapCamera(engine::Scene& scene, Transform& rig, std::shared_ptr<engine::RenderTexture> picture) {
    engine::Camera& camera = AddMapCamera(scene, "MissionMinimapCamera", rig, true, std::move(picture));
    camera.orthographicSize = MinimapBuilder::kMissionMapHalfSize;
    camera.farClipPlane = kMissionMapHeight + 500.0f;
    camera.transform().SetPositionAndRotation(Vector3(0, kMissionMapHeight, 0), engine::Quat::Euler(90.0f, 0.0f, 0.0f));
    Trelvik::MinimapFollowTarget& follow = camera.gameObject().AddComponent<Trelvik::MinimapFollowTarget>();
    follow.height = kMissionMapHeight;
    follow.followPosition = true;
    follow.followRotation = true;
    MinimapBuilder::ShowOnTrackMap(scene, camera, 1);
    if (Trelvik::RaceUI* display = scene.FindObjectOfType<Trelvik::RaceUI>(true))
        display->collectFlagMiniCamera = camera.gameObject();
}

// The pole slot of the race manager's grid, when the race has been put in the scene already.
const Transform* PoleSlot(const engine::Scene& scene) {
    const Trelvik::RaceManager* race = scene.FindObjectOfType<Trelvik::RaceManager>(true);
    const Transform* grid = race ? race->spawnpointContainer.get() : nullptr;
    return grid && grid->childCount() > 0 ? grid->GetChild(0) : grid;
}

void FrameGrid(engine::Camera& camera, const GridShot& shot, const Transform* pole) {
    const Vector3 at = pole ? pole->position() : engine::Vec::Zero();
    const engine::Quaternion facing = pole ? pole->rotation() : engine::Quat::Identity();
    Transform& t = camera.transform();
    t.SetPosition(at + facing * shot.offset);
    t.LookAt(at + engine::Vec::Up() * kGridLookHeight);
    camera.fieldOfView = shot.fieldOfView;
}

// The active track's camera points when the track is already built; otherwise an empty holder, which the level's
// own points replace when the race starts.
Transform& CameraPoints(engine::Scene& scene, Transform& rig) {
    if (SceneObject* points = scene.Find("CinematicCameraPoints")) return points->transform();
    return scene.CreateObject("CameraPoints", &rig).transform();
}

// The missions' direction arrows ride in front of the chase camera, above the car: the player's big yellow one in
// the middle, the opponents' small red one to its right, each turned towards its target every frame.
struct ArrowShot {
    const char* name;
    Vector3 offset;  // in the camera's axes
    float scale;
    engine::Color color;
};
const ArrowShot kPlayerArrow{"PlayerArrow", Vector3(0.0f, 2.2f, 9.0f), 1.0f, engine::Color(1.0f, 0.82f, 0.1f)};
const ArrowShot kOpponentsArrow{"OpponentsArrow", Vector3(3.4f, 2.5f, 9.0f), 0.6f, engine::Color(0.9f, 0.15f, 0.1f)};

// A flat, wide arrow along +z, 2.2 m long, with a fin on its back and its nose raised: the chase camera looks at
// it from below, so its outline reads whichever way it turns.
std::shared_ptr<engine::Mesh> ArrowMesh(const engine::Color& color) {
    engine::MeshBuilder b;
    b.SetColor(color);
    b.SetTransform(glm::rotate(engine::Matrix4(1.0f), glm::radians(-25.0f), Vector3(1, 0, 0)));
    b.AddBox({0, 0, -0.45f}, {0.45f, 0.1f, 1.3f});
    // A fin along the shaft, so the arrow also reads seen edge-on.
    b.AddBox({0, 0.22f, -0.55f}, {0.08f, 0.45f, 1.0f});
    // The head: a wedge of triangles, top and bottom, with its rim.
    const float y = 0.05f, back = 0.2f, tip = 1.1f, half = 0.75f;
    const Vector3 t0(0, y, tip), l0(-half, y, back), r0(half, y, back);
    const Vector3 t1(0, -y, tip), l1(-half, -y, back), r1(half, -y, back);
    b.AddTriangle(t0, r0, l0);
    b.AddTriangle(t1, l1, r1);
    b.AddQuad(l0, r0, r1, l1);
    b.AddQuad(t0, l0, l1, t1);
    b.AddQuad(r0, t0, t1, r1);
    return b.Build("MissionArrow");
}

SceneObject& ArrowObject(engine::Scene& scene, Transform& holder, const ArrowShot& shot) {
    SceneObject& object = scene.CreateObject(shot.name, &holder);
    object.transform().SetLocalPosition(shot.offset);
    object.transform().SetLocalScale(Vector3(shot.scale));
    object.AddComponent<engine::MeshFilter>(ArrowMesh(shot.color));
    auto material = engine::Material::Create("Standard");
    material->name = shot.name;
    material->emission = shot.color * 0.35f;
    object.AddComponent<engine::MeshRenderer>(material);
    return object;
}

template <class Arrow>
Arrow& AddArrow(engine::Scene& scene, Transform& holder, const ArrowShot& shot) {
    return ArrowObject(scene, holder, shot).AddComponent<Arrow>();
}

// The race's arrow to the next waypoint, where the missions' arrow rides; the player's car turns it.
const ArrowShot kWaypointArrow{Trelvik::WaypointArrow::kArrowName, Vector3(0.0f, 1.05f, 5.5f), 0.5f,
                               engine::Color(0.25f, 0.9f, 0.45f)};

void BuildWaypointArrow(engine::Scene& scene, Transform& camera) {
    SceneObject& object = ArrowObject(scene, camera, kWaypointArrow);
    if (Trelvik::RaceUI* display = scene.FindObjectOfType<Trelvik::RaceUI>(true)) display->raceArrow = object;
}

// Under the chase camera, switched on by the race display in the collecting missions only.
void BuildMissionArrows(engine::Scene& scene, Transform& camera) {
    SceneObject& holder = scene.CreateObject("CheckPointArrow", &camera);
    AddArrow<Trelvik::PlayerArrowLookAt>(scene, holder.transform(), kPlayerArrow);
    AddArrow<Trelvik::AiArrowDirection>(scene, holder.transform(), kOpponentsArrow);
    holder.SetActive(false);
    if (Trelvik::RaceUI* display = scene.FindObjectOfType<Trelvik::RaceUI>(true)) display->checkPointArrow = holder;
}

}  // namespace

void BuildRaceRig(engine::Scene& scene) {
    const bool wasBuilding = scene.building();
    if (!wasBuilding) scene.BeginBuild();

    scene.CreateObject(kInputManagerName).AddComponent<Trelvik::InputManager>();

    SceneObject& rig = scene.CreateObject("Cameras");
    Transform& cameras = rig.transform();

    const Transform* pole = PoleSlot(scene);
    engine::Camera* grid[3] = {};
    for (int i = 0; i < 3; ++i) {
        grid[i] = &AddCamera(scene, kGridShots[i].name, cameras, i == 0);
        FrameGrid(*grid[i], kGridShots[i], pole);
    }
    // The grid and countdown are seen from behind the player's own car, once it stands on the grid.
    grid[0]->gameObject().AddComponent<Trelvik::StartingGridShot>();

    engine::Camera& player = AddCamera(scene, kPlayerCameraName, cameras, false);
    player.gameObject().SetTag("MainCamera");
    player.fieldOfView = Trelvik::PlayerCamera::kChaseFieldOfView;
    player.gameObject().AddComponent<Trelvik::PlayerCamera>();
    player.gameObject().AddComponent<Trelvik::RacerLabelStack>().view = player;
    player.gameObject().AddComponent<Trelvik::RacerLabelScale>().view = player;
    // The knocked-out look: switched on by the race when the player is out, off again after the hint.
    player.gameObject().AddComponent<engine::GrayscaleEffect>().SetEnabled(false);
    BuildMissionArrows(scene, player.transform());
    BuildWaypointArrow(scene, player.transform());

    engine::Camera& cinematic = AddCamera(scene, kCinematicCameraName, cameras, false);
    cinematic.fieldOfView = Trelvik::CinematicCamera::kNarrowFieldOfView;
    cinematic.gameObject().AddComponent<Trelvik::CinematicCamera>().CameraPositionsParent =
        CameraPoints(scene, cameras);

    auto picture = engine::RenderTexture::Create(kMinimapTextureSize, kMinimapTextureSize);
    engine::Camera& minimap = AddMapCamera(scene, kMinimapCameraName, cameras, false, picture);
    minimap.orthographicSize = kMinimapSize;
    minimap.farClipPlane = 2000.0f;
    // The whole track seen from above never moves: drawn once, only the cars and their pointers every frame.
    minimap.keepStillPicture = true;
    minimap.transform().SetPositionAndRotation(kMinimapPosition, engine::Quat::Euler(90.0f, 0.0f, 0.0f));
    MinimapBuilder::ShowOnTrackMap(scene, minimap, 0);
    if (Trelvik::RaceUI* display = scene.FindObjectOfType<Trelvik::RaceUI>(true))
        display->raceMiniCamera = minimap.gameObject();
    if (MinimapBuilder::MissionMap()) BuildMissionMapCamera(scene, cameras, picture);

    Trelvik::CameraManager& manager = scene.CreateObject(kCameraManagerName).AddComponent<Trelvik::CameraManager>();
    manager.startingGridCamera = grid[0];
    manager.StartingGridCamera2 = grid[1];
    manager.StartingGridCamera3 = grid[2];
    manager.playerCamera = player;
    manager.cinematicCamera = cinematic;
    manager.minimapCamera = minimap;

    if (!wasBuilding) scene.EndBuild();
}

}  // namespace content
