/*
 * Drives the on-screen side of a race: panels, standings, gauges, countdown, messages, result
 * tables, reward labels and the buttons that leave the race. Each frame Update finds the player
 * first, then refreshes the labels by race type and the panels' contents by race state, reading
 * the race, ranking and replay managers through their instances. UpdateUIPanels does the one-off
 * work of a state change, such as switching panels, crediting the reward and asking for an ad.
 * Start must clear the labels before it opens a panel, and SetRewardText must set
 * CurrentLevelScore before the end screens read it. Most label texts are built in the shared
 * buffer text_, so each writer clears or assigns it first and hands it on before the next one
 * starts. Scene references may be empty, and the small helpers skip those.
 */
#include "game/presentation/RaceUI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/Platform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/TextFormat.h"
#include "game/ads/AdsIAPBridge.h"
#include "game/career/Levelmanager.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/AudioManager.h"
#include "game/race/DriftPointController.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"
#include "game/race/ReplayManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"
#include "game/state/PlayerData.h"
#include "game/vehicle/Car_Controller.h"

namespace Trelvik {

using engine::Ref;
using engine::SceneObject;
using engine::Text;
using engine::TextFormat;
using RaceType = RaceManager::RaceType;
using RaceState = RaceManager::RaceState;

namespace {

constexpr std::string_view kNoTime = "--:--:--";
constexpr float kQueuedMessageTime = 2.0f;
constexpr float kMessageFadeRate = 2.0f;  // alpha per second: half a second
constexpr float kDriftStatusTime = 2.0f;
constexpr float kCountdownPopTime = 0.5f;
constexpr float kCountdownPopTurn = 90.0f;
constexpr int kResultRows = 6;
constexpr int kGridOverflowRow = 5;  // the sixth row of the starting grid
// Multiplied by the current level in SetRewardText: level 3 gives a mission score of 600.
constexpr int kMissionScorePerLevel = 200;
constexpr int kFailMusic = 2;
constexpr int kLevelCompleteMusic = 1;
constexpr float kLevelCompleteMusicDelay = 3.0f;
// Far out of the world: the mission minimap camera sees nothing there.
const engine::Vector3 kNowhere(10000.0f, 0.0f, 0.0f);

// Labels are optional: an empty reference is skipped, so callers write without checking and a
// screen may lack any of them.
void Write(const Ref<Text>& label, std::string_view text) {
    if (Text* l = label.get()) l->SetText(text);
}

void Colour(const Ref<Text>& label, const engine::Color& c) {
    if (Text* l = label.get()) l->color = c;
}

void SetActive(const Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get()) o->SetActive(on);
}

void SetLabelEnabled(const Ref<Text>& label, bool on) {
    if (Text* l = label.get()) l->SetEnabled(on);
}

// Switches only the mesh off; the object itself stays active, unlike with SetActive.
void SetRendererEnabled(const Ref<SceneObject>& object, bool on) {
    if (SceneObject* o = object.get())
        if (engine::MeshRenderer* r = o->GetComponent<engine::MeshRenderer>()) r->SetEnabled(on);
}

// The racer at a place of the ranking; null past the table or for a place without statistics.
Statistics* RacerAt(const RankManager& ranks, int place) {
    // A place counts from 0 here because it is used as an index, while the rank shown to the
    // player is read from Statistics.
    if (place < 0 || place >= static_cast<int>(ranks.racerRanks.size())) return nullptr;
    const SceneObject* racer = ranks.racerRanks[static_cast<size_t>(place)].racer.get();
    return racer ? racer->GetComponent<Statistics>() : nullptr;
}

// The racer's name, with the speed-trap total in a speed-trap race.
void AppendRacerName(std::string& out, const RankManager& ranks, int place, const Statistics& racer, bool speedTrap) {
    // Appends without clearing, so the caller empties the buffer first. The place is used as an
    // index unchecked further down, so it must be one for which RacerAt has just returned a racer.
    out += racer.racerDetails.racerName;
    if (!speedTrap) return;
    out += " [";
    // The cast drops any fraction: a total of 312.8 reads " [312 mph]".
    TextFormat::AppendInt(out, static_cast<int64_t>(ranks.racerRanks[static_cast<size_t>(place)].speedRecord));
    out += " mph]";
}

bool IsRaceType(RaceType type) {
    // Without a race manager the answer is false for every type, so callers fall back to the
    // ordinary race display.
    const RaceManager* race = RaceManager::instance.get();
    return race && race->_raceType == type;
}

}  // namespace

// Makes the methods callable by name. The delayed Invoke calls for "ShowAd" and
// "LevelCompleteBgMusic" rely on these exact strings, so renaming a method means changing its
// string here and wherever it is used.
RaceUI::RaceUI() {
    RegisterInvokable("ShowAd", &RaceUI::ShowAd);
    RegisterInvokable("LevelCompleteBgMusic", &RaceUI::LevelCompleteBgMusic);
    RegisterInvokable("ShowStartingGrid", &RaceUI::ShowStartingGrid);
    RegisterInvokable("IncreaseNitroSlowly", &RaceUI::IncreaseNitroSlowly);
    RegisterInvokable("PauseResume", &RaceUI::PauseResume);
    RegisterInvokable("Restart", &RaceUI::Restart);
    RegisterInvokable("Exit", &RaceUI::Exit);
    RegisterInvokable("NextLevel", &RaceUI::NextLevel);
    RegisterInvokable("PlayNextLevel", &RaceUI::PlayNextLevel);
    RegisterInvokable("Trucks_RetryClicked", &RaceUI::Trucks_RetryClicked);
    RegisterInvokable("Pause_RetryClicked", &RaceUI::Pause_RetryClicked);
    RegisterInvokable("Pause_MenuClicked", &RaceUI::Pause_MenuClicked);
    RegisterInvokable("MoreGames", &RaceUI::MoreGames);
    RegisterInvokable("VideoDoubleReward", &RaceUI::VideoDoubleReward);
    RegisterInvokable("EnableHelpPopups", &RaceUI::EnableHelpPopups);
    RegisterInvokable("HelpPopup_ContinueBtnClicked", &RaceUI::HelpPopup_ContinueBtnClicked);
    RegisterInvokable("WatchVideoToGetFullNitro_NoBtnClicked", &RaceUI::WatchVideoToGetFullNitro_NoBtnClicked);
    RegisterInvokable("WatchVideoToGetFullNitro_YesBtnClicked", &RaceUI::WatchVideoToGetFullNitro_YesBtnClicked);
}

void RaceUI::Awake() {
    instance = this;
    // Room for the longest label texts, so the per-frame texts never grow.
    text_.reserve(64);
    // The lap-time getters return references to these buffers. Keeping them apart from text_ means
    // a returned time survives the next label being built.
    prevLapText_.reserve(32);
    clock_.reserve(32);
    bestLapText_.reserve(32);
}

