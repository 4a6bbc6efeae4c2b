#include "app/ScriptedPlayer.h"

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

bool Up(const engine::Ref<engine::SceneObject>& panel) {
    return panel && panel->activeInHierarchy();
}

// Presses the panel's first live button; false when it has none.
bool Press(const engine::Ref<engine::SceneObject>& panel) {
    if (!Up(panel)) return false;
    for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>())
        if (button->IsInteractable()) {
            button->onClick.Invoke();
            return true;
        }
    return false;
}

}  // namespace

void ScriptedPlayer::Act() {
    if (const Trelvik::Levelmanager* level = Trelvik::Levelmanager::mee.get()) {
        if (Press(level->MobileControlsHelp) || Press(level->raceHelp) || Press(level->checkPointHelp) ||
            Press(level->flagHelp) || Press(level->ControlSettings))
            return;
    }
    Trelvik::RaceUI* ui = Trelvik::RaceUI::instance.get();
    const Trelvik::RaceManager* race = Trelvik::RaceManager::instance.get();
    if (!ui || !race) return;
    if (Press(ui->HelpPopups)) return;
    if (!Up(ui->startingGridPanel) || race->_raceState != Trelvik::RaceManager::RaceState::StartingGrid) return;
    if (gridShownAt_ < 0.0f) gridShownAt_ = engine::Time::time();
    if (engine::Time::time() - gridShownAt_ >= kGridLookTime) Press(ui->startingGridPanel);
}

}  // namespace app
