/*
 * Turns a finished track plan into scene objects: surfaces with colliders, the driving route, the
 * start grid, trigger gates, pickups, camera points, mission objects and scenery. One Assembler
 * does this under a single root that stays switched off until everything hangs below it. Each
 * build step creates its holder object, fills it from the matching part of the plan and records it
 * in the TrackLayout, through which the caller reaches the parts. The steps share two drawing
 * materials and two physics materials made up front. Starting from a TrackDesign only adds a
 * planning pass before the same path.
 */
#include "content/TrackBuilder.h"

#include <algorithm>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>

#include "content/BarrierMesh.h"
#include "content/GroundMesh.h"
#include "content/RoadMesh.h"
#include "content/SceneryMesh.h"
#include "content/TrackGround.h"
#include "content/TrackPalette.h"
#include "content/TrackPlanner.h"
#include "content/TrackSampleGrid.h"
#include "content/VehicleTemplateBuilder.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/career/CheckPointCollectingContainer.h"
#include "game/career/FlagCollectingContainer.h"
#include "game/career/TriggerObject.h"
#include "game/race/Checkpoint.h"
#include "game/race/CheckpointContainer.h"
#include "game/race/PathCreator.h"
#include "game/race/SpawnpointContainer.h"
#include "game/race/WaypointCircuit.h"
#include "game/vehicle/Brakezone.h"
#include "game/vehicle/Skidmark.h"
#include "game/vehicle/SurfaceManager.h"

namespace content {

using engine::Mesh;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Pads to two digits, so 1 becomes "Checkpoint01" and names sort in number order up to 99. The
// buffer holds 31 characters; a longer name would be cut.
std::string Numbered(const char* prefix, int number) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%s%02d", prefix, number);
    return buffer;
}

// Holds the plan and the scene by reference, so both must outlive it. It is used as a temporary
// for a single Build call.
class Assembler {
public:
    Assembler(const TrackPlan& plan, engine::Scene& scene) : plan_(plan), scene_(scene) {
        painted_ = engine::Material::Create("Standard");
        painted_->name = "TrackPaint";
        // Differs from the painted material only in flat shading, which gives the ground and
        // scenery their hard-edged facets.
        faceted_ = engine::Material::Create("Standard");
        faceted_->name = "TrackFacets";
        faceted_->flatShading = true;
        groundLayer_ = engine::LayerMask::NameToLayer("Ground");
        // Friction as a collider without a material has: the tyres' grip is the wheel colliders' own.
        asphalt_ = engine::PhysicMaterial::Make("Asphalt");
        grass_ = engine::PhysicMaterial::Make("Grass");
    }

    TrackLayout Build(Transform* parent, bool active) {
        TrackLayout layout;
        SceneObject& root = scene_.CreateObject(plan_.design.name, parent);
        // Nothing wakes until the layout is complete (the route reads its nodes when it wakes).
        root.SetActive(false);
        layout.root = root;

        BuildSurfaces(root, layout);
        BuildWheelEffects(root, layout);
        BuildRoute(root, layout);
        BuildGrid(root, layout);
        BuildGates(root, layout);
        BuildPickupsAndZones(root, layout);
        BuildCameras(root, layout);
        BuildMissions(root, layout);
        BuildScenery(root, layout);

        // Rounded up, so turning the size into a whole number never makes the map's view smaller
        // than planned: 180.2 becomes 181.
        layout.MiniMapCameraSize = static_cast<int>(std::ceil(plan_.miniMapCameraSize));
        layout.MiniCamPos = plan_.miniCamPos;
        layout.skyBox = plan_.sky;
        layout.initialCheckpointTime = plan_.initialCheckpointTime;
        layout.roadHalfWidth = RoadHalfWidth();
        // With active false the whole track stays asleep, and the caller switches the root on when
        // it is wanted.
        if (active) root.SetActive(true);
        return layout;
    }

private:
    // The widest half of the road: a car farther than this (and a margin) from the route line is off it anywhere.
    float RoadHalfWidth() const {
        // Sample widths are full widths: with 10 and 14 on the line the result is 7. A line
        // without samples gives 0.
        float widest = 0.0f;
        for (const TrackSample& s : plan_.centreLine.samples()) widest = std::max(widest, s.width);
        return widest * 0.5f;
    }

    SceneObject& Child(const std::string& name, SceneObject& parent) {
        return scene_.CreateObject(name, &parent.transform());
    }

