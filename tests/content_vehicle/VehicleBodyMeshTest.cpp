// The vehicles' bodies: every shape, with and without its extras, on every shipped vehicle's sizes stays on its
// wheels' footprint, above the road and finite; and the flames start at the ends of the pipes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/VehicleBodyMesh.h"
#include "content/VehicleDesign.h"

using content::BodyStyle;
using content::SpoilerKind;
using content::VehicleBodyMesh;
using content::VehicleDesign;
using content::VehicleTable;

namespace {

constexpr BodyStyle kStyles[] = {BodyStyle::Hatch,  BodyStyle::Coupe,  BodyStyle::Saloon,
                                 BodyStyle::Muscle, BodyStyle::Sports, BodyStyle::Pickup,
                                 BodyStyle::Van,    BodyStyle::Suv,    BodyStyle::BoxTruck};

void ExpectWithinTheVehicle(const engine::Mesh& mesh, const VehicleDesign& d, const std::string& what) {
    ASSERT_GT(mesh.vertexCount(), 0) << what;
    ASSERT_EQ(mesh.subMeshCount(), 2) << what;
    const float halfWidth = std::max(d.body.width, d.wheels.track + d.wheels.width) * 0.5f + 0.12f;
    const float halfLength = d.body.length * 0.5f + 0.3f;
    const float top = d.body.groundClearance + d.body.height + d.body.cabinHeight + 0.5f;
    for (const auto& v : mesh.vertices()) {
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << what;
        EXPECT_LE(std::fabs(v.x), halfWidth) << what;
        EXPECT_LE(std::fabs(v.z), halfLength) << what;
        EXPECT_GE(v.y, 0.0f) << what;
        EXPECT_LE(v.y, top) << what;
    }
    for (const auto& n : mesh.normals()) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << what;
}

TEST(VehicleBodyMeshTest, EveryShapeFitsEveryShippedVehicle) {
    std::string error;
    auto table = VehicleTable::LoadFile(VehicleTable::DefaultPath(), error);
    ASSERT_TRUE(table) << error;
    for (const auto* list : {&table->players, &table->opponents})
        for (VehicleDesign d : *list)
            for (BodyStyle style : kStyles)
                for (bool extras : {false, true}) {
                    d.look.style = style;
                    d.look.spoiler = extras ? SpoilerKind::Wing : SpoilerKind::None;
                    d.look.scoop = d.look.stripes = d.look.roofRack = d.look.bullBar = d.look.spareWheel = extras;
                    const std::string what = d.name + " as style " + std::to_string(static_cast<int>(style)) +
                                             (extras ? " with every extra" : "");
                    ExpectWithinTheVehicle(*VehicleBodyMesh::Body(d), d, what + " (body)");
                    ExpectWithinTheVehicle(*VehicleBodyMesh::Cabin(d), d, what + " (cabin)");
                    ExpectWithinTheVehicle(*VehicleBodyMesh::Bonnet(d), d, what + " (bonnet)");
                }
}

TEST(VehicleBodyMeshTest, TheFlamesStartBehindTheTailAtThePipes) {
    VehicleDesign d;
    const auto left = VehicleBodyMesh::ExhaustTip(d, false), right = VehicleBodyMesh::ExhaustTip(d, true);
    EXPECT_LT(left.z, -d.body.length * 0.5f);
    EXPECT_EQ(left.x, -right.x);
    EXPECT_GT(right.x, 0.0f);
    EXPECT_GT(left.y, 0.0f);
    // A narrow body keeps its pipes under it.
    d.body.width = 0.9f;
    EXPECT_LE(VehicleBodyMesh::ExhaustTip(d, true).x, d.body.width * 0.5f);
    // The pipes stand out behind the rear bumper: the body's rearmost point is no further back than their ends.
    const auto body = VehicleBodyMesh::Body(d);
    EXPECT_NEAR(body->bounds().min().z, VehicleBodyMesh::ExhaustTip(d, false).z, 0.02f);
}

}  // namespace
