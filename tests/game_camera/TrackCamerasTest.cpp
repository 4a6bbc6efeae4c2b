// The replay's cinematic camera, the orbiting camera and the camera shake.
#include "CameraFixture.h"
#include "game/presentation/CinematicCamera.h"
#include "game/presentation/OrbitAroundCamera.h"
#include "game/presentation/S_CameraShake.h"

namespace cameratest {
namespace {

using Trelvik::CinematicCamera;

// Build stages a whole scene, after which a test runs frames and reads the camera's transform, or
// lens for the field of view. Both car and lens are set by Build, so they refer to the latest
// scene built, and lens is null before the first call.
class Cinematic : public CameraFixture {
protected:
    // Camera points along x at the given positions, under one holder; the car stands at the origin.
    CinematicCamera& Build(const std::vector<Vector3>& points) {
        engine.scene().BeginBuild();
        car = &PlayerCar();
        SceneObject& holder = engine::CreateObject("CameraPoints");
        int n = 0;
        // n goes up before it is used, so the first position becomes Point1; the tests compare
        // NowInindex with these names.
        for (const Vector3& p : points)
            engine::CreateObject("Point" + std::to_string(++n), &holder.transform()).transform().SetPosition(p);
        SceneObject& object = engine::CreateObject("CinematicCamera");
        lens = &object.AddComponent<engine::Camera>();
        CinematicCamera& camera = object.AddComponent<CinematicCamera>();
        camera.CameraPositionsParent = holder.transform();
        engine.scene().EndBuild();
        return camera;
    }
    engine::Camera* lens = nullptr;
};

TEST_F(Cinematic, StandsAtTheNearestPointAndWatchesTheCar) {
    // Seen from the car at the origin, the points lie 40, about 12.17, about 12.17 and 50 away, so
    // Point2 and Point3 tie for nearest.
    CinematicCamera& camera = Build({{40, 0, 0}, {0, 2, 12}, {-12, 2, 0}, {0, 0, -50}});
    engine.RunFrames(1);
    ASSERT_EQ(camera.cameraPositions.size(), 4u);  // the holder itself is no point

    engine.RunFrames(1);
    EXPECT_EQ(camera.NowInindex, "Point2");  // a tie: the earlier point stays
    EXPECT_EQ(camera.closestPosition->name(), "Point2");
    EXPECT_EQ(camera.transform().position(), Vector3(0, 2, 12));
    // With the car at the origin, the negated camera position is the direction to the car. A dot
    // product above 0.9999 allows an aim error of about 0.8 degrees.
    const Vector3 towards = engine::Vec::Normalized(-camera.transform().position());
    EXPECT_GT(engine::Vec::Dot(camera.transform().forward(), towards), 0.9999f);

    // Point1 is now 10 away and Point2 about 32.4, so the choice has to change within one frame.
    car->transform().SetPosition(Vector3(30, 0, 0));
    engine.RunFrames(1);
    EXPECT_EQ(camera.NowInindex, "Point1");
}

TEST_F(Cinematic, FieldOfViewNarrowsNearAndOpensUpFarAway) {
    struct Case {
        float distance;
        float fieldOfView;
    };
    // The expected values fit 60 - 900 / distance with a floor of 30: 60 gives 45, 300 gives 57,
    // and 30 or less gives 30.
    for (Case c :
         {Case{15.0f, 30.0f}, Case{60.0f, 45.0f}, Case{30.0f, 30.0f}, Case{0.0f, 30.0f}, Case{300.0f, 57.0f}}) {
        CinematicCamera& camera = Build({{c.distance, 0, 0}});
        // The zoom is gradual, so it gets 15 s at 60 frames a second to settle within the
        // tolerance.
        engine.RunFrames(900);
        EXPECT_NEAR(lens->fieldOfView, c.fieldOfView, 1e-3f) << c.distance;
        // All rounds share one engine, so this round's camera, car and holder must go before Build
        // creates others with the same names.
        engine::DestroyImmediate(camera.gameObject());
        engine::DestroyImmediate(*car);
        engine::DestroyImmediate(*engine::Find("CameraPoints"));
    }
}

TEST_F(Cinematic, ZoomKeepsGoingWhileTheGameIsFrozen) {
    Build({{60, 0, 0}});
    engine.RunFrames(1);
    const float before = lens->fieldOfView;
    engine::Time::SetTimeScale(0.0f);
    // One second of real time passes with game time stopped, so a zoom driven by scaled time would
    // not move at all.
    engine.RunFrames(60);
    EXPECT_LT(lens->fieldOfView, before - 5.0f);
}

TEST_F(Cinematic, NothingHappensUntilThereIsACarAndAPoint) {
    engine.scene().BeginBuild();
    SceneObject& object = engine::CreateObject("CinematicCamera");
    object.transform().SetPosition(Vector3(1, 2, 3));
    CinematicCamera& camera = object.AddComponent<CinematicCamera>();
    engine.scene().EndBuild();
    engine.RunFrames(3);
    EXPECT_EQ(object.transform().position(), Vector3(1, 2, 3));
    EXPECT_TRUE(camera.NowInindex.empty());
}

TEST_F(CameraFixture, OrbitCircles0nRealTime) {
    engine.scene().BeginBuild();
    SceneObject& centre = engine::CreateObject("Turntable");
    centre.transform().SetPosition(Vector3(10, 0, 0));
    Trelvik::OrbitAroundCamera& orbit = engine::CreateObject("OrbitCamera").AddComponent<Trelvik::OrbitAroundCamera>();
    orbit.target = centre.transform();
    engine.scene().EndBuild();

    engine::Time::SetTimeScale(0.0f);  // a paused game does not stop it
    engine.RunFrames(60 * 18);         // 18 s at 5°/s: a quarter turn
    EXPECT_NEAR(orbit.x, 90.0f, 0.01f);
    const Vector3 at = orbit.transform().position();
    // A quarter turn puts the camera 7 units from the centre along negative x, and 1 above it.
    EXPECT_NEAR(at.x, 10.0f - 7.0f, 1e-3f);
    EXPECT_NEAR(at.y, 1.0f, 1e-3f);
    EXPECT_NEAR(at.z, 0.0f, 1e-3f);
    const Vector3 towards = engine::Vec::Normalized(centre.transform().position() - at);
    EXPECT_GT(engine::Vec::Dot(orbit.transform().forward(), towards), 0.9999f);
}

TEST_F(CameraFixture, ShakeStaysWithinItsAmountAndSettlesBack) {
    engine.scene().BeginBuild();
    SceneObject& rig = engine::CreateObject("Rig");
    SceneObject& object = engine::CreateObject("Camera", &rig.transform());
    object.transform().SetLocalPosition(Vector3(0, 2, -4));
    Trelvik::S_CameraShake& shake = object.AddComponent<Trelvik::S_CameraShake>();
    engine.scene().EndBuild();
    EXPECT_EQ(Trelvik::S_CameraShake::_instance.get(), &shake);

    const Vector3 rest(0, 2, -4);
    shake.Shake(0.5f, 0.3f);
    bool moved = false;
    // 25 frames are about 0.42 s, inside the 0.5 s shake; ten more end it at about 0.58 s.
    for (int frame = 0; frame < 25; ++frame) {
        const float off = engine::Vec::Distance(object.transform().localPosition(), rest);
        EXPECT_LE(off, 0.3f + 1e-5f);
        moved = moved || off > 0.01f;
        engine.RunFrames(1);
    }
    EXPECT_TRUE(moved);
    engine.RunFrames(10);
    EXPECT_EQ(object.transform().localPosition(), rest);

    // A new shake replaces the running one; the rest stays the one from creation.
    shake.Shake(5.0f, 1.0f);
    engine.RunFrames(10);
    shake.Shake(0.1f, 0.05f);
    // Three frames are half of the new 0.1 s shake. The old one had over 4 s left and could reach
    // 1.0, so staying within 0.05 proves it was replaced.
    engine.RunFrames(3);
    EXPECT_LE(engine::Vec::Distance(object.transform().localPosition(), rest), 0.05f + 1e-5f);
    engine.RunFrames(10);
    EXPECT_EQ(object.transform().localPosition(), rest);
}

}  // namespace
}  // namespace cameratest