    void Show(SceneObject& object, std::shared_ptr<Mesh> mesh, const std::shared_ptr<engine::Material>& material) {
        // A builder with nothing to draw may hand over no mesh; the object then stays in the scene
        // as an empty node.
        if (!mesh) return;
        // Never changed once built (colliders take copies first): the graphics card's copy is the only one kept.
        mesh->MarkGpuOnly();
        object.AddComponent<engine::MeshFilter>(std::move(mesh));
        object.AddComponent<engine::MeshRenderer>(material);
    }

    // A static triangle collider from a drawn mesh; the physics wants the other winding.
    void Solid(SceneObject& object, const Mesh& mesh,
               std::shared_ptr<const engine::PhysicMaterial> material = nullptr) {
        // Copied, because the mesh is const here and may still be needed for drawing.
        std::vector<Vector3> vertices = mesh.vertices();
        std::vector<int> indices;
        const auto& tris = mesh.triangles();
        indices.reserve(tris.size());
        // Swapping the last two corners turns each triangle over: 0, 1, 2 becomes 0, 2, 1. The
        // loop bound drops an incomplete triple at the end instead of reading past it.
        for (size_t k = 0; k + 2 < tris.size(); k += 3) {
            indices.push_back(static_cast<int>(tris[k]));
            indices.push_back(static_cast<int>(tris[k + 2]));
            indices.push_back(static_cast<int>(tris[k + 1]));
        }
        auto& collider = object.AddComponent<engine::MeshCollider>();
        collider.SetTriangles(std::move(vertices), std::move(indices));
        collider.SetMaterial(std::move(material));
        // Whatever becomes solid here joins the Ground layer, the barriers as well as the road and
        // the ground.
        object.SetLayer(groundLayer_);
    }

    SceneObject& Place(const std::string& name, SceneObject& parent, const TrackPlacement& p) {
        SceneObject& o = Child(name, parent);
        o.transform().SetPositionAndRotation(p.position, p.rotation);
        return o;
    }

    // A placed box that reports contact instead of blocking the car. The object is returned so
    // that callers can chain a tag or a game component onto it.
    SceneObject& Trigger(const std::string& name, SceneObject& parent, const TrackPlacement& p) {
        SceneObject& o = Place(name, parent, p);
        auto& box = o.AddComponent<engine::BoxCollider>();
        box.SetSize(p.size);
        box.SetIsTrigger(true);
        return o;
    }

    void BuildSurfaces(SceneObject& root, TrackLayout& layout) {
        SceneObject& road = Child("Road", root);
        Show(road, RoadMesh::BuildSurface(plan_), painted_);
        // The collider comes from a separate collision mesh, so a change to the drawn surface does
        // not by itself change what the wheels roll on.
        Solid(road, *RoadMesh::BuildCollision(plan_), asphalt_);
        layout.road = road;

        TrackSampleGrid grid(plan_.centreLine);
        TrackGround groundHeights(plan_.centreLine, grid);
        SceneObject& ground = Child("Ground", root);
        auto groundMesh = GroundMesh::Build(groundHeights);
        // The collider must come before Show: it copies the vertices while the mesh still keeps
        // them, and Show then marks the same mesh as GPU-only.
        Solid(ground, *groundMesh, grass_);
        Show(ground, groundMesh, faceted_);
        layout.ground = ground;

        SceneObject& barriers = Child("Barriers", root);
        Show(barriers, BarrierMesh::Build(plan_), painted_);
        // The barriers collide as plain boxes gathered into one mesh, apart from the drawn barrier
        // mesh. That gives the whole track one barrier collider instead of one for each segment.
        engine::MeshBuilder boxes;
        for (const auto* side : {&plan_.barriersLeft, &plan_.barriersRight})
            for (const TrackPlacement& p : *side) {
                // The rotation applies first, about the box's own middle, and the translation then
                // moves it into place. The other order would swing each box around the world
                // origin.
                boxes.SetTransform(glm::translate(engine::Matrix4(1.0f), p.position) * glm::mat4_cast(p.rotation));
                boxes.AddBox(Vector3(0.0f), p.size);
            }
        // No material is passed, so the barriers keep the collider's default friction. This mesh
        // is never drawn.
        Solid(barriers, *boxes.Build("BarrierCollider"));
        layout.barriers = barriers;
    }