void RaceUI::OnDestroy() {
    // When another RaceUI has already taken over the instance, this one must leave the instance,
    // the ad flags and the banner alone, since they now serve the newer screen.
    if (instance.get() != this) return;
    instance.reset();
    // What a video would have paid belongs to this race: the next race's videos must not pay it there.
    AdsIAPBridge::isWatchVideoForCoins = false;
    AdsIAPBridge::isWatchVideoForNitro = false;
    // A race left from its pause card takes the card's banner with it.
    AdsIAPBridge::HideMediumBanner();
}

// Hands every object reference of the screen to the remapper; rows and label groups pass on their
// own. A new reference field needs a line here too, or it keeps pointing where it did before the
// remap.
void RaceUI::RemapRefs(engine::RefRemap& remap) {
    remap(player);
    remap(driftpointcontroller);
    remap(HintFailImage);
    remap(startingGridPanel);
    remap(fullNitroOffer);
    remap(fullNitroText);
    for (RacerInfoUI& row : startingGrid) row.Remap(remap);
    remap(racePanel);
    remap(pausePanel);
    racingUI.Remap(remap);
    driftUI.Remap(remap);
    vehicleUI.Remap(remap);
    remap(raceMiniCamera);
    remap(collectFlagMiniCamera);
    remap(raceArrow);
    remap(checkPointArrow);
    remap(standingsObj);
    remap(positionBg);
    remap(timerBg);
    remap(totalTimeBg);
    remap(targetTxt);
    remap(targetTxtObj);
    remap(timerTxtObj);
    remap(mobileUiPanel);
    remap(lcParticle);
    remap(lcBgCanvas);
    remap(lcCamera);
    remap(failRacePanel);
    remap(failTitle);
    remap(failReason);
    remap(failReward);
    remap(raceCompletePanel);
    remap(raceResultsPanel);
    remap(driftResultsPanel);
    remap(checkPointResultPanel);
    remap(flagCollectResultPanel);
    for (RacerInfoUI& row : raceResults) row.Remap(remap);
    driftResults.Remap(remap);
    rewardTexts.Remap(remap);
    remap(TotalCurrencytxt);
    remap(Currentlvltxt);
    remap(levelScoreCheckPoint);
    remap(levelScoreFlagTxt);
    remap(targetCheckPointCollected);
    remap(targetFlagPointCollected);
    remap(checkPointsTotalCoinsTxt);
    remap(flagTotalCoinsTxt);
    remap(replayPanel);
    remap(progressBar);
    remap(screenFade);
    remap(HelpPopups);
    remap(doubleRewardOffer);
    remap(doubleRewardText);
}

// ---- first frame ----------------------------------------------------------------------------------------

void RaceUI::Start() {
    // Best times are kept per scene, so the key is built from the active scene's name.
    bestTimeKey_ = GameData::BestTimeKey(engine::Engine::Current().scenes().activeSceneName());
    if (fadeOnStart && screenFade) StartRoutine(ScreenFadeOut(fadeSpeed));
    // Must come before UpdateUIPanels, which may already fill the starting grid; clearing
    // afterwards would blank it again.
    ClearUI();
    ConfigureUiBasedOnRaceType();
    UpdateUIPanels();
    // Must follow ConfigureUiBasedOnRaceType: that call shows the total-time card for all but
    // checkpoint races, and the checkpoint and flag modes hide it here again.
    SetUpGameMode();
}

void RaceUI::ClearUI() {
    for (RacerInfoUI& row : startingGrid) {
        Write(row.position, "");
        Write(row.name, "");
        Write(row.vehicleName, "");
    }
    // The place numbers of the in-race table are written once, from 1 upward. ShowInRaceStandings
    // later changes only names and colours, because row i always stands for place i + 1.
    int number = 1;
    for (RacerInfoUI& row : racingUI.inRaceStandings) {
        text_.clear();
        TextFormat::AppendInt(text_, number++);
        Write(row.position, text_);
    }
    for (RacerInfoUI& row : raceResults) {
        Write(row.position, "");
        Write(row.name, "");
        Write(row.vehicleName, "");
        Write(row.bestLapTime, "");
        Write(row.totalTime, "");
    }
    Write(racingUI.raceInfo, "");
    Write(racingUI.countdown, "");
    SetActive(racingUI.countdownPlate, false);
    Write(racingUI.finishedText, "");
    Write(rewardTexts.rewardCurrency, "");
    Write(rewardTexts.RacePosTxt, "");
    Write(rewardTexts.racePosTag, "");
}

void RaceUI::ConfigureUiBasedOnRaceType() {
    const RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    // Two settings shape the results screen: the race type held by the manager, and the stored
    // game mode read by InGameMode further down.
    const bool drift = race->_raceType == RaceType::Drift;
    SetActive(driftUI.driftPanel, drift);
    SetActive(raceResultsPanel, !drift);
    SetActive(driftResultsPanel, drift);
    // A checkpoint race has no total time (its clock is the checkpoint clock on the lap-times card): no empty card.
    SetActive(totalTimeBg, race->_raceType != RaceType::Checkpoints);
    if (drift) {
        Write(driftUI.goldPoints, TextFormat::N0(race->goldDriftPoints));
        Write(driftUI.silverPoints, TextFormat::N0(race->silverDriftPoints));
        Write(driftUI.bronzePoints, TextFormat::N0(race->bronzeDriftPoints));
    }
    // The stored mode is applied last and so has the final word on the race results panel. A mode
    // that matches none of the three leaves the choice made above as it is.
    if (InGameMode(GameData::raceType)) {
        SetActive(raceResultsPanel, true);
        SetActive(checkPointResultPanel, false);
        SetActive(flagCollectResultPanel, false);
    } else if (InGameMode(GameData::checkPointType)) {
        SetActive(raceResultsPanel, false);
        SetActive(checkPointResultPanel, true);
        SetActive(flagCollectResultPanel, false);
    } else if (InGameMode(GameData::flagType)) {
        SetActive(raceResultsPanel, false);
        SetActive(checkPointResultPanel, false);
        SetActive(flagCollectResultPanel, true);
    }
}

// Splits the display in two. Race mode uses the race minimap and the race arrow; the checkpoint
// and flag modes share a layout without standings, place, lap or clock cards and use the
// checkpoint arrow instead.
void RaceUI::SetUpGameMode() {
    if (InGameMode(GameData::raceType)) {
        SetActive(raceMiniCamera, true);
        // The mission camera is moved away rather than switched off, so its object stays active
        // and its view is simply empty.
        if (SceneObject* camera = collectFlagMiniCamera.get()) camera->transform().SetPosition(kNowhere);
        SetRendererEnabled(raceArrow, true);
        SetActive(checkPointArrow, false);
        SetActive(timerTxtObj, false);
        SetActive(targetTxtObj, false);
    } else if (InGameMode(GameData::checkPointType) || InGameMode(GameData::flagType)) {
        SetActive(raceMiniCamera, false);
        SetActive(standingsObj, false);
        SetActive(positionBg, false);
        SetActive(timerBg, false);
        SetActive(totalTimeBg, false);
        SetLabelEnabled(racingUI.rank, false);
        SetLabelEnabled(racingUI.lap, false);
        SetRendererEnabled(raceArrow, false);
        SetActive(checkPointArrow, true);
    }
}

