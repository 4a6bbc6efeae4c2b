// The SDL back end fed with real SDL events (pushed onto SDL's queue) and an SDL virtual gamepad, no window needed.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputBackend.h"
#include "engine/input/WindowEvents.h"

using namespace engine;

namespace {
// The static helpers only push events onto SDL's queue; the back end reads them when Poll() runs.
// Several events pushed between two polls therefore count as one frame's input.
struct SdlInputTest : ::testing::Test {
    // The last argument 0 keeps a video driver already set in the environment. This runs once,
    // before the first fixture and its back end are built.
    static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }
    void SetUp() override {
        WindowEvents::Reset();
        // There is no window to ask for a size, so it is given here. The flipped y coordinates and
        // the finger positions below depend on 800 by 600.
        WindowEvents::NotifyResized(800, 600);
    }
    // WindowEvents is static, so its size and events would otherwise outlive the fixture.
    void TearDown() override { WindowEvents::Reset(); }

    void Poll(float dt = 1.0f / 60.0f) { input.Update(&backend, dt); }

    // Only the scancode is filled in, so a back end that looked at the key's symbol would see
    // nothing. In the tests Key(...) calls this helper while Key::D still names the engine's enum,
    // because a name before :: is looked up among types and namespaces only.
    static void Key(SDL_Scancode sc, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        // SDL copies the event onto its queue, so the local may go out of scope.
        SDL_PushEvent(&e);
    }
    static void MouseButton(Uint8 button, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // SDL doesn't work out the relative motion of a pushed event, so the caller passes dx and dy
    // to match the positions.
    static void MouseMove(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }

    SdlInputBackend backend;
    InputSystem input;
};
}  // namespace

TEST_F(SdlInputTest, KeysByPositionWithRepeatsIgnored) {
    Key(SDL_SCANCODE_D, true);
    Poll();
    EXPECT_TRUE(input.GetKeyDown(Key::D));
    EXPECT_EQ(input.GetAxisRaw("Horizontal"), 1.0f);
    Key(SDL_SCANCODE_D, true, true);  // auto-repeat is no new press
    Poll();
    EXPECT_FALSE(input.GetKeyDown(Key::D));
    EXPECT_TRUE(input.GetKey(Key::D));
    Key(SDL_SCANCODE_D, false);
    Poll();
    EXPECT_TRUE(input.GetKeyUp(Key::D));

    Key(SDL_SCANCODE_LSHIFT, true);  // down and up between two polls
    Key(SDL_SCANCODE_LSHIFT, false);
    Poll();
    // Both edges fell into one poll: the press is still reported although the key is no longer
    // held, so a reader that only asks GetKey would miss it.
    EXPECT_TRUE(input.GetKeyDown(Key::LeftShift));
    EXPECT_FALSE(input.GetKey(Key::LeftShift));
}

TEST_F(SdlInputTest, LeftMouseIsOneFingerWithTheOriginBottomLeft) {
    MouseButton(SDL_BUTTON_LEFT, true, 100, 150);
    Poll();
    EXPECT_TRUE(input.GetKeyDown(Key::Mouse0));
    // SDL counts y down from the top and the game counts up from the bottom: 600 − 150 = 450.
    EXPECT_EQ(input.mousePosition(), glm::vec2(100, 450));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(100, 450));

    MouseMove(120, 140, 20, -10);
    Poll();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // SDL's y falls from 150 to 140, which is 450 to 460 in game coordinates, so the delta's y is
    // +10.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(20, 10));
    EXPECT_NEAR(input.GetAxis("Mouse Y"), 1.0f, 1e-5f);  // moving up the screen is positive

    MouseButton(SDL_BUTTON_LEFT, false, 120, 140);
    MouseButton(SDL_BUTTON_RIGHT, true, 120, 140);
    Poll();
    // The left release and the right press come in the same poll, and neither hides the other.
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(input.GetButtonDown("Fire2"));
    Poll();
    EXPECT_EQ(input.touchCount(), 0);  // the right button is no finger
}

TEST_F(SdlInputTest, RealFingersAreReportedInPixels) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = 42;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    SDL_PushEvent(&e);
    Poll();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // SDL gives finger positions as fractions of the window: 0.5 × 800 = 400, and 0.25 × 600 = 150
    // from the top, which is 600 − 150 = 450 from the bottom.
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(400, 450));
    // The event is reused with its ids unchanged, so the release matches the finger that went
    // down.
    e.type = SDL_FINGERUP;
    SDL_PushEvent(&e);
    Poll();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
}

