// The route spline: distance table, wrap-around, Catmull–Rom evaluation and the node list other parts see.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/race/WaypointCircuit.h"

using namespace engine;
using Trelvik::RoutePoint;
using Trelvik::WaypointCircuit;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class RouteTest : public ::testing::Test {
protected:
    Engine engine;

    // A route container with one child per position, authored in the given order, woken at once.
    WaypointCircuit& MakeRoute(const std::vector<Vector3>& positions, const std::vector<int>& authoredOrder = {}) {
        Scene& scene = engine.scene();
        scene.BeginBuild();
        SceneObject& container = scene.CreateObject("Route");
        std::vector<Transform*> nodes;
        for (size_t k = 0; k < positions.size(); ++k) {
            SceneObject& node = scene.CreateObject("node" + std::to_string(k), &container.transform());
            node.transform().SetPosition(positions[k]);
            nodes.push_back(&node.transform());
        }
        auto& circuit = container.AddComponent<WaypointCircuit>();
        if (authoredOrder.empty()) {
            for (Transform* t : nodes) circuit.waypointList.items.emplace_back(t);
        } else {
            for (int k : authoredOrder) circuit.waypointList.items.emplace_back(nodes[k]);
        }
        scene.EndBuild();
        return circuit;
    }

    // Side 10, counter-clockwise seen from above, starting at the origin.
    WaypointCircuit& Square() { return MakeRoute({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}); }
};

TEST_F(RouteTest, SquareRouteDistancesAndPointsCloseTheLoop) {
    WaypointCircuit& c = Square();
    EXPECT_EQ(c.numPoints, 4);
    EXPECT_EQ(c.distances, (std::vector<float>{0, 10, 20, 30, 40}));
    ASSERT_EQ(c.points.size(), 5u);
    EXPECT_EQ(c.points[4], c.points[0]);
    // Length is taken from the table on the first question.
    EXPECT_EQ(c.Length, 0.0f);
    c.GetRoutePosition(3.0f);
    EXPECT_EQ(c.Length, 40.0f);
}

TEST_F(RouteTest, SquareRoutePassesEveryNodeAndWrapsBothWays) {
    WaypointCircuit& c = Square();
    const Vector3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}};
    // At a node's own distance the segment ending there is evaluated at i = 1: the node itself.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(c.GetRoutePosition(10.0f * k), corners[k]) << "node " << k;
        EXPECT_EQ(c.i, 1.0f);
    }
    EXPECT_EQ(c.GetRoutePosition(40.0f), corners[0]);
    EXPECT_EQ(c.GetRoutePosition(80.0f), corners[0]);
    ExpectNear(c.GetRoutePosition(-5.0f), c.GetRoutePosition(35.0f));
    ExpectNear(c.GetRoutePosition(-45.0f), c.GetRoutePosition(35.0f));
    ExpectNear(c.GetRoutePosition(123.0f), c.GetRoutePosition(3.0f));
}

TEST_F(RouteTest, EvaluationPicksTheFourControlPointsAroundTheSegment) {
    WaypointCircuit& c = Square();
    Vector3 p = c.GetRoutePosition(15.0f);  // half way from node 1 to node 2
    EXPECT_EQ(c.p0n, 0);
    EXPECT_EQ(c.p1n, 1);
    EXPECT_EQ(c.p2n, 2);
    EXPECT_EQ(c.p3n, 3);
    EXPECT_FLOAT_EQ(c.i, 0.5f);
    EXPECT_EQ(c.P1, Vector3(10, 0, 0));
    // The curve bulges outwards of the square between corners: 0.5·(2·p1 + (p2−p0)/2 + (2p0−5p1+4p2−p3)/4 + ...).
    ExpectNear(p, WaypointCircuit::CatmullRom({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}, 0.5f));
    ExpectNear(p, Vector3(11.25f, 0, 5));

    // The first segment wraps its control points round the end of the table.
    c.GetRoutePosition(5.0f);
    EXPECT_EQ(c.p0n, 3);
    EXPECT_EQ(c.p1n, 0);
    EXPECT_EQ(c.p2n, 1);
    EXPECT_EQ(c.p3n, 2);
}

