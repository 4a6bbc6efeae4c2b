#pragma once
// RaceUI: the race display. It owns the race's screen panels and switches between them as the race state
// changes; other race components call it to show texts.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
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

    // The in-race display panel; the race end hides everything on it but the finished text.
    engine::Ref<engine::SceneObject> racePanel;
    // The knock-out hint: the race manager shows its parent and sweeps its fill.
    engine::Ref<engine::Image> HintFailImage;
    // The level-complete effect, shown when the player wins.
    engine::Ref<engine::SceneObject> lcParticle;
    // The fail screen's heading and explanation.
    engine::Ref<engine::Text> failTitle;
    engine::Ref<engine::Text> failReason;
    // Full-screen fade; its colour's alpha is the fade.
    engine::Ref<engine::Image> screenFade;
    // Race messages waiting for the message line, newest last.
    std::vector<std::string> raceInfos;
    // Currency earned in this race.
    int CurrentLevelScore = 0;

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

    // Shows a race message for time seconds, then fades it out over half a second; while another message is
    // up it waits in raceInfos. Callers run it on the display's object.
    engine::Routine RaceInfo(std::string info, float time, engine::Color c);
    void ShowRaceInfo(const std::string& info, float time, const engine::Color& c);
    // The race end's word.
    void SetFinishedText(const std::string& word);
    // Hides what is showing on the race panel, all but the finished text.
    void DisableRacePanelChildren();
    // Pays the player for the finishing position: the level's full reward for first, three quarters for second,
    // half for third, nothing further back.
    void SetRewardText(int currency, int pos);
    void SetFailRace(const std::string& title, const std::string& reason);
    // Fades from the fade colour to clear at speed alpha per second; an image already showing a fade is left.
    engine::Routine ScreenFadeOut(float speed);

private:
    // The newest waiting message goes up next.
    void CheckRaceInfoList();
};

}  // namespace Trelvik