// Reads the store on every call instead of caching, so the answer follows a change of mode at
// once. WrongwayUI asks this on each racing frame.
bool RaceUI::InGameMode(std::string_view mode) const {
    // Short texts: the stored mode fits in the string's own buffer, so this reads without allocating.
    return engine::KeyValueStore::GetString(GameData::gameType) == mode;
}

// ---- every frame ----------------------------------------------------------------------------------------

void RaceUI::Update() {
    // Everything below dereferences the player, so until one is found a frame does nothing but
    // search. The labels start on the frame after the search succeeds.
    if (!player) {
        LookForPlayer();
        return;
    }
    UpdateUI();
    VehicleGUI();
    // The grid fills in as the racers are ranked on it.
    if (const RaceManager* race = RaceManager::instance.get();
        race && race->_raceState == RaceState::StartingGrid && startingGridPanel && startingGridPanel->activeSelf())
        ShowStartingGrid();
}

// Accepts the tagged object only once it carries Statistics; until then the search is repeated
// each frame. The drift controller is optional, and without one the drift labels are left
// untouched.
void RaceUI::LookForPlayer() {
    SceneObject* tagged = engine::FindWithTag("Player");
    if (!tagged) return;
    Statistics* stats = tagged->GetComponent<Statistics>();
    if (!stats) return;
    player = stats;
    if (DriftPointController* drift = tagged->GetComponent<DriftPointController>()) driftpointcontroller = drift;
}

void RaceUI::UpdateUI() {
    const RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    // The race's labels (place, lap, clocks, best and last lap) are only there to be read.
    if (!engine::Engine::ShowsNothing()) {
        // The label methods dereference both the player and the race manager without checking.
        // Update has tested the first and this method the second, so they should not be called
        // from elsewhere without the same tests.
        switch (race->_raceType) {
            case RaceType::TimeTrial:
                TimeTrialUI();
                break;
            case RaceType::Checkpoints:
                CheckpointRaceUI();
                break;
            case RaceType::Elimination:
                EliminationRaceUI();
                break;
            case RaceType::Drift:
                DriftRaceUI();
                break;
            default:
                DefaultUI();
                break;
        }
    }
    // Runs even when nothing is drawn, unlike the labels above. States not listed need no refresh
    // per frame, because UpdateUIPanels sets them up when they begin.
    switch (race->_raceState) {
        case RaceState::Replay:
            if (engine::Image* bar = progressBar.get())
                if (const ReplayManager* replay = ReplayManager::instance.get())
                    bar->fillAmount = replay->ReplayPercent;
            break;
        case RaceState::Complete:
            // Refilled every frame while the screen is up, so racers still driving change from
            // "Running..." to their time as they finish.
            if (race->_raceType == RaceType::Drift)
                ShowDriftResults();
            else
                ShowRaceResults();
            break;
        case RaceState::Racing:
            ShowInRaceStandings();
            WrongwayUI();
            break;
        default:
            break;
    }
}

// ---- race-type labels -------------------------------------------------------------------------------------

void RaceUI::WriteRank() {
    // The label is tested before the text is built, which spares the work when the screen has
    // none. Second of six racers reads "Pos 2/6"; without a rank manager the total reads 0.
    if (!racingUI.rank) return;
    const RankManager* ranks = RankManager::instance.get();
    text_.assign("Pos ");
    TextFormat::AppendInt(text_, player->rank);
    text_ += '/';
    TextFormat::AppendInt(text_, ranks ? ranks->currentRacers : 0);
    Write(racingUI.rank, text_);
}

// A lap count of 0 means the race has no fixed length, and the total is left out: 5 gives "Lap
// 2/5", 0 gives "Lap 2".
void RaceUI::WriteLapOf(int laps) {
    if (!racingUI.lap) return;
    text_.assign("Lap ");
    TextFormat::AppendInt(text_, player->lap);
    if (laps > 0) {
        text_ += '/';
        TextFormat::AppendInt(text_, laps);
    }
    Write(racingUI.lap, text_);
}

// Builds prefix and time in text_. The time passed in must not be text_ itself, as the assign
// would overwrite it before it is appended.
void RaceUI::WriteClock(Ref<Text>& label, std::string_view prefix, const std::string& time) {
    if (!label) return;
    text_.assign(prefix);
    text_ += time;
    Write(label, text_);
}

void RaceUI::WriteTimes() {
    Write(racingUI.previousLapTime, GetPrevLapTime());
    Write(racingUI.bestLapTime, GetBestLapTime());
}

// Serves every race type without a case of its own in UpdateUI, speed trap among them.
void RaceUI::DefaultUI() {
    WriteRank();
    WriteLapOf(RaceManager::instance->totalLaps);
    WriteClock(racingUI.currentLapTime, "Current ", player->currentLapTime);
    WriteClock(racingUI.totalTime, "Total ", player->totalRaceTime);
    WriteTimes();
}

void RaceUI::TimeTrialUI() {
    WriteRank();
    // Zero laps leaves the total off the label, as a time trial only counts upward.
    WriteLapOf(0);
    WriteClock(racingUI.currentLapTime, "Current ", player->currentLapTime);
    WriteClock(racingUI.totalTime, "Total ", player->totalRaceTime);
    WriteTimes();
}

// Reuses the lap label for checkpoints passed and blanks the total and last-lap labels, which this
// race type does not use.
void RaceUI::CheckpointRaceUI() {
    WriteRank();
    if (racingUI.lap) {
        text_.assign("CP ");
        TextFormat::AppendInt(text_, player->checkpoint);
        text_ += '/';
        // The total covers the whole race: 8 checkpoints over 3 laps read "CP 5/24". The size is
        // widened before the multiplication, so the product is worked out in 64 bits.
        TextFormat::AppendInt(text_,
                              static_cast<int64_t>(player->checkpoints.size()) * RaceManager::instance->totalLaps);
        Write(racingUI.lap, text_);
    }
    WriteClock(racingUI.currentLapTime, "Time : ", player->currentLapTime);
    Write(racingUI.totalTime, "");
    Write(racingUI.previousLapTime, "");
    Write(racingUI.bestLapTime, GetBestLapTime());
}

