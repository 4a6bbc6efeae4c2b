#pragma once
// RaceUI: the race display. It owns the race's screen panels (starting grid, in-race display, pause, fail, level
// complete, replay) and switches between them as the race state changes; while racing it fills the in-race
// display every frame from the player's statistics, the ranking and the player's car. It also carries the
// closing screens: the results table, the drift results, the reward, the fail texts, the screen fades and every
// button of those screens. Other race components call it to show texts.
//
// Every label and panel is placed in the scene and may be missing: a missing one is skipped without a word.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/DriftResults.h"
#include "game/presentation/DriftingUI.h"
#include "game/presentation/RacerInfoUI.h"
#include "game/presentation/RacingUI.h"
#include "game/presentation/Rewards.h"
#include "game/presentation/VehicleUI.h"

namespace engine {
class MeshRenderer;
}

namespace Trelvik {

class DriftPointController;
class Statistics;

class RaceUI : public engine::Behaviour {
    BR_COMPONENT(RaceUI)
public:
    RaceUI();

    // ---- the in-race display -------------------------------------------------------------------------
    // The player's statistics and drift scorer, found by the "Player" tag.
    engine::Ref<Statistics> player;
    engine::Ref<DriftPointController> driftpointcontroller;
    // The knock-out hint: the race manager shows its parent and sweeps its fill.
    engine::Ref<engine::Image> HintFailImage;
    engine::Ref<engine::SceneObject> startingGridPanel;
    std::vector<RacerInfoUI> startingGrid;
    // The grid's offer of a full nitro for a watched video: its button, and the line that says how it went.
    engine::Ref<engine::SceneObject> fullNitroOffer;
    engine::Ref<engine::Text> fullNitroText;
    engine::Ref<engine::SceneObject> racePanel;
    engine::Ref<engine::SceneObject> pausePanel;
    RacingUI racingUI;
    DriftingUI driftUI;
    VehicleUI vehicleUI;
    // Minimap cameras of races and of missions.
    engine::Ref<engine::SceneObject> raceMiniCamera;
    engine::Ref<engine::SceneObject> collectFlagMiniCamera;
    // Direction arrows: the race's (its renderer is switched) and the missions'.
    engine::Ref<engine::SceneObject> raceArrow;
    engine::Ref<engine::SceneObject> checkPointArrow;
    engine::Ref<engine::SceneObject> standingsObj;
    // The card behind the place and lap; a mission has neither, so it goes with them.
    engine::Ref<engine::SceneObject> positionBg;
    engine::Ref<engine::SceneObject> timerBg;
    engine::Ref<engine::SceneObject> totalTimeBg;
    // The mission counter and clock; the missions write them.
    engine::Ref<engine::Text> targetTxt;
    engine::Ref<engine::SceneObject> targetTxtObj;
    engine::Ref<engine::SceneObject> timerTxtObj;
    // The on-screen driving controls; the level help hides them while it is up.
    engine::Ref<engine::SceneObject> mobileUiPanel;
    // The level-complete effect, shown when the player wins.
    engine::Ref<engine::SceneObject> lcParticle;

    // ---- the closing screens -------------------------------------------------------------------------
    engine::Ref<engine::SceneObject> lcBgCanvas;
    engine::Ref<engine::SceneObject> lcCamera;
    engine::Ref<engine::SceneObject> failRacePanel;
    engine::Ref<engine::Text> failTitle;
    engine::Ref<engine::Text> failReason;
    // What a lost race still paid (a third place earns half the level's reward): empty when it paid nothing.
    engine::Ref<engine::Text> failReward;
    engine::Ref<engine::SceneObject> raceCompletePanel;
    engine::Ref<engine::SceneObject> raceResultsPanel;
    engine::Ref<engine::SceneObject> driftResultsPanel;
    engine::Ref<engine::SceneObject> checkPointResultPanel;
    engine::Ref<engine::SceneObject> flagCollectResultPanel;
    std::vector<RacerInfoUI> raceResults;
    DriftResults driftResults;
    Rewards rewardTexts;
    engine::Ref<engine::Text> TotalCurrencytxt;
    engine::Ref<engine::Text> Currentlvltxt;
    engine::Ref<engine::Text> levelScoreCheckPoint;
    engine::Ref<engine::Text> levelScoreFlagTxt;
    // Mission result counters, written by the missions.
    engine::Ref<engine::Text> targetCheckPointCollected;
    engine::Ref<engine::Text> targetFlagPointCollected;
    engine::Ref<engine::Text> checkPointsTotalCoinsTxt;
    engine::Ref<engine::Text> flagTotalCoinsTxt;
    // Replay controls and how far the replay has got.
    engine::Ref<engine::SceneObject> replayPanel;
    engine::Ref<engine::Image> progressBar;
    // Full-screen fade; its colour's alpha is the fade, in alpha per second.
    engine::Ref<engine::Image> screenFade;
    float fadeSpeed = 0.5f;
    bool fadeOnStart = true;
    bool fadeOnExit = true;
    std::string menuScene = "Menu";
    // The makers' store page that "More games" opens.
    std::string moreGamesUrl;
    // Race messages waiting for the message line, newest last.
    std::vector<std::string> raceInfos;
    // Set by a car burning nitro; while false the player's nitro is held full.
    bool ZeroNitro = true;
    // The player's grid rank when it is beyond the sixth row.
    int StoredPos = 100;
    // Currency earned in this race.
    int CurrentLevelScore = 0;
    engine::Ref<engine::SceneObject> HelpPopups;

    // The double reward waits for a watched video (asked for through AdsIAPBridge).
    bool doubleRewardPending = false;
    // The results screen's double-reward button; it goes once the reward has been doubled.
    engine::Ref<engine::SceneObject> doubleRewardOffer;
    // What became of the double-reward video: none loaded yet, closed before its end, the reward doubled.
    engine::Ref<engine::Text> doubleRewardText;

