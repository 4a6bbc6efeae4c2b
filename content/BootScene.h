#pragma once
// BootScene: the start-up scene "BrontalRace_Boot" — the ad settings on an object that survives every later
// scene (their AdController loads the menu 3 s after start-up) and a title card to look at meanwhile.
namespace engine {
class Scene;
class SceneManager;
}  // namespace engine

namespace content {

class BootScene {
public:
    static constexpr const char* kName = "BrontalRace_Boot";

    static void Register(engine::SceneManager& scenes);
    static void Build(engine::Scene& scene);
};

}  // namespace content
