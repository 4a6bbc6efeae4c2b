// The garage's turntable, stat bars and orbiting camera on the real menu scene, with a scripted finger and mouse.
#include <gtest/gtest.h>

#include <cmath>

#include "MenuFixture.h"
#include "engine/core/Vec.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/menu/MenuCamera.h"

namespace menutest {
namespace {

using Trelvik::MenuCamera;

class Showroom : public MenuFixture {
protected:
    void OpenGarage() {
        OpenMenu();
        Tap("Garage");
        ASSERT_EQ(Menu().state, State::VehicleSelect);
        ASSERT_TRUE(Menu().SecondCamera->activeInHierarchy());
    }
    engine::Transform& Model() { return *Menu().menuVehicles[static_cast<size_t>(MenuManager::vehicleIndex)].vehicle; }
    float Yaw() {
        const engine::Vector3 ahead = Model().rotation() * engine::Vector3(0, 0, 1);
        return std::atan2(ahead.x, ahead.z) * 57.2957795f;
    }
    // Where the vehicle's body is on the screen.
    engine::Vector2 OnTheModel() {
        const engine::Camera* camera = engine::Camera::main();
        const engine::Vector3 p = camera->WorldToScreenPoint(Model().position() + engine::Vector3(0, 0.7f, 0));
        return {p.x, p.y};
    }
    // Finger 1 comes down, moves by dx pixels a frame for `moves` frames, and lifts at screen x `liftX`.
    void Drag(engine::Vector2 from, float dx, int moves, float liftX) {
        keys->TouchDown(1, from);
        engine.RunFrames(1);
        engine::Vector2 at = from;
        for (int i = 0; i < moves; ++i) {
            at.x += dx;
            keys->TouchMove(1, at);
            engine.RunFrames(1);
        }
        keys->TouchMove(1, {liftX, at.y});
        engine.RunFrames(1);
        keys->TouchUp(1);
        engine.RunFrames(1);
    }
};

// Degrees from a to b, the short way round.
float Turned(float a, float b) {
    return std::remainder(b - a, 360.0f);
}

TEST_F(Showroom, TheVehicleTurnsByItselfAndAfterADragTheWayItWasLeft) {
    OpenGarage();
    EXPECT_TRUE(Menu().autoRotateVehicles);
    float before = Yaw();
    engine.RunGameSeconds(1.0);
    EXPECT_NEAR(Turned(before, Yaw()), 5.0f, 0.3f) << "five degrees a second";

    // Grabbed: it stops turning by itself and follows the finger, the opposite way to its movement.
    const engine::Vector2 grab = OnTheModel();
    keys->TouchDown(1, grab);
    engine.RunFrames(1);
    EXPECT_TRUE(Menu().raycastTarget);
    EXPECT_FALSE(Menu().autoRotateVehicles);
    before = Yaw();
    keys->TouchMove(1, grab + engine::Vector2(20, 0));
    engine.RunFrames(1);
    EXPECT_NEAR(Turned(before, Yaw()), -20.0f, 0.5f);
    // Lifted in the right half of the screen: it turns by itself again, the other way.
    keys->TouchMove(1, {engine::Screen::width() * 0.8f, grab.y});
    engine.RunFrames(1);
    keys->TouchUp(1);
    engine.RunFrames(1);
    EXPECT_FALSE(Menu().raycastTarget);
    EXPECT_TRUE(Menu().autoRotateVehicles);
    EXPECT_EQ(Menu().rotateDir, -1.0f);
    before = Yaw();
    engine.RunGameSeconds(1.0);
    EXPECT_NEAR(Turned(before, Yaw()), -5.0f, 0.3f);

    // Lifted in the left half: back to the first direction.
    Drag(OnTheModel(), -10.0f, 3, engine::Screen::width() * 0.2f);
    EXPECT_EQ(Menu().rotateDir, 1.0f);
}

TEST_F(Showroom, APressBesideTheVehicleLeavesItTurning) {
    OpenGarage();
    // The sky above the showroom, and the floor near the screen's bottom edge between the buttons.
    for (const engine::Vector2 at : {engine::Vector2(engine::Screen::width() * 0.5f, engine::Screen::height() - 130.0f),
                                     engine::Vector2(engine::Screen::width() * 0.5f, 160.0f)}) {
        const float before = Yaw();
        Drag(at, 15.0f, 4, at.x + 60.0f);
        EXPECT_TRUE(Menu().autoRotateVehicles);
        EXPECT_FALSE(Menu().raycastTarget);
        EXPECT_EQ(Menu().rotateDir, 1.0f);
        EXPECT_GT(Turned(before, Yaw()), 0.0f) << "the finger did not turn it";
    }
}

TEST_F(Showroom, StatBarsGlideToTheVehicleOnShow) {
    OpenGarage();
    engine.RunGameSeconds(3.0);
    const auto& vehicles = Menu().menuVehicles;
    ASSERT_GE(vehicles.size(), 2u);
    EXPECT_NEAR(Menu().speed->fillAmount, vehicles[0].speed, 1e-3f);
    EXPECT_NEAR(Menu().braking->fillAmount, vehicles[0].braking, 1e-3f);
    const float from = Menu().handling->fillAmount;
    const float goal = vehicles[1].handling;
    ASSERT_GT(std::abs(goal - from), 0.05f) << "the first two vehicles handle alike";
    Tap("NextArrow", 0.2);
    // Part of the way after a fifth of a second (1 - e^-0.6 of it, near enough), all of it after three seconds.
    const float part = (Menu().handling->fillAmount - from) / (goal - from);
    EXPECT_GT(part, 0.35f);
    EXPECT_LT(part, 0.6f);
    engine.RunGameSeconds(3.0);
    EXPECT_NEAR(Menu().handling->fillAmount, goal, 1e-3f);
    EXPECT_NEAR(Menu().accel->fillAmount, vehicles[1].acceleration, 1e-3f);
}

TEST_F(Showroom, TheCameraOrbitsWithTheSecondButtonAndItsPitchStaysWithinLimits) {
    const struct {
        float angle, expected;
    } clamps[] = {{-370.0f, -10.0f}, {400.0f, 40.0f}, {90.0f, 80.0f}, {-30.0f, -20.0f}, {45.0f, 45.0f}};
    for (const auto& c : clamps) EXPECT_FLOAT_EQ(MenuCamera::ClampAngle(c.angle, -20.0f, 80.0f), c.expected);

    OpenGarage();
    MenuCamera& camera = *Menu().menuCamera;
    EXPECT_FALSE(camera.allowTouchOrbit) << "no touch screen: the mouse orbits";
    engine.RunGameSeconds(6.0);
    EXPECT_NEAR(camera.x, -4.0f, 0.1f);
    EXPECT_NEAR(camera.y, 18.0f, 0.1f);
    const float toTarget = engine::Vec::Distance(camera.transform().position(), camera.target->position());
    EXPECT_NEAR(toTarget, camera.distance, 1e-3f);
    EXPECT_GT(camera.transform().position().y, camera.target->position().y) << "a positive pitch looks down";

    // Moving the mouse without the button does nothing; with it, the camera swings round.
    keys->SetAxis("Mouse X", 1.0f);
    engine.RunFrames(30);
    EXPECT_NEAR(camera.velX, -4.0f, 1e-3f);
    keys->HoldButton("Fire2");
    engine.RunFrames(30);
    EXPECT_GT(camera.velX, 60.0f);
    keys->ClearAxis("Mouse X");
    // Hard up, then hard down: the pitch and its goal never leave -20 .. 80.
    for (const float mouseY : {-5.0f, 5.0f}) {
        keys->SetAxis("Mouse Y", mouseY);
        for (int i = 0; i < 200; ++i) {
            engine.RunFrames(1);
            ASSERT_GE(camera.y, -20.0f);
            ASSERT_LE(camera.y, 80.0f);
            ASSERT_GE(camera.velY, -20.0f);
            ASSERT_LE(camera.velY, 80.0f);
        }
    }
    keys->ClearAxis("Mouse Y");
    keys->ReleaseButton("Fire2");

    // Over the stat card the button does not orbit.
    camera.MouseOverRectTransform(false);
    const float goal = camera.velX;
    keys->HoldButton("Fire2");
    keys->SetAxis("Mouse X", 1.0f);
    engine.RunFrames(10);
    EXPECT_EQ(camera.velX, goal);
    keys->ClearOverrides();
    camera.MouseOverRectTransform(true);

    // The wheel zooms within the limits.
    keys->SetAxis("Mouse ScrollWheel", 1.0f);
    engine.RunFrames(120);
    keys->ClearAxis("Mouse ScrollWheel");
    engine.RunGameSeconds(8.0);
    EXPECT_NEAR(camera.distance, camera.distanceMin, 0.05f);
}

}  // namespace
}  // namespace menutest