    // Tyres that slip on the road or the grass leave marks and smoke; the grass beside the road is the surface a
    // drift does not score on.
    void BuildWheelEffects(SceneObject& root, TrackLayout& layout) {
        SceneObject& marks = Child("Skidmarks", root);
        marks.AddComponent<Trelvik::Skidmark>().skidmarksMaterial = VehicleTemplateBuilder::SkidmarkMaterial();
        layout.skidmarks = marks;

        SceneObject& surfaces = Child("SurfaceManager", root);
        auto& manager = surfaces.AddComponent<Trelvik::SurfaceManager>();
        // Only asphalt gets a smoke entry here; grass appears in the material list below alone.
        manager.terrainSurfaceTypes.push_back(
            {"Asphalt", Trelvik::SurfaceType::OnRoad, VehicleTemplateBuilder::BuildTyreSmoke()});
        // These entries hold the very instances that BuildSurfaces gave to the road and ground
        // colliders. Materials made anew here would not be the ones a wheel touches.
        manager.physicMaterialSurface.push_back({"Asphalt", Trelvik::SurfaceType::OnRoad, asphalt_, nullptr});
        manager.physicMaterialSurface.push_back({"Grass", Trelvik::SurfaceType::OffRoad, grass_, nullptr});
        layout.surfaceManager = surfaces;
    }

    void BuildRoute(SceneObject& root, TrackLayout& layout) {
        SceneObject& route = Child("Route", root);
        char name[16];
        for (size_t k = 0; k < plan_.routeNodes.size(); ++k) {
            // Named as the route tool names nodes, so sorting by name keeps the driving order.
            Trelvik::PathCreator::FormatNodeName(static_cast<int>(k + 1), name);
            Place(name, route, plan_.routeNodes[k]);
        }
        // Must follow the loop: the circuit gathers its waypoints from the children that route has
        // at this moment.
        route.AddComponent<Trelvik::WaypointCircuit>().AddWaypointsFromChildren();
        layout.mPathContainer = route;
    }

    void BuildGrid(SceneObject& root, TrackLayout& layout) {
        SceneObject& grid = Child("Spawnpoints", root);
        auto& container = grid.AddComponent<Trelvik::SpawnpointContainer>();
        // The list keeps the order of the plan's grid slots, so slot 0 is Spawnpoint01 and the
        // first entry.
        for (size_t k = 0; k < plan_.gridSlots.size(); ++k)
            container.spawnpoints.emplace_back(
                Place(Numbered("Spawnpoint", static_cast<int>(k + 1)), grid, plan_.gridSlots[k]).transform());
        layout.SpawnPointObj = grid;
        // Hangs under the root, not under the grid, and is left out of the container, so it does
        // not count as a race grid slot.
        layout.timeTrialStartPoint = Place("TimeTrialStart", root, plan_.timeTrialStart);
    }

    void BuildGates(SceneObject& root, TrackLayout& layout) {
        SceneObject& finish = Trigger("FinishLine", root, plan_.finishLine);
        finish.SetTag("FinishLine");
        layout.finishLine = finish;
        Show(Child("StartGantry", root), SceneryMesh::BuildStartGantry(plan_), painted_);

        // Time checkpoints and speed traps sit in separate groups below one container, so either
        // group can be switched off without the other.
        SceneObject& holder = Child("Checkpoints", root);
        holder.AddComponent<Trelvik::CheckpointContainer>();
        layout.MainChecpointkParent = holder;

        SceneObject& timed = Child("CheckPointObj", holder);
        for (size_t k = 0; k < plan_.lapCheckpoints.size(); ++k) {
            const TrackPlacement& p = plan_.lapCheckpoints[k];
            auto& cp =
                Trigger(Numbered("Checkpoint", static_cast<int>(k + 1)), timed, p).AddComponent<Trelvik::Checkpoint>();
            cp.checkpointType = Trelvik::Checkpoint::CheckpointType::TimeCheckpoint;
            // The bonus time comes from the plan for each checkpoint; speed traps below are given
            // none.
            cp.timeToAdd = p.timeToAdd;
        }
        // One mesh holds the posts of all checkpoints. As a child of the timed group it appears
        // and disappears together with the triggers.
        Show(Child("Markers", timed), SceneryMesh::BuildCheckpointMarkers(plan_), painted_);
        layout.CheckPointObj = timed;

        SceneObject& traps = Child("SpeedTrapObj", holder);
        for (size_t k = 0; k < plan_.speedTraps.size(); ++k)
            Trigger(Numbered("SpeedTrap", static_cast<int>(k + 1)), traps, plan_.speedTraps[k])
                .AddComponent<Trelvik::Checkpoint>()
                .checkpointType = Trelvik::Checkpoint::CheckpointType::Speedtrap;
        Show(Child("Gantries", traps), SceneryMesh::BuildSpeedTrapGantries(plan_), painted_);
        layout.SpeedTrapObj = traps;
    }