void RaceUI::EliminationRaceUI() {
    const RaceManager& race = *RaceManager::instance;
    WriteRank();
    WriteLapOf(race.totalLaps);
    if (racingUI.currentLapTime) {
        text_.assign("Time : ");
        // The current-lap label shows the time left until the next elimination instead. It is
        // formatted into clock_ because text_ already holds the prefix.
        RaceManager::FormatTime(race.eliminationCounter, clock_);
        text_ += clock_;
        Write(racingUI.currentLapTime, text_);
    }
    WriteClock(racingUI.totalTime, "Total ", player->totalRaceTime);
    WriteTimes();
}

void RaceUI::DriftRaceUI() {
    // A drift race is judged on points, so the place label is kept blank.
    Write(racingUI.rank, "");
    WriteLapOf(RaceManager::instance->totalLaps);
    WriteClock(racingUI.currentLapTime, "Time ", player->currentLapTime);
    WriteClock(racingUI.totalTime, "Total ", player->totalRaceTime);
    WriteTimes();

    const DriftPointController* drift = driftpointcontroller.get();
    // The clocks above work without a drift controller; only the point labels need one.
    if (!drift) return;
    text_.clear();
    TextFormat::AppendN0(text_, drift->totalDriftPoints);
    text_ += " Pts";
    Write(driftUI.totalDriftPoints, text_);
    text_.clear();
    // With no drift under way the buffer stays empty, and writing it still matters: it wipes the
    // points of the drift that just ended.
    if (drift->currentDriftPoints > 0.0f) {
        text_ += "+ ";
        TextFormat::AppendN0(text_, drift->currentDriftPoints);
        text_ += " Pts";
    }
    Write(driftUI.currentDriftPoints, text_);
    text_.clear();
    // A multiplier of 1 changes nothing and is not shown; from 2 on the label reads "x 2".
    if (drift->driftMultiplier >= 2) {
        text_ += "x ";
        TextFormat::AppendInt(text_, drift->driftMultiplier);
    }
    Write(driftUI.driftMultiplier, text_);
}

// Returns a reference to a member buffer that the next call overwrites, so a caller who needs the
// text for longer must copy it.
const std::string& RaceUI::GetPrevLapTime() {
    prevLapText_.assign("Last ");
    const Statistics* stats = player.get();
    if (!stats || stats->prevLapTime.empty())
        prevLapText_ += kNoTime;
    else
        prevLapText_ += stats->prevLapTime;
    return prevLapText_;
}

const std::string& RaceUI::GetBestLapTime() {
    // Start normally sets the key. Building it here when empty lets the method work if it is
    // called before then.
    if (bestTimeKey_.empty())
        bestTimeKey_ = GameData::BestTimeKey(engine::Engine::Current().scenes().activeSceneName());
    // Read from the store each time, so a record set during the race appears without anyone having
    // to announce it.
    if (engine::KeyValueStore::HasKey(bestTimeKey_))
        bestLapText_ = engine::KeyValueStore::GetString(bestTimeKey_);
    else
        bestLapText_.assign(kNoTime);
    return bestLapText_;
}

// ---- standings, wrong way, starting grid ------------------------------------------------------------------

void RaceUI::ShowInRaceStandings() {
    // A table for a lone racer says nothing, hence the minimum of two.
    const RankManager* ranks = RankManager::instance.get();
    std::vector<RacerInfoUI>& rows = racingUI.inRaceStandings;
    // The standings are redrawn only to be read.
    if (!ranks || rows.empty() || ranks->totalRacers < 2 || engine::Engine::ShowsNothing()) return;
    const bool speedTrap = IsRaceType(RaceType::SpeedTrap);
    for (int i = 0; i < ranks->totalRacers; ++i) {
        const Statistics* racer = RacerAt(*ranks, i);
        // The first place without a racer ends the list; later places are not looked at.
        if (!racer) break;
        if (i >= static_cast<int>(rows.size())) continue;
        RacerInfoUI& row = rows[static_cast<size_t>(i)];
        text_.clear();
        AppendRacerName(text_, *ranks, i, *racer, speedTrap);
        // A racer who is out of the race stays in the list, greyed, so the player sees who is gone.
        if (racer->knockedOut) text_ += "  OUT";
        Write(row.name, text_);
        // Being knocked out takes precedence, so a player who is out is shown in the knocked-out
        // colour and not in the player's own.
        const engine::Color& c = racer->knockedOut       ? racingUI.knockedOutColor
                                 : racer == player.get() ? racingUI.playerColor
                                                         : racingUI.normalColor;
        Colour(row.position, c);
        Colour(row.name, c);
    }
}

// Switches the table's rows back on, for instance after their holders were hidden. With 6 rows and
// 4 racers only the first 4 come back; it hides nothing itself.
void RaceUI::RefreshInRaceStandings() {
    const RankManager* ranks = RankManager::instance.get();
    if (!ranks || ranks->totalRacers < 2) return;
    const std::vector<RacerInfoUI>& rows = racingUI.inRaceStandings;
    for (size_t i = 0; i < rows.size() && static_cast<int>(i) < ranks->totalRacers; ++i) {
        const Text* position = rows[i].position.get();
        // The row is the parent of the position label, so switching that parent on brings back the
        // whole line.
        if (engine::Transform* parent = position ? position->transform().parent() : nullptr)
            parent->gameObject().SetActive(true);
    }
}

void RaceUI::WrongwayUI() {
    const bool wrong = player->goingWrongway;
    // Written every frame in both cases; the empty text is what removes the warning once the
    // player turns round.
    Write(racingUI.wrongwayText, wrong ? "Wrong Way!" : "");
    // The text appears in every mode, but the sign is touched in race mode alone.
    if (!InGameMode(GameData::raceType)) return;
    if (engine::Image* sign = racingUI.wrongwayImage.get()) sign->SetEnabled(wrong);
}

// Called when the grid panel opens and again on each frame while it is up, so it must give the
// same result however often it runs.
void RaceUI::ShowStartingGrid() {
    const RankManager* ranks = RankManager::instance.get();
    if (!ranks) return;
    for (int i = 0; i < ranks->totalRacers && i < static_cast<int>(startingGrid.size()); ++i) {
        const Statistics* racer = RacerAt(*ranks, i);
        // Racers may still be missing from the ranking at this point; the rows beyond are filled
        // on a later frame.
        if (!racer) break;
        RacerInfoUI& row = startingGrid[static_cast<size_t>(i)];
        text_.clear();
        TextFormat::AppendInt(text_, racer->rank);
        Write(row.position, text_);
        Write(row.name, racer->racerDetails.racerName);
        Write(row.vehicleName, racer->racerDetails.vehicleName);
        // A player further back than the sixth row is shown in the sixth row as well.
        if (racer->racerDetails.racerName == "You" && racer->rank > kGridOverflowRow) {
            StoredPos = racer->rank;
            if (kGridOverflowRow < static_cast<int>(startingGrid.size()))
                Write(startingGrid[kGridOverflowRow].name, racer->racerDetails.racerName);
        }
        // The row's background is an Image on the parent of the name label. A row built without
        // one keeps its texts and goes without the colour.
        const Text* name = row.name.get();
        engine::Transform* holder = name ? name->transform().parent() : nullptr;
        engine::Image* background = holder ? holder->gameObject().GetComponent<engine::Image>() : nullptr;
        if (!background) continue;
        // RefColor holds the player's colour at index 0 and everyone else's at index 1. The player
        // is recognised by the displayed name "You", so that name has to match the one in the
        // racer details.
        const size_t entry = name->text() == "You" ? 0 : 1;
        // A colour list that is too short leaves the background as it was designed.
        if (entry < racingUI.RefColor.size()) background->color = racingUI.RefColor[entry];
    }
}

