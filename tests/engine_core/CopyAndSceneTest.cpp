// Template copies and scene switches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

using namespace engine;

namespace {
class Wheel : public Behaviour {
    BR_COMPONENT(Wheel)
public:
    float radius = 0.3f;
};

// Holds one Ref of each kind a copy has to deal with: to a component on a child, to something
// outside the tree, and to itself.
class Car : public Behaviour {
    BR_COMPONENT(Car)
public:
    float topSpeed = 100;
    Ref<Wheel> frontWheel;
    Ref<Transform> target;  // points outside the template
    Ref<Car> self;
    int awakeCount = 0;
    // Taken down inside Awake, so it shows whether the fields were copied before the copy woke:
    // 180 in the test if they were, the default 100 if not.
    float topSpeedAtAwake = 0;
    void Awake() override {
        ++awakeCount;
        topSpeedAtAwake = topSpeed;
    }
    // Lists target too: remap leaves a Ref that points outside the copied tree as it is, so a
    // class can pass its Refs without sorting them.
    void RemapRefs(RefRemap& remap) override {
        remap(frontWheel);
        remap(target);
        remap(self);
    }
};

// A class whose RemapRefs forgets fields: the copy would steer the template's wheels.
class ForgetfulCar : public Behaviour {
    BR_COMPONENT(ForgetfulCar)
public:
    struct Axle {
        Ref<Wheel> left;
        float width = 1.5f;
    };
    Ref<Wheel> listed;
    Ref<Wheel> forgotten;
    std::vector<Axle> axles;    // Refs inside a container are found as well
    Ref<Transform> outsideRef;  // outside the tree: not a stray, whether listed or not
    // Leaves out forgotten and axles on purpose; in a copy they keep pointing at the template's
    // wheels, which Instantiate must notice.
    void RemapRefs(RefRemap& remap) override { remap(listed); }
};
}  // namespace

TEST(CopyTest, InstantiateCopiesFieldsAndRemapsReferencesInsideTheCopy) {
    Engine engine;
    // Made in the running scene and not under the template, so Instantiate has no copy of it to
    // redirect target to.
    auto& outside = CreateObject("finish");
    SceneObject& tmpl = engine.templates().CreateObject("Truck");
    auto& wheelObj = engine.templates().CreateObject("FL", &tmpl.transform());
    auto& wheel = wheelObj.AddComponent<Wheel>();
    wheel.radius = 0.45f;
    auto& car = tmpl.AddComponent<Car>();
    car.topSpeed = 180;
    car.frontWheel = &wheel;
    car.target = &outside.transform();
    car.self = &car;
    EXPECT_EQ(car.awakeCount, 0);  // templates never wake

    // The copy wakes before Instantiate returns: awakeCount is already 1 below, with no engine
    // step in between.
    SceneObject& copy = Instantiate(tmpl, Vector3(5, 0, 0), Quaternion(1, 0, 0, 0));
    Car* c = copy.GetComponent<Car>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy.name(), "Truck(Clone)");
    EXPECT_EQ(c->topSpeed, 180);
    EXPECT_EQ(c->awakeCount, 1);
    EXPECT_EQ(c->topSpeedAtAwake, 180);
    EXPECT_EQ(copy.transform().position(), Vector3(5, 0, 0));
    ASSERT_TRUE(c->frontWheel);
    EXPECT_NE(c->frontWheel.get(), &wheel);
    // Differing from the template's wheel is not enough; the Ref must lead to the wheel on the
    // copy's own child.
    EXPECT_EQ(&c->frontWheel->gameObject(), &copy.transform().GetChild(0)->gameObject());
    EXPECT_EQ(c->frontWheel->radius, 0.45f);
    EXPECT_EQ(c->self.get(), c);
    EXPECT_EQ(c->target.get(), &outside.transform());  // outside stays
    EXPECT_EQ(copy.transform().GetChild(0)->gameObject().name(), "FL");
}

