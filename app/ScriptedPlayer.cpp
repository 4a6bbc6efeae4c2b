#include "app/ScriptedPlayer.h"

#include <initializer_list>

#include "engine/ads/Ads.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/career/Levelmanager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"

namespace app {

namespace {

// Long enough for the game-type help, which comes 2 s after the race manager's first frame, to be seen first.
constexpr float kGridLookTime = 2.5f;
// Frames a help panel stays up before its button is pressed (the game is frozen meanwhile).
constexpr int kReadFrames = 45;

bool Up(const engine::Ref<engine::SceneObject>& panel) {
    return panel && panel->activeInHierarchy();
}

// Presses the panel's first live button.
void Press(engine::SceneObject& panel) {
    for (engine::Button* button : panel.GetComponentsInChildren<engine::Button>())
        if (button->IsInteractable()) {
            button->onClick.Invoke();
            return;
        }
}

}  // namespace

bool ScriptedPlayer::Read(engine::SceneObject& panel) {
    if (reading_ != &panel) {
        reading_ = &panel;
        readFrames_ = 0;
    }
    if (++readFrames_ < kReadFrames) return true;
    reading_ = nullptr;
    Press(panel);
    return true;
}

void ScriptedPlayer::Act() {
    Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
    if (const Trelvik::Levelmanager* level = Trelvik::Levelmanager::mee.get())
        for (const engine::Ref<engine::SceneObject>* panel :
             {&level->MobileControlsHelp, &level->raceHelp, &level->checkPointHelp, &level->flagHelp,
              &level->ControlSettings})
            if (Up(*panel)) {
                Read(**panel);
                return;
            }
    const Trelvik::RaceManager* race = Trelvik::RaceManager::instance.get();
    if (!ui || !race) return;
    if (Up(ui->HelpPopups)) {
        Read(*ui->HelpPopups);
        return;
    }
    if (!Up(ui->startingGridPanel) || race->_raceState != Trelvik::RaceManager::RaceState::StartingGrid) return;
    if (gridShownAt_ < 0.0f) gridShownAt_ = engine::Time::time();
    // The grid's video offer may be on screen: the race starts once it has been closed.
    if (engine::Ads::Provider().IsShowingFullScreen()) return;
    if (engine::Time::time() - gridShownAt_ >= kGridLookTime) Press(*ui->startingGridPanel);
}

}  // namespace app
