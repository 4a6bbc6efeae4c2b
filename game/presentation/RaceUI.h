#pragma once
// RaceUI: the race display. It owns the race's screen panels and switches between them as the race state
// changes; other race components call it to show texts.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "game/presentation/RacingUI.h"

namespace Trelvik {

class RaceUI : public engine::Behaviour {
    BR_COMPONENT(RaceUI)
public:
    RacingUI racingUI;
    // The on-screen driving controls; the level help hides them while it is up.
    engine::Ref<engine::SceneObject> mobileUiPanel;
    // Set by a car burning nitro; while false the player's nitro is held full.
    bool ZeroNitro = true;

    static inline engine::Ref<RaceUI> instance;

    void Awake() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // Shows the panels of the current race state.
    void UpdateUIPanels();
    // Shows one standings row per racer.
    void RefreshInRaceStandings();
    // Shows a countdown text. Any countdown text means the race is under way, so it also switches to racing.
    void SetCountDownText(const std::string& value);
    // Runs the race manager's countdown on the display's behalf, after time seconds.
    void StartCountDown(float time);
};

}  // namespace Trelvik
