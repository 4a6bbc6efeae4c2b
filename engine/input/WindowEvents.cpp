/*
 * Keeps the window's events in one shared state, so the input poll can fill it and other code can
 * read it later. BeginFrame has to run before a frame's Add calls, because it clears the text,
 * backspaces and return key; the other values last until their own calls change them. No lock
 * guards the state, so callers must share one thread.
 */
#include "engine/input/WindowEvents.h"

#include <vector>

namespace engine {
namespace {
struct Listener {
    int id;
    WindowEvents::ResizeListener callback;
};

struct State {
    bool quit = false;
    glm::ivec2 size{0, 0};
    std::vector<Listener> listeners;
    int nextListenerId = 1;
    bool fullscreenToggle = false;
    bool focused = true;
    std::string text;
    int backspaces = 0;
    bool returnPressed = false;
    bool textWanted = false;

    State() { text.reserve(256); }
};

// Built on the first call, so static initialisers in other files can already use it.
State& S() {
    static State state;
    return state;
}
}  // namespace

bool WindowEvents::QuitRequested() {
    return S().quit;
}
void WindowEvents::RequestQuit() {
    S().quit = true;
}
void WindowEvents::ClearQuitRequest() {
    S().quit = false;
}

glm::ivec2 WindowEvents::windowSize() {
    return S().size;
}

void WindowEvents::NotifyResized(int width, int height) {
    // Stored first, so a listener that calls windowSize() gets the new size.
    S().size = {width, height};
    // Listeners may remove themselves while being told; walk a snapshot of the ids.
    for (size_t i = 0; i < S().listeners.size(); ++i) {
        // A copy, so the callable stays alive while it runs even if it removes its own entry or
        // adds a listener, which may move the vector's storage.
        ResizeListener callback = S().listeners[i].callback;
        if (callback) callback(width, height);
    }
}

int WindowEvents::AddResizeListener(ResizeListener listener) {
    int id = S().nextListenerId++;
    S().listeners.push_back({id, std::move(listener)});
    return id;
}

void WindowEvents::RemoveResizeListener(int id) {
    auto& l = S().listeners;
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->id == id) {
            l.erase(it);
            return;
        }
}

void WindowEvents::RequestFullscreenToggle() {
    S().fullscreenToggle = true;
}
bool WindowEvents::TakeFullscreenToggle() {
    bool requested = S().fullscreenToggle;
    S().fullscreenToggle = false;
    return requested;
}

bool WindowEvents::hasFocus() {
    return S().focused;
}
void WindowEvents::SetFocus(bool focused) {
    S().focused = focused;
}

// The view points into the shared string: use it before the next AddText, BeginFrame or Reset.
std::string_view WindowEvents::textInput() {
    return S().text;
}
int WindowEvents::backspaceCount() {
    return S().backspaces;
}
bool WindowEvents::returnPressed() {
    return S().returnPressed;
}
void WindowEvents::AddText(std::string_view utf8) {
    S().text.append(utf8);
}
void WindowEvents::AddBackspace() {
    ++S().backspaces;
}
void WindowEvents::AddReturn() {
    S().returnPressed = true;
}
void WindowEvents::SetTextInputWanted(bool wanted) {
    S().textWanted = wanted;
}
bool WindowEvents::textInputWanted() {
    return S().textWanted;
}

void WindowEvents::BeginFrame() {
    S().text.clear();
    S().backspaces = 0;
    S().returnPressed = false;
}

// Ids start at 1 again, so an id handed out earlier must not be removed afterwards: it could match
// a new listener.
void WindowEvents::Reset() {
    S() = State();
}

}  // namespace engine