TEST_F(SdlInputTest, WindowEventsReachTheirReaders) {
    int resizedTo = 0;
    // Width and height are packed into one number, 10240576 here, so a single check covers both.
    // The lambda refers to a local, so the listener has to be removed before the test returns.
    int listener = WindowEvents::AddResizeListener([&](int w, int h) { resizedTo = w * 10000 + h; });
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = 1024;
    e.window.data2 = 576;
    SDL_PushEvent(&e);
    e = SDL_Event{};
    e.type = SDL_TEXTINPUT;
    // The text is a two-byte UTF-8 character followed by a one-byte one, and the three bytes must
    // come through unchanged.
    SDL_strlcpy(e.text.text, "\xC3\xA9z", sizeof(e.text.text));
    SDL_PushEvent(&e);
    Key(SDL_SCANCODE_F11, true);
    Key(SDL_SCANCODE_BACKSPACE, true);
    Key(SDL_SCANCODE_BACKSPACE, true, true);  // held backspace keeps deleting
    e = SDL_Event{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // BeginFrame comes before Poll: the events are still on SDL's queue at this point and are
    // delivered by the poll, so starting the frame doesn't wipe them.
    WindowEvents::BeginFrame();
    Poll();

    EXPECT_EQ(resizedTo, 1024 * 10000 + 576);
    EXPECT_EQ(WindowEvents::windowSize(), glm::ivec2(1024, 576));
    EXPECT_EQ(WindowEvents::textInput(), "\xC3\xA9z");
    // One press and one repeat make 2. Text editing counts auto-repeat, whereas GetKeyDown ignores
    // it.
    EXPECT_EQ(WindowEvents::backspaceCount(), 2);
    EXPECT_TRUE(WindowEvents::TakeFullscreenToggle());
    // Taking the toggle also clears it, so one F11 press switches only once.
    EXPECT_FALSE(WindowEvents::TakeFullscreenToggle());
    EXPECT_TRUE(WindowEvents::QuitRequested());
    WindowEvents::RemoveResizeListener(listener);
}

TEST_F(SdlInputTest, TiltIsEmulatedWithBracketKeys) {
    EXPECT_TRUE(backend.emulatedTiltActive());  // no accelerometer on this machine
    Key(SDL_SCANCODE_RIGHTBRACKET, true);
    Poll(0.1f);
    // 0.1 s gives 0.25, so the tilt moves at 2.5 per second. z is derived from x to keep the
    // vector one g long.
    EXPECT_NEAR(input.acceleration().x, 0.25f, 1e-5f);
    EXPECT_NEAR(input.acceleration().z, -std::sqrt(1.0f - 0.25f * 0.25f), 1e-5f);
    Poll(1.0f);
    // Another second would add 2.5, but x stops at 1, which leaves nothing for z.
    EXPECT_EQ(input.acceleration(), glm::vec3(1, 0, 0));
    Key(SDL_SCANCODE_RIGHTBRACKET, false);
    Key(SDL_SCANCODE_LEFTBRACKET, true);
    Poll(0.2f);
    // 0.2 s × 2.5 = 0.5 back from 1.
    EXPECT_NEAR(input.acceleration().x, 0.5f, 1e-5f);  // swings back through level
    Key(SDL_SCANCODE_LEFTBRACKET, false);
    Poll(1.0f);
    // With neither bracket held the tilt returns to level and stops exactly there, without
    // swinging past.
    EXPECT_EQ(input.acceleration(), glm::vec3(0, 0, -1));
}

TEST_F(SdlInputTest, GamepadPluggedInPlayedAndPulledOut) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test pad";
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // This handle is the test's own, used to set the pad's state; the back end has to find and
    // open the device by itself during Poll().
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    Poll();
    ASSERT_TRUE(input.gamepadConnected());
    EXPECT_EQ(backend.gamepadCount(), 1);

    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_START, 1);
    SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
    // SDL's stick axis grows downwards, so the sign is flipped. −32768 is one step larger than the
    // positive end, and dividing it by 32767 alone would give slightly more than the exact 1.0
    // expected below.
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed away = up
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    Poll();
    EXPECT_TRUE(input.GetKeyDown(JoystickKey(GamepadButton::Start)));
    EXPECT_TRUE(input.GetButtonDown("Start"));
    EXPECT_TRUE(input.GetButton("LB"));
    EXPECT_EQ(input.GetAxis("LeftAnalogVertical"), 1.0f);
    EXPECT_EQ(input.GetAxis("RT"), 1.0f);

    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
    Poll();
    EXPECT_FALSE(input.gamepadConnected());
    // Start was still held when the pad vanished. Unplugging has to release its buttons and zero
    // its axes, or the game would see them stuck.
    EXPECT_TRUE(input.GetButtonUp("Start"));
    EXPECT_EQ(input.GetAxis("RT"), 0.0f);
}
