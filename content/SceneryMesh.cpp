/*
 * Builds the meshes that stand around a track: scattered items merged into one mesh per kind, and
 * the gantries and markers placed from the track plan. Each shape is modelled around its own
 * origin and moved into the world by the builder's transform. Transform and colour stay in force
 * until set again, so every shape sets both before adding parts, and the order of those calls
 * decides how a part looks. Builders that may find nothing to place return null instead of an
 * empty mesh.
 */
#include "content/SceneryMesh.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/RoadProfile.h"
#include "content/SceneryScatter.h"
#include "content/TrackPalette.h"
#include "engine/core/Quat.h"
#include "engine/render/MeshBuilder.h"

namespace content {

using engine::Color;
using engine::Matrix4;
using engine::Quat;
using engine::Vector3;

namespace {

// Read from right to left: scale along the item's own axes, then turn, then move. Another order
// would stretch a turned rock along the world's axes or scale its position.
Matrix4 Pose(const Vector3& position, float yaw, const Vector3& scale) {
    return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(Quat::Euler(0, yaw, 0)) *
           glm::scale(Matrix4(1.0f), scale);
}

Matrix4 Pose(const Vector3& position, const engine::Quaternion& rotation) {
    return glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
}

// The modulos below are written out as 4 for these colour lists and 6 for the crowd, so they must
// follow any change in length. Variants are expected to be zero or more.
const Color kLeaves[] = {Color(0.16f, 0.45f, 0.18f), Color(0.22f, 0.53f, 0.15f), Color(0.11f, 0.37f, 0.21f),
                         Color(0.30f, 0.52f, 0.13f)};
const Color kSeats[] = {Color(0.15f, 0.35f, 0.85f), Color(0.85f, 0.15f, 0.15f), Color(0.95f, 0.75f, 0.10f),
                        Color(0.10f, 0.65f, 0.45f)};
const Color kWalls[] = {Color(0.93f, 0.87f, 0.72f), Color(0.72f, 0.36f, 0.26f), Color(0.62f, 0.76f, 0.86f),
                        Color(0.85f, 0.85f, 0.82f)};
const Color kCrowd[] = {Color(0.9f, 0.2f, 0.2f),  Color(0.95f, 0.95f, 0.95f), Color(0.2f, 0.3f, 0.8f),
                        Color(0.95f, 0.8f, 0.2f), Color(0.15f, 0.15f, 0.15f), Color(0.3f, 0.7f, 0.3f)};

void Tree(engine::MeshBuilder& b, const SceneryItem& it) {
    b.SetTransform(Pose(it.position, it.yaw, Vector3(it.scale)));
    b.SetColor(TrackPalette::Trunk());
    b.AddCylinder({0, 0.7f, 0}, 0.25f, 1.4f, 6, false);
    b.SetColor(kLeaves[it.variant % 4]);
    if (it.variant % 4 == 2) {  // a fir: two cones
        b.AddCone({0, 1.1f, 0}, 1.8f, 3.4f, 7);
        b.AddCone({0, 3.0f, 0}, 1.3f, 3.0f, 7);
    } else {
        b.AddCone({0, 1.1f, 0}, 1.7f, 4.4f, 7);
    }
}

void Rock(engine::MeshBuilder& b, const SceneryItem& it) {
    const float stretch = 1.0f + 0.15f * it.variant;
    // The variant lengthens the rock along its own x axis: variant 2 gives 1.3 * 1.3 = 1.69 times
    // the scale. The shade offset is centred on variants 0 to 3, from -0.09 to 0.09.
    b.SetTransform(Pose(it.position, it.yaw, Vector3(1.3f * stretch, 0.75f, 1.0f) * it.scale));
    b.SetColor(TrackPalette::Vary(TrackPalette::Rock(), 0.06f * (it.variant - 1.5f)));
    // The centre is lower than the radius, so most of the lower half is buried and the rock seems
    // to grow out of the ground.
    b.AddSphere({0, 0.25f, 0}, 1.0f, 6, 4);
}

// Front (+z) faces the road: tiers step up towards the back, with a roof over them and a crowd on the seats.
void Grandstand(engine::MeshBuilder& b, const SceneryItem& it) {
    // The item's scale is not applied: a stand's size comes from the scatter constants alone.
    b.SetTransform(Pose(it.position, it.yaw, Vector3(1.0f)));
    const float length = SceneryScatter::kStandLength, depth = SceneryScatter::kStandDepth;
    const int tiers = 4;
    const float tierDepth = depth / tiers;
    const Color seats = kSeats[it.variant % 4];
    int person = 0;
    for (int t = 0; t < tiers; ++t) {
        float top = 1.0f + 1.1f * t;
        // Tier 0 is the front row with its top at 1 m; tier 3 is at the back with its top at 4.3
        // m.
        float z = depth * 0.5f - (t + 0.5f) * tierDepth;
        b.SetColor(TrackPalette::Concrete());
        // Each tier is a solid block from 1 m below the ground up to its top, which hides gaps on
        // uneven ground.
        b.AddBox({0, top * 0.5f - 0.5f, z}, {length, top + 1.0f, tierDepth});
        b.SetColor(seats);
        b.AddBox({0, top + 0.15f, z + tierDepth * 0.25f}, {length, 0.3f, tierDepth * 0.4f});
        // The person counter advances in the loop header, so an empty seat still uses up a number
        // and the noise moves on.
        for (float x = -length * 0.5f + 0.6f; x < length * 0.5f - 0.5f; x += 0.9f, ++person) {
            float n = TrackPalette::Noise(person, it.variant);
            if (n < -0.35f) continue;  // empty seat
            // As 7 leaves 1 when divided by 6, the colour moves on by one per seat number: person
            // 10 on tier 1 gives 71 % 6 = 5.
            b.SetColor(kCrowd[(person * 7 + t) % 6]);
            b.AddBox({x + 0.2f * n, top + 0.6f, z + tierDepth * 0.1f}, {0.45f, 0.7f, 0.4f});
        }
    }
    b.SetColor(TrackPalette::Concrete().Scaled(0.85f));
    // The back wall runs from -0.5 to 8.1 m, the middle of the roof slab, so wall and roof meet
    // without a gap.
    b.AddBox({0, 3.8f, -depth * 0.5f - 0.2f}, {length, 8.6f, 0.4f});
    for (float x : {-length * 0.5f + 0.3f, 0.0f, length * 0.5f - 0.3f}) b.AddBox({x, 4.0f, 2.8f}, {0.3f, 8.0f, 0.3f});
    b.SetColor(it.variant % 2 == 0 ? TrackPalette::KerbWhite() : seats.Scaled(0.8f));
    b.AddBox({0, 8.1f, -1.2f}, {length + 1.0f, 0.3f, depth * 0.9f});
}

void Building(engine::MeshBuilder& b, const SceneryItem& it) {
    const int v = it.variant % 4;
    // Variants 0 to 3 give heights of 5, 14, 11 and 8 m, so height does not simply grow with the
    // footprint.
    const float width = 9.0f + 2.0f * v, depth = 7.0f + v, height = 5.0f + 3.0f * ((v * 3) % 4);
    // Sunk by half a metre whatever the scale, so the base stays covered where the ground dips.
    b.SetTransform(Pose(it.position + Vector3(0, -0.5f, 0), it.yaw, Vector3(it.scale)));
    b.SetColor(kWalls[v]);
    b.AddBox({0, height * 0.5f, 0}, {width, height, depth});
    // Windows on the long sides, a floor every three metres.
    b.SetColor(Color(0.18f, 0.26f, 0.38f));
    // The upper limit keeps windows clear of the roof: a 5 m house gets one row at 2 m, a 14 m one
    // gets four, the last at 11 m.
    for (float y = 2.0f; y < height - 0.8f; y += 3.0f)
        for (float x = -width * 0.5f + 1.5f; x < width * 0.5f - 1.0f; x += 2.5f) {
            b.AddBox({x, y, depth * 0.5f + 0.03f}, {1.2f, 1.1f, 0.1f});
            b.AddBox({x, y, -depth * 0.5f - 0.03f}, {1.2f, 1.1f, 0.1f});
        }
    b.SetColor(kWalls[v].Scaled(0.55f));
    if (v % 2 == 0) {
        b.AddBox({0, height + 0.2f, 0}, {width + 0.4f, 0.4f, depth + 0.4f});
    } else {
        // A pitched roof from two wedges back to back.
        const float rise = 2.5f;
        b.AddWedge({0, height + rise * 0.5f, depth * 0.25f}, {width + 0.4f, rise, depth * 0.5f + 0.2f}, 0.05f);
        // Turning the whole pose by half a circle puts the same local wedge on the other half of
        // the house. The turned pose stays set, which is harmless because each item sets its own.
        b.SetTransform(Pose(it.position + Vector3(0, -0.5f, 0), it.yaw + 180.0f, Vector3(it.scale)));
        b.AddWedge({0, height + rise * 0.5f, depth * 0.25f}, {width + 0.4f, rise, depth * 0.5f + 0.2f}, 0.05f);
    }
}

}  // namespace

std::shared_ptr<engine::Mesh> SceneryMesh::Build(const std::vector<SceneryItem>& items, SceneryItem::Kind kind) {
    engine::MeshBuilder b;
    for (const SceneryItem& it : items) {
        if (it.kind != kind) continue;
        switch (kind) {
            case SceneryItem::Kind::Tree:
                Tree(b, it);
                break;
            case SceneryItem::Kind::Rock:
                Rock(b, it);
                break;
            case SceneryItem::Kind::Grandstand:
                Grandstand(b, it);
                break;
            case SceneryItem::Kind::Building:
                Building(b, it);
                break;
        }
    }
    // No item of this kind was found, so callers must be ready for null.
    if (b.vertexCount() == 0) return nullptr;
    // Indexed by the numeric value of Kind, so the order must follow the enum.
    static const char* kNames[] = {"Trees", "Rocks", "Grandstands", "Buildings"};
    return b.Build(kNames[static_cast<int>(kind)]);
}

std::shared_ptr<engine::Mesh> SceneryMesh::BuildStartGantry(const TrackPlan& plan) {
    engine::MeshBuilder b;
    const TrackSample s = plan.centreLine.At(0);
    // Local z now points along the road and local x across it, so the parts below need only a
    // sideways offset and a height.
    b.SetTransform(Pose(s.position, Quat::LookRotation(s.forward)));
    // The legs stand outside the barriers: on a 10 m road their centres are at 10.9 m, with the
    // barrier's outer face at 10.1 m.
    const float half = RoadProfile::BarrierOffset(s.width) + RoadProfile::kBarrierThickness + 0.8f;
    const float height = 6.5f;
    b.SetColor(TrackPalette::Concrete().Scaled(0.6f));
    // The legs reach from 0.8 m below the road up to the middle of the banner.
    for (float x : {-half, half}) b.AddBox({x, height * 0.5f - 0.4f, 0}, {0.8f, height + 0.8f, 0.8f});
    b.SetColor(TrackPalette::Chequer());
    b.AddBox({0, height, 0}, {2 * half + 0.8f, 1.4f, 0.5f});
    // Chequered tiles on both faces of the banner.
    const int tiles = static_cast<int>(2 * half / 0.7f);
    const float tile = 2 * half / tiles;
    b.SetColor(TrackPalette::KerbWhite());
    for (int row = 0; row < 2; ++row)
        for (int k = 0; k < tiles; ++k) {
            // Only the light squares are added; the banner itself shows through as the dark ones.
            if ((k + row) % 2 != 0) continue;
            float x = -half + (k + 0.5f) * tile;
            float y = height - 0.35f + row * 0.7f;
            // The banner's faces are at 0.25, so these 0.04 thick tiles sit right on them and
            // stand out instead of sharing a plane with the banner.
            b.AddBox({x, y, 0.27f}, {tile, 0.7f, 0.04f});
            b.AddBox({x, y, -0.27f}, {tile, 0.7f, 0.04f});
        }
    return b.Build("StartGantry");
}

std::shared_ptr<engine::Mesh> SceneryMesh::BuildCheckpointMarkers(const TrackPlan& plan) {
    engine::MeshBuilder b;
    for (const TrackPlacement& p : plan.lapCheckpoints) {
        TrackSample s = plan.centreLine.At(p.distance);
        b.SetTransform(Pose(s.position, Quat::LookRotation(s.forward)));
        // One metre beyond the kerb is on the sloping shoulder, which has dropped 0.12 m there;
        // the pole's foot at -0.2 m reaches below it.
        float x = RoadProfile::KerbOuter(s.width) + 1.0f;
        for (float side : {-1.0f, 1.0f}) {
            b.SetColor(TrackPalette::KerbWhite());
            b.AddCylinder({side * x, 1.6f, 0}, 0.08f, 3.6f, 6);
            b.SetColor(TrackPalette::CheckpointBlue());
            // The board hangs on the road side of its pole: on a 10 m road it spans 5.95 to 6.95 m
            // with the pole at 7 m, so it stays almost clear of the kerb.
            b.AddBox({side * (x - 0.55f), 3.0f, 0}, {1.0f, 0.7f, 0.05f});
        }
    }
    if (b.vertexCount() == 0) return nullptr;
    return b.Build("CheckpointMarkers");
}

std::shared_ptr<engine::Mesh> SceneryMesh::BuildSpeedTrapGantries(const TrackPlan& plan) {
    engine::MeshBuilder b;
    for (const TrackPlacement& p : plan.speedTraps) {
        TrackSample s = plan.centreLine.At(p.distance);
        b.SetTransform(Pose(s.position, Quat::LookRotation(s.forward)));
        float x = RoadProfile::KerbOuter(s.width) + 1.2f;
        b.SetColor(TrackPalette::SpeedTrapOrange());
        for (float side : {-1.0f, 1.0f}) b.AddBox({side * x, 2.75f, 0}, {0.35f, 5.5f, 0.35f});
        // The extra 0.35 is one post's width, so the beam ends flush with the outer faces of both
        // posts.
        b.AddBox({0, 5.6f, 0}, {2 * x + 0.35f, 0.45f, 0.45f});
        b.SetColor(TrackPalette::Tyre());
        b.AddBox({0, 5.1f, 0.2f}, {0.6f, 0.45f, 0.7f});
    }
    if (b.vertexCount() == 0) return nullptr;
    return b.Build("SpeedTrapGantries");
}

}  // namespace content
