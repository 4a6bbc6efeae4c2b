/*
 * Passes button presses on to the replay manager and mirrors its state back to the screen. Presses
 * arrive through the names registered in Awake and end in a call on the manager, while Update
 * polls the manager for the speed and for whether there is anything to watch. The panel keeps no
 * replay state of its own beyond the speed it last showed.
 */
#include "game/presentation/ReplayPanel.h"

#include "engine/core/SceneObject.h"
#include "game/race/ReplayManager.h"

namespace Trelvik {

namespace {

// Looked up at each use and null when there is no manager, so every caller tests the result.
ReplayManager* Replay() {
    return ReplayManager::instance.get();
}

}  // namespace

// The strings are the names the buttons call, so renaming one here cuts off the buttons that still
// use the old name.
void ReplayPanel::Awake() {
    RegisterInvokable("RewindFast", &ReplayPanel::RewindFast);
    RegisterInvokable("Rewind", &ReplayPanel::Rewind);
    RegisterInvokable("NormalSpeed", &ReplayPanel::NormalSpeed);
    RegisterInvokable("Fast", &ReplayPanel::Fast);
    RegisterInvokable("Faster", &ReplayPanel::Faster);
    RegisterInvokable("StepBack", &ReplayPanel::StepBack);
    RegisterInvokable("StepForward", &ReplayPanel::StepForward);
    RegisterInvokable("PauseReplay", &ReplayPanel::PauseReplay);
    RegisterInvokable("RestartReplay", &ReplayPanel::RestartReplay);
    RegisterInvokable("ExitReplay", &ReplayPanel::ExitReplay);
    RegisterInvokable("ViewReplay", &ReplayPanel::ViewReplay);
}

void ReplayPanel::RemapRefs(engine::RefRemap& remap) {
    remap(speedLabel);
    for (engine::Ref<engine::SceneObject>& button : viewReplayButtons) remap(button);
}

void ReplayPanel::Update() {
    const ReplayManager* replay = Replay();
    // The buttons are hidden with no manager, with no recorded frames, and while recording is
    // still going on.
    const bool watchable =
        replay && replay->TotalFrames > 0 && replay->replayState != ReplayManager::ReplayState::Recording;
    for (const engine::Ref<engine::SceneObject>& ref : viewReplayButtons)
        if (engine::SceneObject* button = ref.get(); button && button->activeSelf() != watchable)
            button->SetActive(watchable);
    // The label changes only with the speed, so steady frames write nothing.
    const int speed = replay ? replay->PlaybackSpeed : 1;
    if (speed == shownSpeed_) return;
    // Starts at 1 << 30, a speed no button asks for, so the first Update writes the label. It is
    // stored even when there is no label, so one assigned later stays unwritten until the speed
    // changes.
    shownSpeed_ = speed;
    if (engine::Text* label = speedLabel.get()) label->SetText(SpeedText(speed));
}

// Negative speeds keep their sign: -2 reads "-2×".
std::string ReplayPanel::SpeedText(int speed) {
    if (speed == 0) return "PAUSED";
    return std::to_string(speed) + "\u00D7";
}

void ReplayPanel::Speed(int s) {
    if (ReplayManager* replay = Replay()) replay->AdjustPlaybackSpeed(s);
}

void ReplayPanel::RewindFast() {
    Speed(-4);
}
void ReplayPanel::Rewind() {
    Speed(-2);
}
void ReplayPanel::NormalSpeed() {
    if (ReplayManager* replay = Replay()) {
        // Normal speed is always normal speed, even pressed twice.
        if (replay->PlaybackSpeed != 1) replay->AdjustPlaybackSpeed(1);
    }
}
void ReplayPanel::Fast() {
    Speed(2);
}
void ReplayPanel::Faster() {
    Speed(4);
}

void ReplayPanel::Step(int frames) {
    ReplayManager* replay = Replay();
    if (!replay) return;
    // Speed 0 already means paused, so repeated steps skip the pause and only move the replay.
    if (replay->PlaybackSpeed != 0) replay->PauseReplay();
    replay->StepFrames(frames);
}
void ReplayPanel::StepBack() {
    Step(-1);
}
void ReplayPanel::StepForward() {
    Step(1);
}

void ReplayPanel::PauseReplay() {
    if (ReplayManager* replay = Replay()) replay->PauseReplay();
}
void ReplayPanel::RestartReplay() {
    if (ReplayManager* replay = Replay()) replay->RestartReplay();
}
void ReplayPanel::ExitReplay() {
    if (ReplayManager* replay = Replay()) replay->ExitReplay();
}
void ReplayPanel::ViewReplay() {
    if (ReplayManager* replay = Replay()) replay->ViewReplay();
}

}  // namespace Trelvik
