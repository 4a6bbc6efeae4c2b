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
    auto& b2 = CreateObject("010").transform();
    EXPECT_LT(TransformNameComparer::Compare(&a, &b), 0);
    EXPECT_GT(TransformNameComparer::Compare(&b, &a), 0);
    EXPECT_EQ(TransformNameComparer::Compare(&b, &b2), 0);
    EXPECT_LT(TransformNameComparer::Compare(nullptr, &a), 0);
    EXPECT_TRUE(TransformNameComparer()(&a, &b));
    EXPECT_FALSE(TransformNameComparer()(&b, &b2));
}

TEST_F(RouteNodeOrderTest, AddWaypointsFromChildrenSortsDirectChildrenByName) {
    SceneObject& c = Container({"003", "001", "010", "002"});
    CreateObject("000", &c.transform().GetChild(0)->gameObject().transform());  // a grandchild: not a node
    auto& circuit = c.AddComponent<WaypointCircuit>();
    circuit.AddWaypointsFromChildren();
    EXPECT_EQ(Names(circuit.Waypoints()), (std::vector<std::string>{"001", "002", "003", "010"}));
    EXPECT_EQ(circuit.waypointList.circuit.get(), &circuit);
}

TEST_F(RouteNodeOrderTest, PathCreatorNamesNodesByPlaceAndKeepsOrderUnderSorting) {
    SceneObject& c = Container({"start", "b", "a", "z", "m", "q", "x", "y", "c", "d", "e", "f"});
    auto& creator = c.AddComponent<PathCreator>();
    engine.Step();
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
    std::reverse(sorted.begin(), sorted.end());
    std::sort(sorted.begin(), sorted.end(), TransformNameComparer());
    EXPECT_EQ(sorted, hierarchy);
}

TEST_F(RouteNodeOrderTest, DeleteLastNodeRemovesTheDeepestLastTransformOnly) {
    SceneObject& c = Container({"a", "b"});
    SceneObject& inner = CreateObject("inner", &c.transform().GetChild(1)->gameObject().transform());
    Ref<SceneObject> innerRef(inner);
    auto& creator = c.AddComponent<PathCreator>();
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
