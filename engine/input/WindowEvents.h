#pragma once
// WindowEvents: the window's own events, pumped with the input at the start of each frame, for the parts of the
// engine that own the window (the renderer) and for the UI's text fields. Flags stay set until taken; the text
// typed and the edit keys pressed are those of this frame only.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>

namespace engine {

class WindowEvents {
public:
    // The player closed the window (or the system asked the game to quit).
    static bool QuitRequested();
    static void RequestQuit();
    static void ClearQuitRequest();

    // The window's size in pixels ((0, 0) before any window exists).
    static glm::ivec2 windowSize();
    // The window changed size (or was created): stores the size and tells every resize listener.
    static void NotifyResized(int width, int height);
    using ResizeListener = std::function<void(int width, int height)>;
    // Returns an id for RemoveResizeListener.
    static int AddResizeListener(ResizeListener listener);
    static void RemoveResizeListener(int id);

    // F11: the player asked to switch between window and full screen. Take clears the request.
    static void RequestFullscreenToggle();
    static bool TakeFullscreenToggle();

    static bool hasFocus();
    static void SetFocus(bool focused);

    // Text typed this frame (UTF-8), and the edit keys pressed this frame (key repeat included).
    static std::string_view textInput();
    static int backspaceCount();
    static bool returnPressed();
    static void AddText(std::string_view utf8);
    static void AddBackspace();
    static void AddReturn();
    // The UI wants typed text (a text field has focus); on a phone this shows the on-screen keyboard.
    static void SetTextInputWanted(bool wanted);
    static bool textInputWanted();

    // Start of the input poll: forget last frame's text and edit keys.
    static void BeginFrame();
    // Back to the start-up state, listeners included (tests).
    static void Reset();
};

}  // namespace engine
