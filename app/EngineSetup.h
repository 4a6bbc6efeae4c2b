#pragma once
// The platform services every run of the game gets, in frame order: input, then audio. Headless engines get
// the scripted input and the recording silent audio; windowed ones the real devices.
namespace engine {
class Engine;
}

namespace app {
void InstallPlatform(engine::Engine& engine);
}  // namespace app