TEST(CopyTest, ACopyStillPointingIntoItsOriginalIsReportedWithItsClass) {
    Engine engine;
    std::vector<std::string> errors;
    // The sink writes to errors by reference, so it is detached before that vector goes out of
    // scope. Other log levels are skipped to keep the counts below exact.
    const int sink = Log::AttachSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    auto& outside = CreateObject("finish");
    SceneObject& tmpl = engine.templates().CreateObject("Truck");
    auto& front = engine.templates().CreateObject("FL", &tmpl.transform()).AddComponent<Wheel>();
    auto& rear = engine.templates().CreateObject("RL", &tmpl.transform()).AddComponent<Wheel>();
    auto& car = tmpl.AddComponent<ForgetfulCar>();
    car.listed = &front;
    car.outsideRef = &outside.transform();

    Instantiate(tmpl);
    // errors.front() is evaluated only when the expectation fails, and then the vector is not
    // empty.
    EXPECT_TRUE(errors.empty()) << errors.front();  // every Ref into the tree is listed

    car.forgotten = &front;
    Instantiate(tmpl);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0],
              "The copy of the ForgetfulCar of \"Truck\" still points at the Wheel of \"FL\" in the original: "
              "ForgetfulCar::RemapRefs misses a Ref field.");

    errors.clear();
    // With the first stray cleared, the only one left sits inside the vector. It points at RL
    // instead of FL, so the message proves that the Ref in the container was the one found.
    car.forgotten.reset();
    car.axles.push_back({&rear});
    Instantiate(tmpl);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the Wheel of \"RL\""), std::string::npos) << errors[0];
    Log::DetachSink(sink);
}

TEST(CopyTest, RefReadsNullOnceItsTargetIsGone) {
    Engine engine;
    auto& obj = CreateObject("ghost");
    // The Ref does not keep its target alive. DestroyImmediate removes the object on the spot, so
    // no frame has to end before the Ref reads null.
    Ref<Wheel> w = &obj.AddComponent<Wheel>();
    DestroyImmediate(obj);
    EXPECT_FALSE(w);
    EXPECT_EQ(w.get(), nullptr);
    // A new object reusing the slot is not mistaken for the old one.
    auto& again = CreateObject("again");
    again.AddComponent<Wheel>();
    EXPECT_FALSE(w);
}

TEST(SceneTest, LoadingReplacesTheSceneAndKeepsPersistentObjects) {
    Engine engine;
    engine.scenes().Register("Menu", [](Scene& s) { s.CreateObject("MenuRoot"); });
    // A scene can be given as a list of stages instead of one function, which lets an asynchronous
    // load report progress between them.
    engine.scenes().Register("Race", std::vector<SceneManager::Stage>{
                                         [](Scene& s) { s.CreateObject("Track"); },
                                         [](Scene& s) { s.CreateObject("Grid"); },
                                         [](Scene& s) { s.CreateObject("Cars"); },
                                     });
    // Menu is complete when this returns, so Ads is created in it and would go with it but for
    // DontDestroyOnLoad.
    ASSERT_TRUE(engine.scenes().LoadSceneNow("Menu"));
    auto& ads = CreateObject("Ads");
    DontDestroyOnLoad(ads);
    // Tells whether the object survived without touching the plain reference, which would dangle
    // if it had not.
    Ref<SceneObject> adsRef(&ads);

    auto op = engine.scenes().LoadSceneAsync("Race");
    std::vector<float> progress;
    // The load advances inside engine.Step(), so the loop has to keep stepping until the operation
    // reports that it is done.
    while (!op->isDone) {
        engine.Step();
        progress.push_back(op->progress);
    }
    EXPECT_GE(progress.size(), 3u);
    // Strictly greater: a frame that leaves progress unchanged fails as well as one that falls
    // back.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(engine.scene().name(), "Race");
    EXPECT_EQ(Find("MenuRoot"), nullptr);
    EXPECT_NE(Find("Cars"), nullptr);
    EXPECT_TRUE(adsRef);
    EXPECT_EQ(Find("Ads"), &ads);

    LogCapture log;
    // The error is expected, so it is kept off the console while LogCapture still receives it. The
    // switch belongs to Log as a whole, hence it is turned on again right after the call.
    Log::SetStderrEnabled(false);
    EXPECT_FALSE(engine.scenes().LoadScene("Nowhere"));
    Log::SetStderrEnabled(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene \"Nowhere\" is not registered"));
}
