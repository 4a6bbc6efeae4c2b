// Taps, listeners, overlapping targets, several fingers, hover and clicks by name.
#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"

using namespace engine;
using uitest::UiScene;

namespace {
// Plays scripted fingers and a hovering mouse into a headless scene and checks which buttons,
// handlers and named calls hear them. Each test builds its own UiScene, places targets around the
// middle of the default 1280 by 720 screen, scripts input and then runs frames, because queued
// input takes effect when a frame runs. Results come back through counters and logs that the
// listeners write to by reference, so an unwanted extra call shows up as plainly as a lost one.
constexpr glm::vec2 kCentre{640, 360};

// Records what the event system sent it.
class PointerLog : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerClickHandler {
    BR_COMPONENT(PointerLog)
public:
    // Entries stand in call order as handler name and pointer id, so "down 0" is finger 0 and
    // "enter -1" is the mouse.
    std::vector<std::string> events;
    void OnPointerDown(PointerEventData& e) override { events.push_back("down " + std::to_string(e.pointerId)); }
    void OnPointerUp(PointerEventData& e) override { events.push_back("up " + std::to_string(e.pointerId)); }
    void OnPointerEnter(PointerEventData& e) override { events.push_back("enter " + std::to_string(e.pointerId)); }
    void OnPointerExit(PointerEventData& e) override { events.push_back("exit " + std::to_string(e.pointerId)); }
    void OnPointerClick(PointerEventData& e) override { events.push_back("click " + std::to_string(e.pointerId)); }
};

// A scene component that screens bind their buttons to by method name.
class PauseMenu : public Behaviour {
    BR_COMPONENT(PauseMenu)
public:
    // The string must match the one passed to onClick.AddCall, since a bound call finds the method
    // by this name.
    PauseMenu() { RegisterInvokable("PauseResume", &PauseMenu::PauseResume); }
    // Counted per instance, which lets the copied-screen test tell the copy's calls from the
    // original's.
    int toggles = 0;
    void PauseResume() { ++toggles; }
};
}  // namespace

// Taps the same spot three times while the listeners change in between. Each listener has its own
// counter, so a stale one that still fired would be seen.
TEST(PointerEvents, TapClicksOnceAndRemovedOrReplacedListenersStaySilent) {
    UiScene s;
    int first = 0;
    Button& b = s.CountingButton("Play", {0, 0}, {200, 60}, first);
    s.FingerTap(3, kCentre);
    // Five idle frames after the finger lifts show that one tap isn't reported again later.
    s.Frames(5);
    EXPECT_EQ(first, 1);

    int second = 0;
    // SetListener drops the listener CountingButton added, so the next tap leaves first at 1 and
    // raises only second.
    const UiListenerId id = b.onClick.SetListener([&] { ++second; });
    s.FingerTap(3, kCentre);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);

    EXPECT_TRUE(b.onClick.RemoveListener(id));
    // An id works once: removing it again reports false.
    EXPECT_FALSE(b.onClick.RemoveListener(id));
    s.FingerTap(3, kCentre);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(b.onClick.listenerCount(), 0u);
}

