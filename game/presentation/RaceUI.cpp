#include "game/presentation/RaceUI.h"

#include "engine/core/Time.h"
#include "game/race/RaceManager.h"
#include "game/state/PlayerData.h"

namespace Trelvik {

void RaceUI::Awake() { instance = this; }

void RaceUI::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void RaceUI::RemapRefs(engine::RefRemap& remap) {
    remap(racingUI.countdown);
    remap(racingUI.raceInfo);
    remap(racingUI.finishedText);
    remap(mobileUiPanel);
    remap(racePanel);
    remap(HintFailImage);
    remap(lcParticle);
    remap(failTitle);
    remap(failReason);
    remap(screenFade);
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

// ---- race messages ------------------------------------------------------------------------------------

engine::Routine RaceUI::RaceInfo(std::string info, float time, engine::Color c) {
    const engine::Ref<engine::Text> label = racingUI.raceInfo;
    if (!label) co_return;
    if (!label->text().empty()) {
        raceInfos.push_back(std::move(info));
        co_return;
    }
    label->SetText(info);
    engine::Color shown(c.r, c.g, c.b, 1.0f);
    label->color = shown;
    co_await engine::WaitSeconds(time);
    while (label && shown.a > 0.0f) {
        co_await engine::NextFrame();
        if (!label) co_return;
        shown.a -= 2.0f * engine::Time::deltaTime();
        label->color = shown;
    }
    if (!label) co_return;
    label->SetText("");
    CheckRaceInfoList();
}

void RaceUI::ShowRaceInfo(const std::string& info, float time, const engine::Color& c) {
    StartRoutine(RaceInfo(info, time, c));
}

void RaceUI::CheckRaceInfoList() {
    if (raceInfos.empty()) return;
    std::string next = std::move(raceInfos.back());
    raceInfos.pop_back();
    StartRoutine(RaceInfo(std::move(next), 2.0f, engine::Color::White()));
}

// ---- race end -----------------------------------------------------------------------------------------

void RaceUI::SetFinishedText(const std::string& word) {
    if (engine::Text* label = racingUI.finishedText.get()) label->SetText(word);
}

namespace {

// Whether node is holder or one of its ancestors.
bool HoldsOrIs(const engine::Transform& node, const engine::Transform* holder) {
    for (const engine::Transform* t = holder; t; t = t->parent())
        if (t == &node) return true;
    return false;
}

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
    engine::Text* finished = racingUI.finishedText.get();
    if (!finished || !racePanel) return;
    // The finished text and the elements it sits in stay up; everything else on the panel goes.
    HideAllBut(racePanel->transform(), &finished->transform());
}

void RaceUI::SetRewardText(int currency, int pos) {
    int reward = currency;
    if (pos > 3)
        reward = 0;
    else if (pos == 3)
        reward = currency / 2;
    else if (pos == 2)
        reward = currency * 3 / 4;  // whole currency, rounded down
    if (pos <= 3) PlayerData::AddCurrency(reward);
    CurrentLevelScore = reward;
}

void RaceUI::SetFailRace(const std::string& title, const std::string& reason) {
    if (engine::Text* label = failTitle.get()) label->SetText(title);
    if (engine::Text* label = failReason.get()) label->SetText(reason);
}

engine::Routine RaceUI::ScreenFadeOut(float speed) {
    const engine::Ref<engine::Image> fade = screenFade;
    if (!fade || fade->color.a > 0.0f) co_return;
    // Fades run on real time, so a paused or frozen game still clears the screen.
    engine::Color c = fade->color;
    c.a = 1.0f;
    fade->color = c;
    while (c.a > 0.0f) {
        co_await engine::NextFrame();
        if (!fade) co_return;
        c.a -= speed * engine::Time::unscaledDeltaTime();
        fade->color = c;
    }
}

}  // namespace Trelvik
