#include "game/race/Timer.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Color.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/TrackManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"

namespace Trelvik {

namespace {

constexpr float kFirstStart = 1.0f;
constexpr float kTickSeconds = 1.0f;
constexpr float kRedFromSeconds = 10.0f;
constexpr float kFailDelay = 2.0f;
// A racer out of time is placed behind every reward.
constexpr int kTimedOutRank = 5;
constexpr engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

// Whole numbers as they read on the clock: 2 reads "2", never "2.0".
void AppendNumber(std::string& text, float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text.append(buffer, result.ptr);
}

}  // namespace

Timer::Timer() {
    RegisterInvokable("StartTime", &Timer::StartTime);
    RegisterInvokable("CountDown", &Timer::CountDown);
    RegisterInvokable("CallLevelFailed", &Timer::CallLevelFailed);
}

void Timer::Start() {
    _Instance = this;
    timerTxt = GetComponent<engine::Text>();
    Invoke("StartTime", kFirstStart);
}

void Timer::OnDestroy() {
    if (_Instance.get() == this) _Instance.reset();
}

void Timer::TakeTimeLimit() {
    if (engine::Text* text = timerTxt.get()) text->color = kWhite;
    // The running level's layout holds the mission's time limit.
    if (const TrackManager* layout = TrackManager::_instance.get()) {
        Minutes = static_cast<float>(layout->totalMinutes);
        Seconds = static_cast<float>(layout->totalSeconds);
    }
}

void Timer::StartTime() {
    TakeTimeLimit();
    InvokeRepeating("CountDown", 0.0f, kTickSeconds);
}

void Timer::StartTimeAgain() {
    TakeTimeLimit();
    CancelInvoke("StartTime");
}

void Timer::CountDown() {
    // The clock stands still while its display is hidden.
    const engine::Transform* parent = transform().parent();
    if (parent ? !parent->gameObject().activeInHierarchy() : !gameObject().activeInHierarchy()) return;

    if (Seconds <= 0.0f) {
        Minutes -= 1.0f;
        Seconds = 60.0f;
    }
    if (Minutes >= 0.0f) MinusSeconds();
    if (Minutes == 0.0f && Seconds <= kRedFromSeconds) {
        if (engine::Text* text = timerTxt.get()) text->color = kRed;
        engine::Log::Info("play sound here ");
    }
    if (Minutes <= 0.0f && Seconds <= 0.0f) TimeUp();
}

void Timer::TimeUp() {
    // The last second may have brought the target in.
    const std::string mode = engine::KeyValueStore::GetString(GameData::gameType);
    if (TrackManager* layout = TrackManager::_instance.get()) {
        if (mode == GameData::checkPointType) layout->CheckPointCollectingTarget();
        if (mode == GameData::flagType) layout->FlagCollectingTarget();
    }
    // A mission already won (now, or before the clock ran out) is not lost on time: the clock just stops.
    Statistics* player = Statistics::mee.get();
    if (player && player->finishedRace) {
        CancelInvoke("CountDown");
        return;
    }
    engine::Log::Info("Time Up");
    timeIsUp = true;
    if (player) player->rank = kTimedOutRank;
    Invoke("CallLevelFailed", kFailDelay);
    CancelInvoke("StartTime");
    if (RaceUI* ui = RaceUI::instance.get()) ui->SetFinishedText("TIME OUT");
}

void Timer::MinusSeconds() {
    Seconds -= 1.0f;
    ShowTime();
}

void Timer::ShowTime() {
    engine::Text* text = timerTxt.get();
    if (!text) return;
    // "2:05": the seconds always take two digits.
    std::string shown;
    AppendNumber(shown, Minutes);
    shown += Seconds < 10.0f ? ":0" : ":";
    AppendNumber(shown, Seconds);
    text->SetText(shown);
}

void Timer::MinusMinute() {
    Minutes -= 1.0f;
}

void Timer::StopTimer() {
    Minutes = 0.0f;
    Seconds = 0.0f;
}

void Timer::CallLevelFailed() {
    if (RaceManager* race = RaceManager::instance.get()) race->AfterDelayFail();
}

}  // namespace Trelvik