// ---- gauges -----------------------------------------------------------------------------------------------

void RaceUI::VehicleGUI() {
    Car_Controller* car = player ? player->GetComponent<Car_Controller>() : nullptr;
    if (!car) return;
    // While ZeroNitro is off, each call fills the tank to 1.0 again. This stands ahead of the
    // display test because it changes the car itself, not just the gauge.
    if (!ZeroNitro) car->nitroCapacity = 1.0f;
    // The speedometer is only there to be read.
    if (!engine::Engine::ShowsNothing()) vehicleUI.Show(*car, text_);
}

void RaceUI::IncreaseNitroSlowly() {
    engine::Image* bar = vehicleUI.nitroBar.get();
    const Car_Controller* car = Car_Controller::mee.get();
    if (!bar || !car) return;
    const float step = car->nitroRegenerationRate * engine::Time::deltaTime();
    // Starts from whichever is higher, the bar or the car's own capacity, and stops at 1. With the
    // bar at 0.4, a capacity of 0.5 and a step of 0.002 it becomes 0.502. Only the bar is written;
    // the car's capacity stays as it is.
    bar->fillAmount = std::min(1.0f, std::max(bar->fillAmount, car->nitroCapacity) + step);
}

// ---- countdown ----------------------------------------------------------------------------------------------

void RaceUI::SetCountDownText(const std::string& value) {
    Text* label = racingUI.countdown.get();
    if (!label) return;
    label->SetText(value);
    // An empty text hides the plate as well, so no bare background is left behind.
    SetActive(racingUI.countdownPlate, !value.empty());
    if (RaceManager* race = RaceManager::instance.get()) race->SwitchToRacingState();
    // The pop: from nothing and a quarter turn back to the label's own size and angle.
    engine::Transform& t = label->transform();
    // The label's own pose is recorded once, before the first tween touches it. Recording it on
    // every call could catch the label half grown and turned, and that would become the new
    // resting pose.
    if (!countdownPoseKept_) {
        countdownPoseKept_ = true;
        countdownScale_ = t.localScale();
        countdownEuler_ = t.localEulerAngles();
        countdownColor_ = label->color;
    }
    // The colour is set on each call, so a countdown that follows "GO!" returns to the label's
    // original colour.
    label->color = value == "GO!" ? racingUI.goColor : countdownColor_;
    // The previous number may still be popping. Without cancelling, two tweens would move the same
    // label at once.
    engine::Tween::CancelAll(t);
    engine::Tween::Scale(t, countdownScale_, kCountdownPopTime).SetFrom(engine::Vector3(0.0f, 0.0f, countdownScale_.z));
    engine::Tween::Rotate(t, countdownEuler_, kCountdownPopTime)
        .SetFrom(engine::Vector3(countdownEuler_.x, countdownEuler_.y, kCountdownPopTurn));
}

// The countdown's steps live in the race manager; the routine is merely started from here and so
// belongs to this object. Without a manager nothing starts.
void RaceUI::StartCountDown(float time) {
    if (RaceManager* race = RaceManager::instance.get()) StartRoutine(race->Countdown(time));
}

// ---- race messages ------------------------------------------------------------------------------------------

engine::Routine RaceUI::RaceInfo(std::string info, float time, engine::Color c) {
    // The text is taken by value because the routine outlives the call that started it; a
    // reference to the caller's string could be gone after the first wait.
    const Ref<Text> label = racingUI.raceInfo;
    if (!label) co_return;
    // A label with text on it counts as busy, so the new message waits in raceInfos. Only its text
    // is kept: its own duration and colour are dropped, and CheckRaceInfoList shows it for
    // kQueuedMessageTime in white.
    if (!label->text().empty()) {
        raceInfos.push_back(std::move(info));
        co_return;
    }
    label->SetText(info);
    // The message starts fully opaque whatever alpha the caller passed.
    engine::Color shown(c.r, c.g, c.b, 1.0f);
    label->color = shown;
    co_await engine::WaitSeconds(time);
    // At 2 alpha per second a frame of 0.02 s takes 0.04 off, so the fade lasts about 25 frames.
    // The label is tested again after each wait, because it can be destroyed while the routine
    // sleeps.
    while (label && shown.a > 0.0f) {
        co_await engine::NextFrame();
        if (!label) co_return;
        shown.a -= kMessageFadeRate * engine::Time::deltaTime();
        label->color = shown;
    }
    if (!label) co_return;
    // The text must be emptied before the queue is checked: a waiting message that still found the
    // label in use would go straight back into the queue.
    label->SetText("");
    CheckRaceInfoList();
}

void RaceUI::ShowRaceInfo(const std::string& info, float time, const engine::Color& c) {
    StartRoutine(RaceInfo(info, time, c));
}

void RaceUI::CheckRaceInfoList() {
    if (raceInfos.empty()) return;
    // Takes the newest waiting message first: with A and then B queued, B is shown before A. Each
    // message calls back here when it has faded, which empties the list one by one.
    std::string next = std::move(raceInfos.back());
    raceInfos.pop_back();
    StartRoutine(RaceInfo(std::move(next), kQueuedMessageTime, engine::Color::White()));
}

// Has no queue, unlike RaceInfo: a new status replaces the one on the label straight away.
engine::Routine RaceUI::ShowDriftRaceInfo(std::string info, engine::Color c) {
    const Ref<Text> label = driftUI.driftStatus;
    if (!label) co_return;
    label->SetText(info);
    label->color = c;
    co_await engine::WaitSeconds(kDriftStatusTime);
    if (Text* l = label.get()) l->SetText("");
}

// ---- race end -----------------------------------------------------------------------------------------------

void RaceUI::SetFinishedText(const std::string& word) {
    Write(racingUI.finishedText, word);
}

