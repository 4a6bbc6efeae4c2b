#include "game/presentation/RaceUI.h"

#include "game/race/RaceManager.h"

namespace Trelvik {

void RaceUI::Awake() { instance = this; }

void RaceUI::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RaceUI::RemapRefs(engine::RefRemap& remap) {
    remap(racingUI.countdown);
    remap(mobileUiPanel);
}

void RaceUI::UpdateUIPanels() {}

void RaceUI::RefreshInRaceStandings() {}

void RaceUI::SetCountDownText(const std::string& value) {
    engine::Text* label = racingUI.countdown.get();
    if (!label) return;
    label->SetText(value);
    if (RaceManager* race = RaceManager::instance.get()) race->SwitchToRacingState();
}

void RaceUI::StartCountDown(float time) {
    if (RaceManager* race = RaceManager::instance.get()) StartRoutine(race->Countdown(time));
}

}  // namespace Trelvik