    void BuildPickupsAndZones(SceneObject& root, TrackLayout& layout) {
        SceneObject& zones = Child("BrakeZones", root);
        for (size_t k = 0; k < plan_.brakeZones.size(); ++k) {
            const TrackPlacement& p = plan_.brakeZones[k];
            // Each zone carries its own target speed, taken from the same placement that sets its
            // box.
            Trigger(Numbered("BrakeZone", static_cast<int>(k + 1)), zones, p)
                .AddComponent<Trelvik::Brakezone>()
                .targetSpeed = p.targetSpeed;
        }
        layout.brakeZones = zones;

        SceneObject& nitro = Child("NitroPickups", root);
        // A pickup gets no game component here: the tag is its only mark, so it must match the
        // text that the game compares with.
        for (size_t k = 0; k < plan_.nitroPickups.size(); ++k)
            Trigger(Numbered("Nitro", static_cast<int>(k + 1)), nitro, plan_.nitroPickups[k]).SetTag("NitroTrigger");
        layout.nitroPickups = nitro;
    }

    void BuildCameras(SceneObject& root, TrackLayout& layout) {
        SceneObject& cams = Child("CinematicCameraPoints", root);
        // Camera points are bare transforms without a collider or a mesh; position and rotation
        // are all they hold.
        for (size_t k = 0; k < plan_.cameraPoints.size(); ++k)
            Place(Numbered("CameraPoint", static_cast<int>(k + 1)), cams, plan_.cameraPoints[k]);
        layout.CinematicCamParent = cams;
    }

    // The mission objects in collection order, each a trigger the racers drive through. Both holders are built
    // switched off: a mission level switches on the one of its game type, and its container then shows one
    // object at a time.
    void BuildMissions(SceneObject& root, TrackLayout& layout) {
        using Type = Trelvik::TriggerObject::triggerType;
        // Shared by the three kinds of mission object, which differ only in the type set here and
        // in the marker that callers hang below.
        const auto missionTrigger = [this](const std::string& name, SceneObject& holder, const TrackPlacement& p,
                                           Type type) -> SceneObject& {
            SceneObject& t = Trigger(name, holder, p);
            t.AddComponent<Trelvik::TriggerObject>().Type = type;
            return t;
        };
        // Built once and shared by all mission checkpoints, so more checkpoints add objects but no
        // further arch meshes.
        auto arch = MissionArch();
        SceneObject& missions = Child("MissionCheckpoints", root);
        auto& checkpoints = missions.AddComponent<Trelvik::CheckPointCollectingContainer>();
        for (size_t k = 0; k < plan_.missionCheckpoints.size(); ++k) {
            SceneObject& t = missionTrigger(Numbered("MissionCheckpoint", static_cast<int>(k + 1)), missions,
                                            plan_.missionCheckpoints[k], Type::isCheckPointCollector);
            Show(Child("Marker", t), arch, painted_);
            checkpoints.numberOfCheckPoints.emplace_back(&t);
        }
        // The holder has its own off switch besides the root's, so waking the track does not wake
        // the missions.
        missions.SetActive(false);
        layout.missionCheckpoints = missions;

        auto flag = FlagPole(), drop = DropRing();
        SceneObject& flags = Child("FlagPoints", root);
        auto& pairs = flags.AddComponent<Trelvik::FlagCollectingContainer>();
        // Pick-ups and drops are paired by index, and the loop counts only the pick-ups, so the
        // plan must hold at least as many drops.
        for (size_t k = 0; k < plan_.flagPickUps.size(); ++k) {
            const int n = static_cast<int>(k + 1);
            SceneObject& pickUp =
                missionTrigger(Numbered("PickUp", n), flags, plan_.flagPickUps[k], Type::isFlagColletor);
            Show(Child("Marker", pickUp), flag, painted_);
            SceneObject& dropPoint = missionTrigger(Numbered("Drop", n), flags, plan_.flagDrops[k], Type::isFlagDrop);
            Show(Child("Marker", dropPoint), drop, painted_);
            // Both lists grow together, so entry k of one belongs to entry k of the other.
            pairs.pickUpFlags.emplace_back(&pickUp);
            pairs.dropFlags.emplace_back(&dropPoint);
        }
        flags.SetActive(false);
        layout.flagPoints = flags;
    }