namespace {

// Whether node is holder or one of its ancestors.
bool HoldsOrIs(const engine::Transform& node, const engine::Transform* holder) {
    // Climbs from the holder to the root, so the cost depends on how deep the element sits and not
    // on how many siblings it has.
    for (const engine::Transform* t = holder; t; t = t->parent())
        if (t == &node) return true;
    return false;
}

// Descends only into the branch that leads to the kept element and switches off everything beside
// it. Take a panel with A and B, where A holds the kept text and C: A stays and is entered, B and
// C go. Children of the kept element itself are switched off as well.
void HideAllBut(engine::Transform& parent, const engine::Transform* keep) {
    for (engine::Transform* child : parent.children()) {
        if (HoldsOrIs(*child, keep)) {
            HideAllBut(*child, keep);
            continue;
        }
        if (child->gameObject().activeSelf()) child->gameObject().SetActive(false);
    }
}

}  // namespace

void RaceUI::DisableRacePanelChildren() {
    Text* finished = racingUI.finishedText.get();
    // With no finished text to keep, the panel is left alone rather than emptied.
    if (!finished || !racePanel) return;
    // The finished text and the elements it sits in stay up; everything else on the panel goes.
    HideAllBut(racePanel->transform(), &finished->transform());
}

// ---- panels -------------------------------------------------------------------------------------------------

void RaceUI::UpdateUIPanels() {
    // Call this after each change of race state. It does more than switch panels: Complete and
    // KnockedOut also trigger their end-of-race actions, every time it is called in those states.
    const RaceManager* race = RaceManager::instance.get();
    if (!race) return;
    const RaceState state = race->_raceState;
    // Each panel is tied to a single state, so at most one of them is up and entering one state
    // closes the panel of the last.
    SetActive(startingGridPanel, state == RaceState::StartingGrid);
    SetActive(racePanel, state == RaceState::Racing);
    SetActive(pausePanel, state == RaceState::Paused);
    SetActive(failRacePanel, state == RaceState::KnockedOut);
    SetActive(raceCompletePanel, state == RaceState::Complete);
    SetActive(replayPanel, state == RaceState::Replay);
    // The medium banner belongs to the pause card: up beside it while paused, never over a running race.
    if (state == RaceState::Paused && pausePanel)
        AdsIAPBridge::ShowMediumBanner();
    else
        AdsIAPBridge::HideMediumBanner();
    if (state == RaceState::StartingGrid && startingGridPanel) ShowStartingGrid();
    if (state == RaceState::Complete) LevelCompleteActions();
    if (state == RaceState::KnockedOut) KnockOutActions();
}

void RaceUI::LevelCompleteActions() {
    if (!raceCompletePanel) return;
    // The credit comes before the total is written, so the label already includes it.
    CreditLevelComplete();
    Write(TotalCurrencytxt, " " + TextFormat::N0(PlayerData::currency));
    // The table is full from the screen's first frame on; every frame after refreshes it.
    if (player) {
        if (IsRaceType(RaceType::Drift))
            ShowDriftResults();
        else
            ShowRaceResults();
    }
    // Goes through Invoke by name with no delay, which leaves the ad to the scheduler instead of
    // opening it in the middle of this setup.
    Invoke("ShowAd", 0.0f);
    SetActive(lcBgCanvas, true);
    SetActive(lcCamera, true);
}

void RaceUI::KnockOutActions() {
    if (failRacePanel) Invoke("ShowAd", 0.0f);
    // The reward step has already paid the place (or the mission) by now; the card says so.
    Write(failReward, CurrentLevelScore > 0 ? "You earned " + TextFormat::N0(CurrentLevelScore) + " coins." : "");
    if (AudioManager* music = AudioManager::_instance.get()) {
        // The race music is stopped first, so the fail track does not play over it.
        music->StopAllMusic();
        music->PlayMusic(kFailMusic);
    }
    // The car is switched off as a whole object, so its components stop with it. The player
    // reference still stands, and its statistics can still be read for the table.
    PutAwayPlayerVehicle();
}

void RaceUI::PutAwayPlayerVehicle() {
    // A replay drives the car in front of the cinematic camera: it stays.
    if (const ReplayManager* replay = ReplayManager::instance.get();
        replay && replay->replayState == ReplayManager::ReplayState::Playing)
        return;
    // The only place that removes the car; both the fail screen and the delayed level-complete
    // music end up here.
    if (Statistics* stats = player.get()) stats->gameObject().SetActive(false);
}

void RaceUI::PauseResume() {
    if (RaceManager* race = RaceManager::instance.get()) race->PauseRace();
}

// ---- results ------------------------------------------------------------------------------------------------

void RaceUI::ShowRaceResults() {
    if (raceResults.empty()) return;
    const RankManager* ranks = RankManager::instance.get();
    if (!ranks) return;
    // The row count is held between 1 and 6 and then to the rows that exist. Eight racers give 6,
    // no racers give 1, and a table built with 4 rows never gives more than 4.
    const int rows =
        std::min(std::max(std::min(ranks->totalRacers, kResultRows), 1), static_cast<int>(raceResults.size()));
    const bool speedTrap = IsRaceType(RaceType::SpeedTrap);
    int filled = 0;
    for (int i = 0; i < rows; ++i) {
        const Statistics* racer = RacerAt(*ranks, i);
        if (!racer) break;
        // Counts the rows that really have a racer, which can be fewer than the limit above; the
        // loop at the end hides the rest.
        filled = i + 1;
        RacerInfoUI& row = raceResults[static_cast<size_t>(i)];
        text_.clear();
        TextFormat::AppendInt(text_, racer->rank);
        Write(row.position, text_);
        text_.clear();
        AppendRacerName(text_, *ranks, i, *racer, speedTrap);
        Write(row.name, text_);
        // The knocked-out test comes first, so a racer who is out never shows a finishing time.
        if (racer->knockedOut)
            Write(row.totalTime, "Knocked Out");
        else if (racer->finishedRace)
            Write(row.totalTime, racer->totalRaceTime);
        else
            Write(row.totalTime, "Running...");
        Write(row.bestLapTime, racer->bestLapTime.empty() ? kNoTime : std::string_view(racer->bestLapTime));
        Write(row.vehicleName, racer->racerDetails.vehicleName);
        // The player's row stands out.
        const engine::Color& c = racer == player.get() ? racingUI.playerColor : racingUI.normalColor;
        Colour(row.position, c);
        Colour(row.name, c);
    }
    // Rows without a racer leave the table.
    for (size_t i = 0; i < raceResults.size(); ++i) {
        // Four racers in a table of six hide rows 4 and 5, counted from 0. A label placed directly
        // under this object has it as its parent, and that parent is left alone, since switching
        // it off would take down the whole race screen.
        const Text* position = raceResults[i].position.get();
        if (engine::Transform* holder = position ? position->transform().parent() : nullptr)
            if (holder != &transform()) holder->gameObject().SetActive(static_cast<int>(i) < filled);
    }
}

