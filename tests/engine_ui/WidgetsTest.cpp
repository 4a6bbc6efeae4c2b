// Sliders, text fields, drop-downs and toggle groups, driven the way a player uses them.
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiNavigator.h"

using namespace engine;
using uitest::UiScene;

namespace {
constexpr glm::vec2 kCentre{640, 360};

// The screen points of a slider's track ends (its handle's sliding area).
std::pair<Vector2, Vector2> TrackEnds(const Slider& s) {
    const auto c = s.handleRect->parentRect()->GetWorldCorners();
    const float y = (c[0].y + c[1].y) * 0.5f;
    return {Vector2(c[0].x, y), Vector2(c[2].x, y)};
}
}  // namespace

TEST(Widgets, DraggingASliderFollowsTheFinger) {
    UiScene s;
    Slider& volume = UiFactory::CreateSlider("Volume", s.root(), 0.0f, 1.0f, 0.0f);
    std::vector<float> heard;
    volume.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    const auto [lo, hi] = TrackEnds(volume);

    s.driver.Drag(lo, lo + (hi - lo) * 0.75f, 5);
    EXPECT_NEAR(volume.value(), 0.75f, 1e-3f);
    ASSERT_FALSE(heard.empty());
    EXPECT_FLOAT_EQ(heard.back(), volume.value());
    for (size_t i = 1; i < heard.size(); ++i) EXPECT_GT(heard[i], heard[i - 1]);
    // The handle sits at the value; the fill reaches it.
    EXPECT_NEAR(volume.handleRect->screenCenter().x, (lo + (hi - lo) * 0.75f).x, 0.5f);
    EXPECT_FLOAT_EQ(volume.fillRect->anchorMax.x, 0.75f);

    // Past the end it stays at the maximum; a tap jumps; whole numbers round.
    s.driver.Drag(lo + (hi - lo) * 0.5f, hi + Vector2(200, 0), 3);
    EXPECT_FLOAT_EQ(volume.value(), 1.0f);
    volume.minValue = 0;
    volume.maxValue = 10;
    volume.wholeNumbers = true;
    s.driver.TapAt(lo + (hi - lo) * 0.33f);
    EXPECT_FLOAT_EQ(volume.value(), 3.0f);

    // Not interactable: the finger does nothing.
    volume.interactable = false;
    const size_t before = heard.size();
    s.driver.Drag(lo, hi, 3);
    EXPECT_FLOAT_EQ(volume.value(), 3.0f);
    EXPECT_EQ(heard.size(), before);
}

TEST(Widgets, VerticalAndReversedSlidersReadTheirAxis) {
    UiScene s;
    Slider& v = UiFactory::CreateSlider("Throttle", s.root(), 0.0f, 100.0f, 0.0f);
    v.GetComponent<RectTransform>()->sizeDelta = {60, 300};
    v.direction = Slider::Direction::TopToBottom;
    // A drag from just inside the top edge to a quarter of the way down.
    const auto c = v.GetComponent<RectTransform>()->GetWorldCorners();
    const Vector2 top((c[1].x + c[2].x) * 0.5f, c[1].y - 1);
    s.driver.Drag(top, top + Vector2(0, -74), 4);
    EXPECT_NEAR(v.value(), 25.0f, 0.5f);
}

TEST(Widgets, TextFieldEndsTheEditWithWhatWasTyped) {
    UiScene s;
    InputField& name = UiFactory::CreateInputField("PlayerName", s.root(), "Your name");
    name.characterLimit = 8;
    std::vector<std::string> ended;
    name.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });

    // Typing before the field has the keyboard goes nowhere.
    s.driver.Type("lost");
    EXPECT_EQ(name.text(), "");

    ASSERT_TRUE(s.driver.Tap("Canvas/PlayerName"));
    EXPECT_TRUE(name.isFocused());
    EXPECT_TRUE(WindowEvents::textInputWanted());
    s.driver.Type("Zoë ");
    s.script.TypeText("Racer");  // the window's own text events
    s.Frames();
    EXPECT_EQ(name.text(), "Zoë Race");  // eight characters, nine bytes
    s.driver.Backspace(6);
    EXPECT_EQ(name.text(), "Zo");
    EXPECT_EQ(name.textComponent->text(), "Zo");
    EXPECT_TRUE(ended.empty());

    s.script.TapKey(Key::Return);
    s.Frames();
    EXPECT_EQ(ended, std::vector<std::string>{"Zo"});
    EXPECT_FALSE(name.isFocused());
    EXPECT_FALSE(WindowEvents::textInputWanted());

    // Tapping elsewhere also ends an edit, once.
    s.driver.Tap("Canvas/PlayerName");
    s.driver.Type("e");
    s.driver.TapAt({5, 5});
    s.Frames(3);
    EXPECT_EQ(ended, (std::vector<std::string>{"Zo", "Zoe"}));
}