    void BuildScenery(SceneObject& root, TrackLayout& layout) {
        SceneObject& scenery = Child("Scenery", root);
        const std::pair<const char*, SceneryItem::Kind> kinds[] = {{"Trees", SceneryItem::Kind::Tree},
                                                                   {"Rocks", SceneryItem::Kind::Rock},
                                                                   {"Grandstands", SceneryItem::Kind::Grandstand},
                                                                   {"Buildings", SceneryItem::Kind::Building}};
        for (const auto& [name, kind] : kinds)
            if (auto mesh = SceneryMesh::Build(plan_.scenery, kind)) Show(Child(name, scenery), mesh, faceted_);
        layout.scenery = scenery;
    }

    // Mission markers, in the trigger's own frame (it stands on the road, its middle 2 m up).
    static std::shared_ptr<Mesh> MissionArch() {
        engine::MeshBuilder b;
        b.SetColor(engine::Color(1.0f, 0.82f, 0.1f));
        // Each post is 4.5 tall around y = 0.25, so it runs from -2 to 2.5 and its foot meets the
        // road 2 below the trigger's middle.
        for (float x : {-2.8f, 2.8f}) b.AddBox({x, 0.25f, 0}, {0.3f, 4.5f, 0.3f});
        // The beam is as wide as the posts' outer faces: 2 * (2.8 + 0.15) = 5.9.
        b.AddBox({0, 2.4f, 0}, {5.9f, 0.35f, 0.3f});
        return b.Build("MissionArch");
    }
    static std::shared_ptr<Mesh> FlagPole() {
        engine::MeshBuilder b;
        b.SetColor(TrackPalette::KerbWhite());
        b.AddCylinder({0, 0.0f, 0}, 0.07f, 4.0f, 6);
        b.SetColor(TrackPalette::KerbRed());
        // The cloth spans x from 0.05 to 1.35, so its inner edge sits inside the pole's radius of
        // 0.07 and no gap shows.
        b.AddBox({0.7f, 1.4f, 0}, {1.3f, 0.8f, 0.05f});
        return b.Build("FlagPole");
    }
    static std::shared_ptr<Mesh> DropRing() {
        engine::MeshBuilder b;
        b.SetColor(engine::Color(0.15f, 0.8f, 0.3f));
        for (int k = 0; k < 8; ++k) {
            // An eighth of a full turn in radians, so the eight posts stand evenly on a circle of
            // radius 2.4; k = 2 lands on the z axis.
            float a = k * 0.785398f;
            // A height of 1.6 around y = -1.2 runs from -2 to -0.4, which stands these short posts
            // on the road too.
            b.AddCylinder({2.4f * std::cos(a), -1.2f, 2.4f * std::sin(a)}, 0.12f, 1.6f, 6);
        }
        return b.Build("DropRing");
    }

    const TrackPlan& plan_;
    engine::Scene& scene_;
    std::shared_ptr<engine::Material> painted_;
    std::shared_ptr<engine::Material> faceted_;
    int groundLayer_ = 0;
    // Shared with the colliders and the surface manager, so these materials live on after the
    // Assembler is gone.
    std::shared_ptr<const engine::PhysicMaterial> asphalt_;
    std::shared_ptr<const engine::PhysicMaterial> grass_;
};

}  // namespace

TrackLayout TrackBuilder::Build(const TrackPlan& plan, engine::Scene& scene, Transform* parent, bool active) {
    return Assembler(plan, scene).Build(parent, active);
}

TrackLayout TrackBuilder::Build(const TrackDesign& design, engine::Scene& scene, Transform* parent, bool active) {
    // The plan is a temporary that lasts until this return statement is done, long enough for the
    // Assembler's reference to it. Callers that need the plan afterwards should make it themselves
    // and use the other overload.
    return Build(TrackPlanner::Plan(design), scene, parent, active);
}

}  // namespace content