// Each line is built in text_ and written before the next begins. Without a drift controller the
// panel keeps its designed texts.
void RaceUI::ShowDriftResults() {
    const DriftPointController* drift = driftpointcontroller.get();
    if (!drift) return;
    text_.assign("Total Points : ");
    TextFormat::AppendN0(text_, drift->totalDriftPoints);
    Write(driftResults.totalPoints, text_);
    if (const Statistics* stats = player.get()) {
        text_.assign("Time : ");
        text_ += stats->totalRaceTime;
        Write(driftResults.driftRaceTime, text_);
    }
    text_.assign("Best Drift : ");
    TextFormat::AppendN0(text_, drift->bestDrift);
    text_ += " pts";
    Write(driftResults.bestDrift, text_);
    text_.assign("Longest Drift : ");
    TextFormat::AppendFixed(text_, drift->longestDrift, 2);
    text_ += " s";
    Write(driftResults.longestDrift, text_);
    // A missing player counts as rank 0, which lights no medal. Otherwise exactly one is lit: gold
    // for 1, silver for 2, bronze for every rank from 3 on.
    const int rank = player ? player->rank : 0;
    if (engine::Image* medal = driftResults.gold.get()) medal->SetEnabled(rank == 1);
    if (engine::Image* medal = driftResults.silver.get()) medal->SetEnabled(rank == 2);
    if (engine::Image* medal = driftResults.bronze.get()) medal->SetEnabled(rank > 2);
}

// ---- reward ---------------------------------------------------------------------------------------------------

int RaceUI::PositionReward(int currency, int pos) {
    // First place earns the full sum, second three quarters, third half, and the rest nothing. A
    // prize of 500 pays 500, 375 and 250. Halves are rounded away from zero, so third place on a
    // prize of 25 earns 13.
    if (pos > 3) return 0;
    if (pos == 3) return static_cast<int>(std::lround(currency * 0.5));
    if (pos == 2) return static_cast<int>(std::lround(currency * 0.75));
    return currency;
}

// Places 11, 12 and 13 fall through to "th", while 21, 22 and 23 follow 1, 2 and 3. The view
// points at a literal, so it stays valid after the return.
std::string_view RaceUI::OrdinalSuffix(int pos) {
    switch (pos) {
        case 1:
        case 21:
            return "st";
        case 2:
        case 22:
            return "nd";
        case 3:
        case 23:
            return "rd";
        default:
            return "th";
    }
}

void RaceUI::CreditLevelComplete() {
    // Once a race: the screen opens again every time the player leaves a replay.
    if (levelCompleteCredited_ || !raceCompletePanel) return;
    // Set only once the panel is known to exist, so a call without it does not use up the credit.
    levelCompleteCredited_ = true;
    // Pays CurrentLevelScore as it stands at this moment, which is why SetRewardText has to run
    // before the screen opens.
    PayCurrency(CurrentLevelScore);
}

// All payments made by this screen pass through here, so a change to how coins are added needs to
// be made just once.
void RaceUI::PayCurrency(int amount) {
    PlayerData::AddCurrency(amount);
}

void RaceUI::SetRewardText(int currency, int pos) {
    // The place pays whether or not the screen has a label to show it on.
    const int reward = PositionReward(currency, pos);
    if (pos <= 3) PayCurrency(reward);
    // Kept for later: the complete screen credits it, the fail card quotes it, and the video
    // reward builds on it. In the mission modes the mission score replaces it below.
    CurrentLevelScore = reward;
    Write(rewardTexts.rewardCurrency, std::to_string(reward));
    Write(rewardTexts.RacePosTxt, std::to_string(pos));
    Write(rewardTexts.racePosTag, OrdinalSuffix(pos));
    // Depends on the level alone and not on the finishing place: level 4 gives 800.
    const int missionScore = MenuManager::CurrentLevel * kMissionScorePerLevel;
    if (InGameMode(GameData::checkPointType)) {
        Write(levelScoreCheckPoint, std::to_string(missionScore));
        CurrentLevelScore = missionScore;
        PayCurrency(missionScore);
    }
    if (InGameMode(GameData::flagType)) {
        Write(levelScoreFlagTxt, std::to_string(missionScore));
        CurrentLevelScore = missionScore;
        PayCurrency(missionScore);
    }
    // Written after the payments above, so it shows the new balance.
    Write(TotalCurrencytxt, " " + TextFormat::N0(PlayerData::currency));
    Write(Currentlvltxt, "stage " + std::to_string(MenuManager::CurrentLevel));
    // Waits three seconds before the music changes. The same call also puts the player's car away,
    // so the car stays in view until then.
    Invoke("LevelCompleteBgMusic", kLevelCompleteMusicDelay);
}

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
    Write(failTitle, title);
    Write(failReason, reason);
}

void RaceUI::VideoDoubleReward() {
    // Both flags are set before the video is requested, as the outcome may be reported before the
    // request returns.
    doubleRewardPending = true;
    AdsIAPBridge::isWatchVideoForCoins = true;
    // Without a loaded video the request only asks for one: nothing opens, so the player is told.
    Write(doubleRewardText, AdsIAPBridge::IsRewardVideoReady() ? "" : "No video yet. Try again in a moment.");
    AdsIAPBridge::ShowRewardVideo();
}

void RaceUI::OnDoubleRewardVideoMissed() {
    // Once the doubling has been paid the confirmation stays on the label; a later video broken
    // off early must not replace it.
    if (!doubleRewardPaid_) Write(doubleRewardText, "Watch to the end to double the reward.");
}

void RaceUI::OnWatchVideoSuccess() {
    doubleRewardPending = false;
    // One doubling per race: the button stays on the screen, and a second video must not pay again.
    if (doubleRewardPaid_) return;
    // Stays set for the rest of this screen's life; besides blocking a second payment it keeps
    // OnDoubleRewardVideoMissed quiet.
    doubleRewardPaid_ = true;
    const int doubled = MenuManager::CurrentLevelReward * 2;
    if (InGameMode(GameData::checkPointType)) {
        Write(levelScoreCheckPoint, std::to_string(doubled));
        CurrentLevelScore = doubled;
        PayCurrency(doubled);
    } else if (InGameMode(GameData::flagType)) {
        Write(levelScoreFlagTxt, std::to_string(doubled));
        CurrentLevelScore = doubled;
        PayCurrency(doubled);
    } else {
        // The place's reward, paid twice now.
        Write(rewardTexts.rewardCurrency, std::to_string(CurrentLevelScore * 2));
    }
    PayCurrency(CurrentLevelScore);
    Write(TotalCurrencytxt, " " + TextFormat::N0(PlayerData::currency));
    SetActive(doubleRewardOffer, false);
    Write(doubleRewardText, "Reward doubled!");
}

void RaceUI::ShowAd() {
    AdsIAPBridge::ShowInterestitial();
}