TEST(Widgets, DropdownChoosesFromItsList) {
    UiScene s;
    Dropdown& quality = UiFactory::CreateDropdown("Quality", s.root(), {"Low", "Medium", "High"});
    std::vector<int> heard;
    quality.onValueChanged.AddListener([&](int v) { heard.push_back(v); });
    s.Frames();
    EXPECT_EQ(quality.captionText->text(), "Low");

    ASSERT_TRUE(s.driver.Tap("Canvas/Quality"));
    EXPECT_TRUE(quality.IsExpanded());
    ASSERT_TRUE(s.driver.Tap("Canvas/Quality List/Item 2"));
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(quality.value(), 2);
    EXPECT_EQ(quality.captionText->text(), "High");
    EXPECT_EQ(heard, std::vector<int>{2});
    s.Frames();
    EXPECT_EQ(UiDriver::FindElement("Canvas/Quality List"), nullptr);

    // Open, then tap beside the list: closed, nothing chosen; choosing the same item raises nothing.
    s.driver.Tap("Canvas/Quality");
    s.driver.TapAt({1200, 700});
    EXPECT_FALSE(quality.IsExpanded());
    s.driver.Tap("Canvas/Quality");
    s.driver.Tap("Canvas/Quality List/Item 2");
    EXPECT_EQ(heard, std::vector<int>{2});
}

TEST(Widgets, ToggleGroupKeepsOneOn) {
    UiScene s;
    ToggleGroup& group = s.canvas.gameObject().AddComponent<ToggleGroup>();
    const char* names[] = {"Touch", "Tilt", "Steer"};
    std::vector<Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i) {
        Toggle& t = UiFactory::CreateToggle(names[i], s.root(), names[i], i == 0);
        t.GetComponent<RectTransform>()->anchoredPosition = {0, 100.0f - 100.0f * i};
        t.SetGroup(&group);
        t.onValueChanged.AddListener(
            [&heard, n = names[i]](bool on) { heard.push_back(std::string(n) + (on ? " on" : " off")); });
        toggles.push_back(&t);
    }
    s.driver.Tap("Canvas/Tilt");
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"Touch off", "Tilt on"}));
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[1]->graphic->enabled());

    // Tapping the one that is on leaves it on.
    s.driver.Tap("Canvas/Tilt");
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(heard.size(), 2u);

    group.allowSwitchOff = true;
    s.driver.Tap("Canvas/Tilt");
    EXPECT_FALSE(group.AnyTogglesOn());
}

TEST(Widgets, KeysWorkTogglesDropdownsAndSliders) {
    UiScene s;
    const auto place = [](Component& c, Vector2 at, Vector2 size) {
        RectTransform* r = c.GetComponent<RectTransform>();
        r->anchoredPosition = at;
        r->sizeDelta = size;
    };
    Toggle& tilt = UiFactory::CreateToggle("Tilt", s.root(), "TILT", false);
    place(tilt, {0, 200}, {200, 50});
    Dropdown& quality = UiFactory::CreateDropdown("Quality", s.root(), {"Low", "Medium", "High"});
    place(quality, {0, 120}, {200, 50});
    Slider& volume = UiFactory::CreateSlider("Volume", s.root(), 0.0f, 1.0f, 0.5f);
    place(volume, {0, -100}, {300, 40});
    int mutes = 0;
    s.CountingButton("Mute", {300, -100}, {64, 64}, mutes);
    UiNavigator& keys = s.canvas.gameObject().AddComponent<UiNavigator>();
    int backs = 0;
    keys.onBack.AddListener([&] { ++backs; });
    s.Frames();
    const auto press = [&](Key key) {
        keys.PressKey(key);
        s.Frames();
    };
    const auto focusedName = [&] { return keys.focused() ? keys.focused()->gameObject().name() : std::string(); };

    press(Key::DownArrow);
    EXPECT_EQ(focusedName(), "Tilt");
    press(Key::Return);
    EXPECT_TRUE(tilt.isOn());

    // Return opens the list on the chosen option; the arrows stay on the list until it closes.
    press(Key::DownArrow);
    ASSERT_EQ(focusedName(), "Quality");
    press(Key::Return);
    ASSERT_TRUE(quality.IsExpanded());
    EXPECT_EQ(focusedName(), "Item 0");
    press(Key::DownArrow);
    EXPECT_EQ(focusedName(), "Item 1");
    press(Key::Return);
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(quality.value(), 1);
    EXPECT_EQ(focusedName(), "Quality");
    // Escape closes an open list and nothing else.
    press(Key::Return);
    ASSERT_TRUE(quality.IsExpanded());
    press(Key::Escape);
    EXPECT_FALSE(quality.IsExpanded());
    EXPECT_EQ(quality.value(), 1);
    EXPECT_EQ(backs, 0);
    EXPECT_EQ(focusedName(), "Quality");

    // Left and Right move a slider a tenth at a time; at its end the focus moves on.
    press(Key::DownArrow);
    ASSERT_EQ(focusedName(), "Volume");
    press(Key::RightArrow);
    EXPECT_NEAR(volume.value(), 0.6f, 1e-4f);
    press(Key::LeftArrow);
    press(Key::LeftArrow);
    EXPECT_NEAR(volume.value(), 0.4f, 1e-4f);
    volume.SetValue(1.0f);
    press(Key::RightArrow);
    EXPECT_EQ(focusedName(), "Mute");
    EXPECT_FLOAT_EQ(volume.value(), 1.0f);
    press(Key::Return);
    EXPECT_EQ(mutes, 1);
    press(Key::Escape);
    EXPECT_EQ(backs, 1);
}