    static inline engine::Ref<RaceUI> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // ---- called by the race ----------------------------------------------------------------------------
    // Shows the panels of the current race state, with the actions of the level-complete and fail screens.
    void UpdateUIPanels();
    // Shows one standings row per racer.
    void RefreshInRaceStandings();
    // Shows a countdown text with a pop. Any countdown text means the race is under way, so it also switches to
    // racing.
    void SetCountDownText(const std::string& value);
    // Runs the race manager's countdown on the display's behalf, after time seconds.
    void StartCountDown(float time);
    // Shows a race message for time seconds, then fades it out over half a second; while another message is
    // up it waits in raceInfos. Callers run it on the display's object.
    engine::Routine RaceInfo(std::string info, float time, engine::Color c);
    void ShowRaceInfo(const std::string& info, float time, const engine::Color& c);
    // A drift's result in the drift status line for two seconds; a newer one replaces it.
    engine::Routine ShowDriftRaceInfo(std::string info, engine::Color c);
    // The race end's word.
    void SetFinishedText(const std::string& word);
    // Hides what is showing on the race panel, all but the finished text.
    void DisableRacePanelChildren();
    // The reward step: pays the player for the finishing position (the level's full reward for first, three
    // quarters for second, half for third, rounded to whole currency; nothing further back) and fills the
    // reward labels.
    void SetRewardText(int currency, int pos);
    // The level-complete screen's credit of CurrentLevelScore, paid once a race: by the race end of a win,
    // together with the reward and the level it opens, or else when the screen opens.
    void CreditLevelComplete();
    void SetFailRace(const std::string& title, const std::string& reason);
    // A watched video doubles the reward, once per race.
    void OnWatchVideoSuccess();
    // The grid's video watched to its reward point: the player starts with a full tank, held full until the
    // first burn.
    void OnWatchVideoForNitroSuccess();
    // The grid's video closed early or never shown: no nitro, and the offer stays.
    void OnNitroVideoMissed();
    // The double reward's video closed early or never shown: the reward waits for a video watched to its end.
    void OnDoubleRewardVideoMissed();
    // Fades from the fade colour to clear at speed alpha per second; an image already showing a fade is left.
    engine::Routine ScreenFadeOut(float speed);
    // Fades to the fade colour, then loads scene.
    engine::Routine ScreenFadeIn(float speed, std::string scene);
    void ShowAd();
    void LevelCompleteBgMusic();

    // ---- buttons -----------------------------------------------------------------------------------------
    void PauseResume();
    void Restart();
    void Exit();
    void NextLevel();
    // NEXT on the results: back through the menu, which starts the level after this one (its own settings).
    void PlayNextLevel();
    void Trucks_RetryClicked();
    void Pause_RetryClicked();
    void Pause_MenuClicked();
    void MoreGames();
    void VideoDoubleReward();
    void EnableHelpPopups();
    void HelpPopup_ContinueBtnClicked();
    void WatchVideoToGetFullNitro_NoBtnClicked();
    // The grid's offer taken: a rewarded video, paid in full nitro when watched to its end.
    void WatchVideoToGetFullNitro_YesBtnClicked();

    // ---- the display's own steps (public for the scene's events and for tests) ---------------------------
    void ClearUI();
    void ConfigureUiBasedOnRaceType();
    void UpdateUI();
    void VehicleGUI();
    void ShowStartingGrid();
    void ShowInRaceStandings();
    void ShowRaceResults();
    void ShowDriftResults();
    void IncreaseNitroSlowly();
    // "Last " and the previous lap, or "Last --:--:--" before the first lap is done.
    const std::string& GetPrevLapTime();
    // The track's stored best lap, or "--:--:--" when there is none.
    const std::string& GetBestLapTime();
    // "st", "nd", "rd" or "th" for a finishing position.
    static std::string_view OrdinalSuffix(int pos);
    // The share of the level's reward a finishing position earns.
    static int PositionReward(int currency, int pos);

private:
    // The newest waiting message goes up next.
    void CheckRaceInfoList();
    void LookForPlayer();
    void SetUpGameMode();
    void DefaultUI();
    void TimeTrialUI();
    void CheckpointRaceUI();
    void EliminationRaceUI();
    void DriftRaceUI();
    void WrongwayUI();
    // The common labels of the race types: position, previous and best lap.
    void WriteRank();
    void WriteLapOf(int laps);
    void WriteClock(engine::Ref<engine::Text>& label, std::string_view prefix, const std::string& time);
    void WriteTimes();
    void LevelCompleteActions();
    void KnockOutActions();
    // The player's car leaves the scene behind the results and fail screens, unless a replay is showing it.
    void PutAwayPlayerVehicle();
    void LoadScene(const std::string& scene);
    void LeaveTo(const std::string& scene);
    void PayCurrency(int amount);
    bool InGameMode(std::string_view mode) const;

    // Scratch text for labels rebuilt every frame, and the two lap-time texts handed out by reference.
    std::string text_;
    std::string prevLapText_;
    std::string bestLapText_;
    std::string clock_;
    std::string bestTimeKey_;
    // The countdown label's own scale and rotation, which its pop returns to.
    bool countdownPoseKept_ = false;
    engine::Vector3 countdownScale_{1.0f};
    engine::Vector3 countdownEuler_{0.0f};
    engine::Color countdownColor_ = engine::Color::White();
    // The level-complete screen pays the race's score on its first opening only: it opens again each time the
    // player leaves a replay.
    bool levelCompleteCredited_ = false;
    bool doubleRewardPaid_ = false;
    bool fullNitroGranted_ = false;
};

}  // namespace Trelvik
