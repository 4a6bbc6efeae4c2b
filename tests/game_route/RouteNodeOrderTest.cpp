// Node ordering: TransformNameComparer, AddWaypointsFromChildren and PathCreator's naming.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/race/PathCreator.h"
#include "game/race/TransformNameComparer.h"
#include "game/race/WaypointCircuit.h"

using namespace engine;
using namespace Trelvik;

namespace {

// Checks that route nodes come out in a dependable order and can be dropped onto the ground. The
// fixture tests build a container with named children, add the circuit or path component and
// compare names or transforms with the hierarchy. Names matter because sorting by them must give
// the same order as the hierarchy. The last test stands apart, with its own engine, physics and
// slabs on several layers. In each case the engine exists before any object is created.
class RouteNodeOrderTest : public ::testing::Test {
protected:
    Engine engine;
    SceneObject& Container(const std::vector<std::string>& childNames) {
        SceneObject& c = CreateObject("Route");
        for (const auto& n : childNames) CreateObject(n, &c.transform());
        return c;
    }
    static std::vector<std::string> Names(const std::vector<Ref<Transform>>& list) {
        std::vector<std::string> out;
        for (const auto& t : list) out.push_back(t->gameObject().name());
        return out;
    }
};

TEST_F(RouteNodeOrderTest, ComparerOrdersByNameAndMissingNodesFirst) {
    auto& a = CreateObject("007").transform();
    auto& b = CreateObject("010").transform();
    // A second object with the same name: the comparer goes by name alone, so two different nodes
    // can compare as equal.
    auto& b2 = CreateObject("010").transform();
    EXPECT_LT(TransformNameComparer::Compare(&a, &b), 0);
    EXPECT_GT(TransformNameComparer::Compare(&b, &a), 0);
    EXPECT_EQ(TransformNameComparer::Compare(&b, &b2), 0);
    EXPECT_LT(TransformNameComparer::Compare(nullptr, &a), 0);
    EXPECT_TRUE(TransformNameComparer()(&a, &b));
    // Equal names are not less than each other, which std::sort requires of its comparer.
    EXPECT_FALSE(TransformNameComparer()(&b, &b2));
}

TEST_F(RouteNodeOrderTest, AddWaypointsFromChildrenSortsDirectChildrenByName) {
    SceneObject& c = Container({"003", "001", "010", "002"});
    // It hangs below "003" and its name would sort first, so it would head the list if the search
    // went deeper than direct children.
    CreateObject("000", &c.transform().GetChild(0)->gameObject().transform());  // a grandchild: not a node
    auto& circuit = c.AddComponent<WaypointCircuit>();
    circuit.AddWaypointsFromChildren();
    EXPECT_EQ(Names(circuit.Waypoints()), (std::vector<std::string>{"001", "002", "003", "010"}));
    EXPECT_EQ(circuit.waypointList.circuit.get(), &circuit);
}

TEST_F(RouteNodeOrderTest, PathCreatorNamesNodesByPlaceAndKeepsOrderUnderSorting) {
    // Twelve children with unsorted names: enough to pass ten, where names without leading zeros
    // would sort "10" before "2".
    SceneObject& c = Container({"start", "b", "a", "z", "m", "q", "x", "y", "c", "d", "e", "f"});
    auto& creator = c.AddComponent<PathCreator>();
    engine.Step();
    // The container itself is node 0 and keeps its name, so twelve children give 13 nodes and
    // child k carries number k + 1.
    ASSERT_EQ(creator.nodes.size(), 13u);
    EXPECT_EQ(creator.nodes[0].get(), &c.transform());
    EXPECT_EQ(c.name(), "Route");
    std::vector<Transform*> hierarchy(c.transform().children().begin(), c.transform().children().end());
    for (size_t k = 0; k < hierarchy.size(); ++k) {
        char expected[16];
        PathCreator::FormatNodeName(static_cast<int>(k + 1), expected);
        EXPECT_EQ(hierarchy[k]->gameObject().name(), expected);
    }
    // Sorting by name gives back the hierarchy order (past ten nodes too, thanks to the leading zeros).
    std::vector<Transform*> sorted = hierarchy;
    // Reversed first, so the sort has to restore the order rather than find it already there.
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), TransformNameComparer());
    EXPECT_EQ(sorted, hierarchy);
}

TEST_F(RouteNodeOrderTest, DeleteLastNodeRemovesTheDeepestLastTransformOnly) {
    SceneObject& c = Container({"a", "b"});
    SceneObject& inner = CreateObject("inner", &c.transform().GetChild(1)->gameObject().transform());
    // The reference tests false once its object is destroyed, so it can still be asked after the
    // deletion, when the plain reference must not be used.
    Ref<SceneObject> innerRef(inner);
    auto& creator = c.AddComponent<PathCreator>();
    // The last transform in depth-first order goes first: "inner", then "b", then "a".
    creator.DeleteLastNode();
    EXPECT_FALSE(innerRef);
    EXPECT_EQ(c.transform().childCount(), 2);
    creator.DeleteLastNode();
    creator.DeleteLastNode();
    EXPECT_EQ(c.transform().childCount(), 0);
    creator.DeleteLastNode();  // nothing left below: the container stays
    EXPECT_TRUE(Ref<SceneObject>(c));
}

}  // namespace

// AlignToGround drops nodes onto the surface below them: the ground's own top, not its object's origin.
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSubsystem.h"

namespace {

TEST(PathCreatorGround, NodesLandOnGroundOrWaterAndIgnoreOtherLayers) {
    Engine engine;
    PhysicsSubsystem::Install(engine);
    auto slab = [&](const char* name, const char* layer, Vector3 origin, float top) {
        SceneObject& o = CreateObject(name);
        o.SetLayer(LayerMask::NameToLayer(layer));
        o.transform().SetPosition(origin);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize({20, 2, 20});
        // The box is 2 high, so its centre lies 1 below the top, given relative to the origin. For
        // the lake: -1 + 3 - 1 = 1, and from the origin at -3 the top comes out at -3 + 1 + 1 =
        // -1.
        box.SetCenter({0, top - origin.y - 1, 0});  // the slab's top at `top`, its origin well below it
    };
    slab("Hill", "Ground", {0, 0, 0}, 6.5f);
    slab("Lake", "Water", {40, -3, 0}, -1.0f);
    slab("Crate", "Default", {80, 0, 0}, 2.0f);

    SceneObject& route = CreateObject("Route");
    auto node = [&](Vector3 p) -> Transform& {
        SceneObject& n = CreateObject("n", &route.transform());
        n.transform().SetPosition(p);
        return n.transform();
    };
    Transform& onHill = node({2, 30, 3});
    Transform& onLake = node({41, 10, -2});
    Transform& onCrate = node({80, 10, 0});
    // The slabs reach 10 to each side of x = 0, 40 and 80, so nothing lies under x = 300.
    Transform& overNothing = node({300, 10, 0});
    auto& creator = route.AddComponent<PathCreator>();
    engine.Step();
    creator.AlignToGround();

    EXPECT_FLOAT_EQ(onHill.position().y, 6.5f);
    // Only the height changes; a node keeps its place along the route.
    EXPECT_FLOAT_EQ(onHill.position().x, 2.0f);
    EXPECT_FLOAT_EQ(onHill.position().z, 3.0f);
    EXPECT_FLOAT_EQ(onLake.position().y, -1.0f);
    EXPECT_FLOAT_EQ(onCrate.position().y, 10.0f);      // the first thing below is no ground
    EXPECT_FLOAT_EQ(overNothing.position().y, 10.0f);  // nothing below within reach
}

}  // namespace
