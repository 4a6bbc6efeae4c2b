// Lifecycle order: what the game's components rely on when objects are created, activated and switched off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Probe : public Behaviour {
    BR_COMPONENT(Probe)
public:
    std::string label = "p";
    int updates = 0, fixedUpdates = 0, lateUpdates = 0;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override { g_calls.push_back(label + ".Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lateUpdates; }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    Engine engine;
};

Probe& AddProbe(SceneObject& o, const std::string& label) {
    auto& p = o.AddComponent<Probe>();
    p.label = label;
    return p;
}
}  // namespace

TEST_F(LifecycleTest, ActiveObjectWakesAtOnceAndStartsBeforeFirstUpdate) {
    auto& obj = CreateObject("car");
    Probe& p = obj.AddComponent<Probe>();
    // Added to an active object: awoken and enabled at once (with the default label).
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    engine.Step();
    EXPECT_EQ(g_calls.back(), "p.Start");
    EXPECT_EQ(p.updates, 1);
    EXPECT_EQ(p.lateUpdates, 1);
}

TEST_F(LifecycleTest, BuildingHoldsWakingUntilTheSceneIsComplete) {
    Scene& scene = engine.scene();
    scene.BeginBuild();
    auto& a = scene.CreateObject("a");
    AddProbe(a, "a");
    auto& b = scene.CreateObject("b");
    AddProbe(b, "b");
    EXPECT_TRUE(g_calls.empty());
    scene.EndBuild();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationOnly) {
    auto& obj = CreateObject("later");
    obj.SetActive(false);
    Probe& p = AddProbe(obj, "x");
    engine.RunFrames(3);
    EXPECT_TRUE(g_calls.empty());
    EXPECT_EQ(p.updates, 0);

    obj.SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable"}));
    engine.Step();
    obj.SetActive(false);
    obj.SetActive(true);
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.OnDisable", "x.OnEnable"}));
    EXPECT_EQ(p.updates, 2);
}

TEST_F(LifecycleTest, ChildOfInactiveParentFollowsTheParent) {
    auto& parent = CreateObject("parent");
    parent.SetActive(false);
    auto& child = CreateObject("child", &parent.transform());
    Probe& p = AddProbe(child, "c");
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    EXPECT_TRUE(child.activeInHierarchy());
    engine.Step();
    EXPECT_EQ(p.updates, 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
    auto& obj = CreateObject("o");
    obj.SetActive(false);
    Probe& p = AddProbe(obj, "d");
    p.SetEnabled(false);
    obj.SetActive(true);
    engine.RunFrames(2);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Awake"}));
    EXPECT_EQ(p.updates, 0);
    p.SetEnabled(true);
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d.Awake", "d.OnEnable", "d.Start"}));
    EXPECT_EQ(p.updates, 1);
}

TEST_F(LifecycleTest, FixedUpdateRunsFiftyTimesPerGameSecond) {
    auto& obj = CreateObject("o");
    Probe& p = obj.AddComponent<Probe>();
    engine.RunFrames(60);  // one second at 1/60
    EXPECT_EQ(p.fixedUpdates, 50);
    EXPECT_EQ(p.updates, 60);
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    auto& parent = CreateObject("parent");
    auto& child = CreateObject("child", &parent.transform());
    AddProbe(parent, "p");
    AddProbe(child, "c");
    Ref<SceneObject> childRef(&child);
    g_calls.clear();
    Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the frame ends
    engine.Step();
    EXPECT_FALSE(childRef);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}));
    EXPECT_EQ(Find("child"), nullptr);
}

TEST_F(LifecycleTest, ObjectsAndComponentsAreFoundInCreationOrder) {
    auto& a = CreateObject("a");
    a.SetTag("Player");
    AddProbe(a, "a");
    auto& b = CreateObject("b");
    b.SetTag("Player");
    AddProbe(b, "b");
    auto& hidden = CreateObject("hidden");
    hidden.SetTag("Player");
    hidden.SetActive(false);
    EXPECT_EQ(FindWithTag("Player"), &a);
    EXPECT_EQ(FindObjectsWithTag("Player").size(), 2u);
    EXPECT_EQ(FindObjectOfType<Probe>()->label, "a");
    EXPECT_EQ(FindObjectsOfType<Probe>().size(), 2u);
    EXPECT_EQ(Find("hidden"), nullptr);
    auto& child = CreateObject("wheel", &b.transform());
    EXPECT_EQ(Find("b/wheel"), &child);
}

