#pragma once
// Levelmanager: wires the chosen level's layout into the race scene and shows the level help, which freezes the
// game until the player closes it.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "game/presentation/AiArrowDirection.h"

namespace Trelvik {

class Levelmanager : public engine::Behaviour {
    BR_COMPONENT(Levelmanager)
public:
    // The three skies a layout chooses from (TrackManager::_skyBox).
    std::array<std::shared_ptr<engine::Material>, 3> skyBoxMaterials;
    // The arrow whose target the opponents steer for in the collecting missions.
    engine::Ref<AiArrowDirection> arrowDirRef;
    engine::Ref<engine::SceneObject> MobileControlsHelp;
    engine::Ref<engine::SceneObject> raceHelp;
    engine::Ref<engine::SceneObject> checkPointHelp;
    engine::Ref<engine::SceneObject> flagHelp;
    engine::Ref<engine::SceneObject> ControlSettings;

    // Level number of the race scene last started.
    static inline std::int32_t RetryLevelNum = 0;
    static inline engine::Ref<Levelmanager> mee;

    void Awake() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    void ShowControlSettings();
    void ShowMobileControlHelp();
    void ShowRaceHelp();
    void ShowCheckPointHelp();
    void ShowFlagHelp();
    // The help panel of the stored game type.
    void ShowGameHelp();
};

}  // namespace Trelvik