void RaceUI::LevelCompleteBgMusic() {
    if (AudioManager* music = AudioManager::_instance.get()) {
        music->StopAllMusic();
        music->PlayMusic(kLevelCompleteMusic);
    }
    // Comes after the music, but a replay that is playing by then keeps its car.
    PutAwayPlayerVehicle();
}

// ---- fades and scene changes --------------------------------------------------------------------------------

engine::Routine RaceUI::ScreenFadeOut(float speed) {
    const Ref<engine::Image> fade = screenFade;
    // A fade image that is already visible is left alone, so this does not disturb a cover that is
    // already up.
    if (!fade || fade->color.a > 0.0f) co_return;
    // Fades run on real time, so a paused or frozen game still clears the screen.
    engine::Color c = fade->color;
    c.a = 1.0f;
    fade->color = c;
    while (c.a > 0.0f) {
        co_await engine::NextFrame();
        if (!fade) co_return;
        // The speed is alpha per second and must be above zero, or the loop never ends. At a speed
        // of 2 the screen is clear after half a second.
        c.a -= speed * engine::Time::unscaledDeltaTime();
        fade->color = c;
    }
}

// The scene name is passed by value because the routine goes on running long after LeaveTo has
// returned.
engine::Routine RaceUI::ScreenFadeIn(float speed, std::string scene) {
    const Ref<engine::Image> fade = screenFade;
    if (!fade) co_return;
    engine::Color c = fade->color;
    c.a = 0.0f;
    fade->color = c;
    // The fade covers the screen from its first frame: no button under it takes a second tap.
    fade->raycastTarget = true;
    while (c.a < 1.0f) {
        co_await engine::NextFrame();
        // If the image disappears during the fade the routine ends here, and the scene is not
        // loaded.
        if (!fade) co_return;
        // Capped at 1, so the last frame is fully opaque and the loop ends exactly there. The
        // scene is loaded only after that, behind a closed cover.
        c.a = std::min(1.0f, c.a + speed * engine::Time::unscaledDeltaTime());
        fade->color = c;
    }
    LoadScene(scene);
}

void RaceUI::LoadScene(const std::string& scene) {
    engine::Engine::Current().scenes().LoadScene(scene);
}

// The common way out for Restart, Exit and PlayNextLevel. It checks the scene, lifts a pause and
// fades, in that order, so a refused scene leaves even the pause untouched.
void RaceUI::LeaveTo(const std::string& scene) {
    // A fade to a scene that cannot load would leave the screen black for good.
    if (!engine::Engine::Current().scenes().IsRegistered(scene)) {
        engine::Log::Warning("There is no scene \"" + scene + "\" to go to; the race stays.");
        return;
    }
    // A paused race is resumed first, so the fade and the next scene run at normal speed.
    if (const RaceManager* race = RaceManager::instance.get(); race && race->_raceState == RaceState::Paused)
        PauseResume();
    // Leaving fades twice as fast as arriving: with fadeSpeed at 1 the entry takes a second and
    // the exit half of one.
    if (fadeOnExit && screenFade)
        StartRoutine(ScreenFadeIn(fadeSpeed * 2.0f, scene));
    else
        LoadScene(scene);
}

void RaceUI::Restart() {
    LeaveTo(engine::Engine::Current().scenes().activeSceneName());
}

void RaceUI::Exit() {
    LeaveTo(menuScene);
}

void RaceUI::NextLevel() {
    // The flag is static, so it outlives this scene and can still be read once the menu has
    // loaded.
    MenuManager::ComingForUpgrade = true;
    // Loads directly, without the fade or the scene check of LeaveTo.
    LoadScene(menuScene);
}

void RaceUI::PlayNextLevel() {
    // Set before leaving, because without a fade the load is requested inside the next call.
    MenuManager::NextLevelOnStart = true;
    LeaveTo(menuScene);
}

void RaceUI::Trucks_RetryClicked() {
    NextLevel();
}

void RaceUI::Pause_RetryClicked() {
    LoadScene(engine::Engine::Current().scenes().activeSceneName());
    // The time scale is global and not part of the scene, so it has to be set back to normal or
    // the reloaded race could start frozen.
    engine::Time::SetTimeScale(1.0f);
}

void RaceUI::Pause_MenuClicked() {
    // Restored for the same reason as in Pause_RetryClicked: the menu must not inherit the pause.
    engine::Time::SetTimeScale(1.0f);
    LoadScene(menuScene);
    MenuManager::ComingForUpgrade = true;
}

void RaceUI::MoreGames() {
    // With no address configured the button does nothing.
    if (!moreGamesUrl.empty()) engine::Platform::OpenUrl(moreGamesUrl);
}

void RaceUI::EnableHelpPopups() {
    SetActive(HelpPopups, true);
}

// Closes the help and starts the countdown itself, so a race that shows help begins only when the
// player continues.
void RaceUI::HelpPopup_ContinueBtnClicked() {
    SetActive(HelpPopups, false);
    StartCountDown(1.0f);
}

void RaceUI::WatchVideoToGetFullNitro_NoBtnClicked() {
    // Off the grid, a video still to come pays no nitro.
    AdsIAPBridge::isWatchVideoForNitro = false;
    SetActive(startingGridPanel, false);
    // In a career race the help comes first, and the return keeps the countdown from starting
    // behind it; HelpPopup_ContinueBtnClicked starts it later.
    if (Levelmanager* level = Levelmanager::mee.get()) {
        level->EnableHelpPopups();
        return;
    }
    // A race without career levels has no help to show: straight to the countdown.
    StartCountDown(1.0f);
}

void RaceUI::WatchVideoToGetFullNitro_YesBtnClicked() {
    // Once granted, further taps are ignored, so no second video is spent on a full tank.
    if (fullNitroGranted_) return;
    if (!AdsIAPBridge::IsRewardVideoReady()) {
        Write(fullNitroText, "No video yet. Try again in a moment.");
        AdsIAPBridge::ShowRewardVideo();  // asks for one, unless one is on its way
        return;
    }
    Write(fullNitroText, "");
    // Set before the video opens: one that cannot be shown reports back at once.
    AdsIAPBridge::isWatchVideoForNitro = true;
    AdsIAPBridge::ShowRewardVideo();
}

void RaceUI::OnWatchVideoForNitroSuccess() {
    if (fullNitroGranted_) return;
    fullNitroGranted_ = true;
    // Turning this off is the grant itself: from now on VehicleGUI sets the capacity to 1.0.
    ZeroNitro = false;
    // Called at once so that the tank and the gauge are full now and not only on the next frame.
    VehicleGUI();
    Write(fullNitroText, "Full nitro! Ready to race.");
    SetActive(fullNitroOffer, false);
}

void RaceUI::OnNitroVideoMissed() {
    // A late report of a missed video must not replace the success message.
    if (!fullNitroGranted_) Write(fullNitroText, "Watch the video to the end for full nitro.");
}

}  // namespace Trelvik