namespace {
// Writes its label down at every Update; optionally switches its own object off there.
class Ticker : public Behaviour {
    BR_COMPONENT(Ticker)
public:
    std::string label;
    bool switchOff = false;
    SceneObject* flip = nullptr;  // switched on or off at every Update
    void Update() override {
        g_calls.push_back(label);
        if (switchOff) gameObject().SetActive(false);
        if (flip) flip->SetActive(!flip->activeSelf());
    }
};
Ticker& AddTicker(SceneObject& o, const std::string& label) {
    auto& t = o.AddComponent<Ticker>();
    t.label = label;
    return t;
}
}  // namespace

// The frame's passes follow the scene as it changes under way: components added, destroyed and made, in scene
// order (objects as created, then their components), and an object that switches itself off calls no more of its
// hooks in that pass.
TEST_F(LifecycleTest, UpdatesFollowTheSceneAsItChanges) {
    auto& a = CreateObject("a");
    auto& b = CreateObject("b");
    AddTicker(a, "a1");
    Ticker& b1 = AddTicker(b, "b1");
    engine.RunFrames(2);
    g_calls.clear();

    AddTicker(a, "a2");
    Destroy(b1);
    AddTicker(CreateObject("c"), "c1");
    engine.Step();  // b1 goes at the end of this frame; the new ones have started by the next
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "a2", "c1"}));

    AddTicker(b, "b2");
    engine.Step();
    a.GetComponent<Ticker>()->switchOff = true;
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "b2", "c1"}));  // a switched off after a1: not a2
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b2", "c1"}));
    a.SetActive(true);
    a.GetComponent<Ticker>()->switchOff = false;
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "a2", "b2", "c1"}));
}

// A hook that switches a later object on or off changes the rest of the same pass: the object switched off is not
// called, the one switched back on is (it had started before), in both directions frame after frame.
TEST_F(LifecycleTest, AHookSwitchingALaterObjectChangesTheSamePass) {
    auto& a = CreateObject("a");
    auto& b = CreateObject("b");
    auto& c = CreateObject("c");
    Ticker& a1 = AddTicker(a, "a1");
    AddTicker(b, "b1");
    AddTicker(c, "c1");
    engine.RunFrames(2);
    a1.flip = &b;
    const std::vector<std::vector<std::string>> expected = {
        {"a1", "c1"}, {"a1", "b1", "c1"}, {"a1", "c1"}, {"a1", "b1", "c1"}};
    for (const auto& frame : expected) {
        g_calls.clear();
        engine.Step();
        EXPECT_EQ(g_calls, frame);
    }
    a1.flip = nullptr;
    b.SetActive(false);
    c.SetActive(false);
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1"}));
    c.SetActive(true);
    g_calls.clear();
    engine.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "c1"}));
}

// Components switched off for a while, by their own flag or by their object, are called again in their own place
// once switched back on, however many frames they sat out.
TEST_F(LifecycleTest, ComponentsSwitchedOffForAWhileComeBackInTheirPlace) {
    auto& a = CreateObject("a");
    auto& b = CreateObject("b");
    AddTicker(a, "a1");
    Ticker& b1 = AddTicker(b, "b1");
    AddTicker(b, "b2");
    AddTicker(CreateObject("c"), "c1");
    engine.RunFrames(2);
    const auto frame = [&] {
        g_calls.clear();
        engine.Step();
        return g_calls;
    };
    b1.SetEnabled(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b2", "c1"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b2", "c1"}));
    b1.SetEnabled(true);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "b2", "c1"}));
    b.SetActive(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "c1"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "c1"}));
    b.SetActive(true);
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "b2", "c1"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"a1", "b1", "b2", "c1"}));
}
