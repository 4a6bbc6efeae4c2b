#pragma once
// The platform services every run of the game gets, in frame order: input, then audio. Headless engines get
// the scripted input and the recording silent audio; windowed ones the real devices.
#include <string>

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {
void InstallPlatform(engine::Engine& engine);

// A showcase's window and renderer, with the real input devices; null when no window can be opened. Frame-capped
// runs (frames > 0) draw without vsync, so they finish as fast as the machine draws.
engine::Renderer* OpenShowcaseWindow(engine::Engine& engine, const std::string& title, int width, int height,
                                     bool fullscreen, int frames);
// A showcase's frames: frames > 0, that many with the fixed 1/60 s step (the same picture every run); otherwise
// real time until the window is closed.
void RunShowcaseFrames(engine::Engine& engine, int frames);
}  // namespace app
