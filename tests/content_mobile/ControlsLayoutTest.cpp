// The on-screen controls on the screens of phones: every control on screen, none on another, and none over the
// HUD's numbers (position, lap, standings, lap times, speed, gear and nitro, the countdown).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceScreenRig.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::SceneObject;

struct Box {
    std::string name;
    float left, bottom, right, top;
    bool Overlaps(const Box& o) const { return left < o.right && o.left < right && bottom < o.top && o.bottom < top; }
};

Box ScreenBox(const SceneObject& o, const std::string& name) {
    const auto c = engine::RectTransform::Of(o)->GetWorldCorners();
    return {name, c[0].x, c[0].y, c[2].x, c[2].y};
}

// The HUD elements whose numbers and words the player reads while racing.
const char* const kHud[] = {"PositionBox", "Standings",   "LapTimes", "TotalTime",    "Speedometer",
                            "Gear",        "GearCaption", "Nitro",    "NitroCaption", "Countdown"};
const char* const kPanels[] = {"TouchPanel", "TiltPanel", "SteerPanel"};

class ControlsLayout : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(ControlsLayout, EveryControlIsOnScreenClearOfTheHudAndOfEachOther) {
    const glm::ivec2 screen = GetParam();
    racescreen::Rig rig(screen);
    engine::Engine& engine = rig.engine;
    Trelvik::RaceUI& display = *rig.display;
    Trelvik::MobileControlManager& controls = *rig.controls;
    // The race panel as it is while racing.
    display.racePanel->SetActive(true);
    engine.RunFrames(1);

    const engine::Transform& race = display.racePanel->transform();
    std::vector<Box> hud;
    for (const char* name : kHud) {
        const engine::Transform* t = race.Find(name);
        ASSERT_NE(t, nullptr) << name;
        hud.push_back(ScreenBox(t->gameObject(), name));
    }
    for (const char* panel : kPanels) {
        // Shown as the manager shows it: upright screens place the keys anew as the panel comes up.
        engine::SceneObject& shown = controls.transform().Find(panel)->gameObject();
        shown.SetActive(true);
        engine.RunFrames(1);
        std::vector<Box> keys;
        for (const char* group : {panel, "Actions"})
            for (engine::Transform* key : controls.transform().Find(group)->children())
                keys.push_back(ScreenBox(key->gameObject(), std::string(group) + "/" + key->gameObject().name()));
        for (size_t i = 0; i < keys.size(); ++i) {
            const Box& k = keys[i];
            EXPECT_TRUE(k.left >= 0 && k.bottom >= 0 && k.right <= screen.x && k.top <= screen.y) << k.name;
            for (const Box& h : hud) EXPECT_FALSE(k.Overlaps(h)) << k.name << " over " << h.name;
            for (size_t j = i + 1; j < keys.size(); ++j)
                EXPECT_FALSE(k.Overlaps(keys[j])) << k.name << " on " << keys[j].name;
        }
        shown.SetActive(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, ControlsLayout, racescreen::kScreens, racescreen::ScreenName);

}  // namespace
