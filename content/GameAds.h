#pragma once
// GameAds: the game's ads. Installs the house ads as the ads provider (unless one is installed already) and puts
// the ad settings, the ad manager and the coin hook on one object, "AdController", that survives every scene.
namespace engine {
class Scene;
}  // namespace engine

namespace content {

class GameAds {
public:
    // Into scene; bootsMenu: whether the settings load the menu 3 s later (the start-up scene does).
    static void Build(engine::Scene& scene, bool bootsMenu);
};

}  // namespace content