// Each case pairs a setup, run before any input, with a gesture. The scene is rebuilt per case, so
// a hidden button or a disabled group can't affect the next one.
TEST(PointerEvents, NoClickWhenTheButtonCannotTakeIt) {
    struct Case {
        const char* what;
        std::function<void(UiScene&, Button&)> setUp;
        std::function<void(UiScene&)> tap;
    };
    // This tap would click the button if the setup had changed nothing.
    const auto tap = [](UiScene& s) { s.FingerTap(0, kCentre); };
    const Case cases[] = {
        {"not interactable", [](UiScene&, Button& b) { b.interactable = false; }, tap},
        {"group switched off",
         [](UiScene& s, Button&) { s.canvas.gameObject().AddComponent<CanvasGroup>().interactable = false; }, tap},
        {"hidden", [](UiScene&, Button& b) { b.gameObject().SetActive(false); }, tap},
        {"finger lifted off it", [](UiScene&, Button&) {},
         [](UiScene& s) {
             s.script.TouchDown(0, kCentre);
             s.Frames();
             // The button spans x 540 to 740, so moving to 940 takes the finger off it before it
             // lifts.
             s.script.TouchMove(0, kCentre + glm::vec2(300, 0));
             s.Frames();
             s.script.TouchUp(0);
             s.Frames();
         }},
        {"touch cancelled", [](UiScene&, Button&) {},
         [](UiScene& s) {
             s.script.TouchDown(0, kCentre);
             s.Frames();
             // A cancel ends the touch without a release, so the press must not turn into a click.
             s.script.TouchCancel(0);
             s.Frames();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        int clicks = 0;
        Button& b = s.CountingButton("Go", {0, 0}, {200, 60}, clicks);
        c.setUp(s, b);
        c.tap(s);
        EXPECT_EQ(clicks, 0);
    }
}

// Two overlapping buttons share the tapped point, and each case changes one thing that decides
// which of them is hit.
TEST(PointerEvents, AFingerReachesOnlyTheTopMostTarget) {
    struct Case {
        const char* what;
        std::function<void(UiScene&, Button& bottom, Button& top)> setUp;
        // False means the bottom button must get the click, not that nobody does.
        bool topGetsIt;
    };
    const Case cases[] = {
        {"later sibling is on top", [](UiScene&, Button&, Button&) {}, true},
        {"top lets pointers through",
         [](UiScene&, Button&, Button& top) { top.GetComponent<Image>()->raycastTarget = false; }, false},
        {"top group does not block",
         [](UiScene&, Button&, Button& top) { top.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false; },
         false},
        {"bottom moved to the end of the siblings",
         [](UiScene&, Button& bottom, Button&) { bottom.transform().SetAsLastSibling(); }, false},
        {"a canvas with a higher sort order wins whatever was made first",
         [](UiScene& s, Button& bottom, Button&) {
             // Sort order is compared before sibling order: the bottom button moves to a canvas of
             // order 10 and now lies over the one made after it.
             Canvas& over = UiFactory::CreateCanvas("Overlay", 10);
             bottom.transform().SetParent(&over.transform(), false);
             (void)s;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiScene s;
        int bottomClicks = 0, topClicks = 0;
        // Bottom spans x 490 to 690 and top 590 to 790, so x 640 is inside both.
        Button& bottom = s.CountingButton("Bottom", {-50, 0}, {200, 100}, bottomClicks);
        Button& top = s.CountingButton("Top", {50, 0}, {200, 100}, topClicks);
        c.setUp(s, bottom, top);
        s.FingerTap(0, kCentre);  // inside both
        // Checking both counters proves that exactly one button was clicked, and that the click
        // didn't also fall through.
        EXPECT_EQ(topClicks, c.topGetsIt ? 1 : 0);
        EXPECT_EQ(bottomClicks, c.topGetsIt ? 0 : 1);
    }
}

// Holds two buttons with two fingers and lifts them one at a time, checking that neither release
// disturbs the other press.
TEST(PointerEvents, FingersAreIndependent) {
    UiScene s;
    int leftClicks = 0, rightClicks = 0;
    Button& left = s.CountingButton("Brake", {-400, -200}, {160, 160}, leftClicks);
    Button& right = s.CountingButton("Gas", {400, -200}, {160, 160}, rightClicks);
    // Button positions count from the canvas centre, so the same offset added to kCentre hits the
    // button's middle. Ids 10 and 11 show that fingers needn't be numbered from 0.
    s.script.TouchDown(10, kCentre + glm::vec2(-400, -200));
    s.Frames();
    s.script.TouchDown(11, kCentre + glm::vec2(400, -200));
    s.Frames();
    EXPECT_TRUE(left.isPointerDown());
    EXPECT_TRUE(right.isPointerDown());

    s.script.TouchUp(10);
    s.Frames();
    EXPECT_FALSE(left.isPointerDown());
    EXPECT_TRUE(right.isPointerDown());
    // The click comes with the finger's own release; the right button, still held, has none yet.
    EXPECT_EQ(leftClicks, 1);
    EXPECT_EQ(rightClicks, 0);

    s.script.TouchUp(11);
    s.Frames();
    EXPECT_EQ(rightClicks, 1);
}

TEST(PointerEvents, HandlersHearDownUpClickEnterExitInOrder) {
    UiScene s;
    RectTransform& area = UiFactory::CreateRect("Area", s.root());
    area.sizeDelta = {200, 200};
    area.gameObject().AddComponent<Image>();
    PointerLog& log = area.gameObject().AddComponent<PointerLog>();
    // A child graphic without handlers passes its events up to the area.
    RectTransform& icon = UiFactory::CreateRect("Icon", area.transform());
    // The icon covers the 50 by 50 units under the touch, so the events start there and must climb
    // to the parent that holds the log.
    icon.sizeDelta = {50, 50};
    icon.gameObject().AddComponent<Image>();

    s.script.TouchDown(0, kCentre);
    s.Frames();
    s.script.TouchUp(0);
    s.Frames();
    // A finger doesn't hover, so its enter comes with the press and its exit follows the click.
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter 0", "down 0", "up 0", "click 0", "exit 0"}));

    // The hovering mouse: enter and exit only.
    log.events.clear();
    // 80 to the right is past the icon but still within the area's half width of 100; 300 is
    // outside both. No mouse button is pressed, so neither down nor click may appear.
    s.script.SetMousePosition(kCentre + glm::vec2(80, 0));
    s.Frames();
    s.script.SetMousePosition(kCentre + glm::vec2(300, 0));
    s.Frames();
    EXPECT_EQ(log.events, (std::vector<std::string>{"enter -1", "exit -1"}));
}

TEST(PointerEvents, ListenersMayChangeTheEventOrDestroyTheButton) {
    UiScene s;
    int clicks = 0;
    Button& b = s.CountingButton("Quit", {0, 0}, {200, 60}, clicks);
    int once = 0, added = 0;
    // Declared before the listener and captured by reference, because AddListener returns the id
    // only after the lambda has been made.
    UiListenerId self = 0;
    self = b.onClick.AddListener([&] {
        ++once;
        // Removing the running listener must not make the event skip or repeat the others; clicks
        // still reaches 2 after two taps.
        b.onClick.RemoveListener(self);
        b.onClick.AddListener([&] { ++added; });
    });
    s.FingerTap(0, kCentre);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 0);  // added during the event: hears the next one
    s.FingerTap(0, kCentre);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(clicks, 2);

    // The Ref turns false once its object is destroyed, whereas b must not be touched after that.
    Ref<SceneObject> button(b.gameObject());
    b.onClick.AddListener([&] { DestroyImmediate(b.gameObject()); });
    b.onClick.AddListener([&] { ++added; });  // never reached: the button is gone
    s.FingerTap(0, kCentre);
    EXPECT_FALSE(button);
    // On this tap clicks becomes 3, the listener added during the first tap raises added to 2, and
    // then the button is destroyed.
    EXPECT_EQ(added, 2);
    s.FingerTap(0, kCentre);  // nothing there any more
    EXPECT_EQ(clicks, 3);
}

// Reaches one button by its path in two ways, a driver tap and a direct click, then checks that
// both refuse a hidden one and that a click refuses a disabled one.
TEST(PointerEvents, ScriptsTapAndClickByNamePath) {
    UiScene s;
    PauseMenu& menu = s.canvas.gameObject().AddComponent<PauseMenu>();
    RectTransform& panel = UiFactory::CreateRect("Pause", s.root());
    panel.Stretch();
    Button& resume = UiFactory::CreateButton("Resume", panel.transform(), "Resume");
    resume.onClick.AddCall(menu, "PauseResume");

    EXPECT_TRUE(s.driver.Tap("Canvas/Pause/Resume"));
    EXPECT_EQ(menu.toggles, 1);
    EXPECT_TRUE(UiDriver::Click("Canvas/Pause/Resume"));
    EXPECT_EQ(menu.toggles, 2);

    // Must exist before the failing calls to catch their messages. Stderr stays off until the end
    // to keep those expected messages out of the test output.
    LogCapture log;
    Log::SetStderrEnabled(false);
    panel.gameObject().SetActive(false);
    EXPECT_FALSE(UiDriver::Click("Canvas/Pause/Resume"));
    EXPECT_FALSE(s.driver.Tap("Canvas/Pause/Resume"));
    // The button itself is still active; its inactive parent is enough to hide it from the path
    // lookup. Click and Tap each log once.
    EXPECT_EQ(log.Count("UI: no active element 'Canvas/Pause/Resume'"), 2);
    panel.gameObject().SetActive(true);
    // With the panel back, the path is found again, so the refusal now has a different reason and
    // message.
    resume.interactable = false;
    EXPECT_FALSE(UiDriver::Click("Canvas/Pause/Resume"));
    EXPECT_TRUE(log.Contains("UI: button 'Canvas/Pause/Resume' is not interactable"));
    Log::SetStderrEnabled(true);
    EXPECT_EQ(menu.toggles, 2);
}

// Builds a screen among the templates whose button calls a component on that same screen, then
// taps a copy of it.
TEST(PointerEvents, CopiedScreensCallTheirOwnComponents) {
    UiScene s;
    SceneObject& screen = s.engine.templates().CreateObject("PauseScreen");
    screen.AddComponent<RectTransform>().Stretch();
    PauseMenu& original = screen.AddComponent<PauseMenu>();
    SceneObject& button = s.engine.templates().CreateObject("Resume", &screen.transform());
    button.AddComponent<RectTransform>().sizeDelta = {200, 80};
    button.AddComponent<Image>();
    // The call targets the original's component. Instantiate has to point it at the matching
    // component in the copy, or the tap would raise original.toggles.
    button.AddComponent<Button>().onClick.AddCall(original, "PauseResume");

    SceneObject& copy = Instantiate(screen, &s.root());
    s.FingerTap(0, kCentre);
    EXPECT_EQ(copy.GetComponent<PauseMenu>()->toggles, 1);
    EXPECT_EQ(original.toggles, 0);
}

TEST(PointerEvents, RelayHearsDragsOnItsObject) {
    UiScene s;
    RectTransform& wheel = UiFactory::CreateRect("Wheel", s.root());
    wheel.sizeDelta = {300, 300};
    wheel.gameObject().AddComponent<Image>();
    EventTrigger& relay = wheel.gameObject().AddComponent<EventTrigger>();
    std::vector<glm::vec2> drags;
    int begins = 0, ends = 0;
    relay.AddListener(EventTriggerType::BeginDrag, [&](PointerEventData&) { ++begins; });
    relay.AddListener(EventTriggerType::Drag, [&](PointerEventData& e) { drags.push_back(e.position); });
    relay.AddListener(EventTriggerType::EndDrag, [&](PointerEventData&) { ++ends; });

    // Both ends lie inside the 300 by 300 wheel, so the whole drag stays on it.
    s.driver.Drag(kCentre + glm::vec2(100, 0), kCentre + glm::vec2(0, 100), 4);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    ASSERT_FALSE(drags.empty());
    // Only the last position is fixed; how many Drag events arrive is left open.
    EXPECT_EQ(drags.back(), kCentre + glm::vec2(0, 100));
}

TEST(PointerEvents, OnlyFramesWithPointerChangesLayTheCanvasesOut) {
    UiScene s;
    int clicks = 0;
    Button& gas = s.CountingButton("Gas", {0, 0}, {200, 200}, clicks);
    s.Frames(2);
    // The layout counter keeps running across frames, so the passes are the difference between two
    // readings.
    const auto passesOver = [&](int frames) {
        const uint64_t before = Canvas::layoutPasses();
        s.Frames(frames);
        return Canvas::layoutPasses() - before;
    };
    // No pointer and nothing drawn (the null renderer): no layout at all.
    EXPECT_EQ(passesOver(30), 0u);
    // A finger down lays out once; held still it needs nothing more.
    s.script.TouchDown(0, kCentre);
    EXPECT_EQ(passesOver(1), 1u);
    EXPECT_EQ(passesOver(30), 0u);
    // Moving: one pass per frame however many events the frame holds.
    s.script.TouchMove(0, kCentre + glm::vec2(5, 0));
    // Queued straight into the event system beside the scripted move, so two sources share one
    // frame and still cost one pass.
    s.ui.events().QueuePointerDown(1, kCentre + glm::vec2(0, 5));
    EXPECT_EQ(passesOver(1), 1u);
    s.script.TouchUp(0);
    s.ui.events().QueuePointerUp(1);
    EXPECT_EQ(passesOver(1), 1u);
    // Both fingers went down and up on the button, the first only 5 units off centre, so each
    // gives its own click.
    EXPECT_EQ(clicks, 2);

    // Moved while no layout ran: the next press still finds it where it is now.
    gas.GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    s.Frames(5);
    // The button now spans x 840 to 1040, so a tap at its old place must miss and one at 940 must
    // hit.
    s.FingerTap(0, kCentre);
    EXPECT_EQ(clicks, 2);
    s.FingerTap(0, kCentre + glm::vec2(300, 0));
    EXPECT_EQ(clicks, 3);

    // The button's tint follows a group switched off above it in frames that lay nothing out.
    s.canvas.gameObject().AddComponent<CanvasGroup>().interactable = false;
    EXPECT_EQ(passesOver(20), 0u);
    // Compared after frames without a layout pass, so the disabled tint can't depend on layout
    // running.
    EXPECT_EQ(gas.targetGraphic->tint(), gas.colors.disabledColor);
}