TEST_F(RouteTest, CatmullRomFormula) {
    const Vector3 p0{-3, 1, 0}, p1{0, 2, 1}, p2{4, 0, 5}, p3{9, -2, 4};
    EXPECT_EQ(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    EXPECT_EQ(WaypointCircuit::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    for (float t : {0.1f, 0.37f, 0.8f}) {
        Vector3 expected = 0.5f * (2.0f * p1 + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t * t +
                                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t * t * t);
        ExpectNear(WaypointCircuit::CatmullRom(p0, p1, p2, p3, t), expected, 1e-5f);
    }
}

TEST_F(RouteTest, NodesOffTheGridAreHitExactlyAtTheirDistances) {
    WaypointCircuit& c =
        MakeRoute({{0.3f, 1.7f, -2.1f}, {13.9f, 2.2f, 4.4f}, {7.25f, 0.1f, 19.3f}, {-5.5f, 3.3f, 8.8f}});
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c.GetRoutePosition(c.distances[k]), c.points[k]) << "node " << k;
}

TEST_F(RouteTest, CoincidentNodesNeverDivideByZero) {
    WaypointCircuit& c = MakeRoute({{0, 0, 0}, {10, 0, 0}, {10, 0, 0}, {10, 0, 10}});
    EXPECT_EQ(c.distances, (std::vector<float>{0, 10, 10, 20, 34.142136f}));
    // Distance 10 is first reached at node 1: the segment 0 → 1 at its end.
    EXPECT_EQ(c.GetRoutePosition(10.0f), Vector3(10, 0, 0));
    EXPECT_EQ(c.p2n, 1);
    // Just past it the search lands on node 3 (the first entry ≥ d), skipping the empty segment 1 → 2.
    c.GetRoutePosition(10.5f);
    EXPECT_EQ(c.p1n, 2);
    EXPECT_EQ(c.p2n, 3);
    for (float d = -40.0f; d < 80.0f; d += 0.25f) {
        Vector3 p = c.GetRoutePosition(d);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << "d = " << d;
    }
    // A segment whose two table entries are equal is evaluated at i = 0.
    WaypointCircuit& pair = MakeRoute({{3, 0, 1}, {3, 0, 1}});
    EXPECT_EQ(pair.GetRoutePosition(0.0f), Vector3(3, 0, 1));
    EXPECT_EQ(pair.p1n, 1);
    EXPECT_EQ(pair.i, 0.0f);
}

TEST_F(RouteTest, RoutePointHeadingWrapsAtTheEndOfTheLoop) {
    WaypointCircuit& c = Square();
    RoutePoint mid = c.GetRoutePoint(5.0f);
    ExpectNear(mid.position, c.GetRoutePosition(5.0f));
    EXPECT_NEAR(glm::length(mid.direction), 1.0f, 1e-5f);
    EXPECT_GT(mid.direction.x, 0.9f);

    // 0.05 before the end: the heading is taken from a position already past the start.
    RoutePoint end = c.GetRoutePoint(39.95f);
    Vector3 ahead = c.GetRoutePosition(0.05f);
    ExpectNear(end.direction, glm::normalize(ahead - end.position), 1e-3f);
    EXPECT_LT(end.direction.z, -0.5f);  // closing side runs from (0,0,10) back to the origin
    EXPECT_EQ(c.p2n, 1);                // the last evaluation was the wrapped one
}

TEST_F(RouteTest, RouteWithAllNodesInOneSpotHasNoHeading) {
    WaypointCircuit& c = MakeRoute({{2, 0, 2}, {2, 0, 2}, {2, 0, 2}});
    RoutePoint p = c.GetRoutePoint(7.0f);
    EXPECT_EQ(c.i, 0.0f);
    EXPECT_EQ(p.position, Vector3(2, 0, 2));
    EXPECT_EQ(p.direction, Vector3(0.0f));
    EXPECT_EQ(c.Length, 0.0f);
}

TEST_F(RouteTest, FewerThanTwoNodesGiveNoTableAndNoCrash) {
    LogCapture log;
    WaypointCircuit& one = MakeRoute({{5, 0, 5}});
    EXPECT_TRUE(one.distances.empty());
    EXPECT_EQ(one.numPoints, 1);
    EXPECT_EQ(one.GetRoutePoint(12.0f).direction, Vector3(0.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Route \"Route\" has fewer than two waypoints; progress along it cannot be measured"));
    WaypointCircuit& none = MakeRoute({});
    EXPECT_EQ(none.numPoints, 0);
    EXPECT_EQ(none.GetRoutePosition(3.0f), Vector3(0.0f));
}

TEST_F(RouteTest, NonFiniteDistanceReadsAsTheStart) {
    WaypointCircuit& c = Square();
    EXPECT_EQ(c.GetRoutePosition(std::nanf("")), Vector3(0, 0, 0));
    EXPECT_EQ(c.GetRoutePosition(INFINITY), Vector3(0, 0, 0));
}

TEST_F(RouteTest, CurveUsesTheAuthoredOrderButWaypointsAreTheChildrenInHierarchyOrder) {
    // Authored 0, 2, 1, 3: the curve visits them in that order.
    WaypointCircuit& c = MakeRoute({{0, 0, 0}, {10, 0, 10}, {10, 0, 0}, {0, 0, 10}}, {0, 2, 1, 3});
    EXPECT_EQ(c.distances, (std::vector<float>{0, 10, 20, 30, 40}));
    ASSERT_EQ(c.Waypoints().size(), 4u);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c.Waypoints()[k]->gameObject().name(), "node" + std::to_string(k));
    EXPECT_EQ(c.waypointList.circuit.get(), &c);

    // Captured once: moving a node later does not bend the curve.
    c.Waypoints()[1]->SetPosition({100, 0, 100});
    EXPECT_EQ(c.GetRoutePosition(20.0f), Vector3(10, 0, 10));
}

