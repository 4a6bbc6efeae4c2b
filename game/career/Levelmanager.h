#pragma once
// Levelmanager: switches on the chosen career level's layout in the race scene, hands its route, grid and
// checkpoints to the race manager and then starts the race machinery. It also shows the level help — the
// on-screen controls, the game-type help and the race-type popup before the countdown — each of which freezes
// the game until the player closes it.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SkyPresets.h"

namespace Trelvik {

class AiArrowDirection;
class RaceManager;
class TrackManager;

class Levelmanager : public engine::Behaviour {
    BR_COMPONENT(Levelmanager)
public:
    Levelmanager();

    // Indexed by a layout's sky choice.
    std::array<engine::SkyKind, 3> skyBoxMaterials{engine::SkyKind::ClearNoon, engine::SkyKind::Dusk,
                                                   engine::SkyKind::Overcast};
    // The race machinery, switched off until the level is wired.
    engine::Ref<engine::SceneObject> MainContainer;
    engine::Ref<RaceManager> RaceMObj;
    engine::Ref<engine::Camera> MiniCamera;
    // One layout per level, in the order of the level table.
    std::vector<engine::Ref<TrackManager>> AllMyTracks;
    // The race-type popup's texts for levels 1 to 5.
    engine::Ref<engine::SceneObject> Circuit_HelpText;
    engine::Ref<engine::SceneObject> SpeedTrap_HelpText;
    engine::Ref<engine::SceneObject> Checkpoint_HelpText;
    engine::Ref<engine::SceneObject> Elimination_HelpText;
    engine::Ref<engine::SceneObject> LapKnockOut_Helptext;
    // The pointer the opponents steer for in a mission.
    engine::Ref<AiArrowDirection> arrowDirRef;
    engine::Ref<engine::SceneObject> MobileControlsHelp;
    engine::Ref<engine::SceneObject> raceHelp;
    engine::Ref<engine::SceneObject> checkPointHelp;
    engine::Ref<engine::SceneObject> flagHelp;
    engine::Ref<engine::SceneObject> ControlSettings;
    // Lets the race scene start without the menu: level 5 as an ordinary race.
    bool isTest = false;

    // Level number of the race scene last started.
    static inline std::int32_t RetryLevelNum = 0;
    static inline engine::Ref<Levelmanager> mee;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // The layout of the chosen level, or none when the level number is outside the table.
    TrackManager* ChosenTrack() const;

    void Enablelevelengine();
    void ShowControlSettings();
    void HideControlSettings();
    void ShowMobileControlHelp();
    void HideMobileControlHelp();
    void ShowRaceHelp();
    void ShowCheckPointHelp();
    void ShowFlagHelp();
    // The help panel of the stored game type.
    void ShowGameHelp();
    void HideAllHelps();
    // The race-type popup of levels 1 to 5; above them the countdown starts a second later.
    void EnableHelpPopups();

private:
    void WireChosenLevel();
};

}  // namespace Trelvik