TEST_F(RouteTest, MissingNodeLeavesZeroEntriesAndTheSearchMatchesAScanFromTheStart) {
    Scene& scene = engine.scene();
    scene.BeginBuild();
    SceneObject& container = scene.CreateObject("Route");
    std::vector<Transform*> nodes;
    const Vector3 pos[] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}, {0, 0, 10}};
    for (int k = 0; k < 6; ++k) {
        SceneObject& n = scene.CreateObject("n" + std::to_string(k), &container.transform());
        n.transform().SetPosition(pos[k]);
        nodes.push_back(&n.transform());
    }
    auto& c = container.AddComponent<WaypointCircuit>();
    for (Transform* t : nodes) c.waypointList.items.emplace_back(t);
    scene.DestroyImmediate(nodes[3]->gameObject());
    scene.EndBuild();

    // Entries 2 (towards the missing node) and 3 (from it) stay zero; the total skips both segments.
    EXPECT_EQ(c.distances, (std::vector<float>{0, 10, 0, 0, 20, 30, 40}));
    c.Length = 0;
    // The table is not sorted, yet the look-up must find the first entry ≥ d as a scan from 0 would.
    for (float d : {0.0f, 4.0f, 10.0f, 12.0f, 20.0f, 25.0f, 39.0f}) {
        c.GetRoutePosition(d);
        int expectedK = 0;
        while (c.distances[expectedK] < d) ++expectedK;
        EXPECT_EQ(c.p2n, expectedK % 6) << "d = " << d;
    }
}

TEST_F(RouteTest, CopiedRoutePointsAtItsOwnNodes) {
    WaypointCircuit& c = Square();
    SceneObject& copy = engine.scene().Instantiate(c.gameObject());
    auto* cc = copy.GetComponent<WaypointCircuit>();
    ASSERT_NE(cc, nullptr);
    EXPECT_EQ(cc->waypointList.circuit.get(), cc);
    ASSERT_EQ(cc->Waypoints().size(), 4u);
    EXPECT_TRUE(cc->Waypoints()[0]->IsChildOf(copy.transform()));
}

}  // namespace
