#pragma once
// ReplayPanel: the controls of the replay on the race display. Its buttons call it by name: the speeds
// (backwards four and two samples a step, normal, two and four times), pause, restart, exit, a sample back or
// forward, and watching the replay from the results (its ReplaySeekBar jumps to where the bar is pressed). It shows
// the chosen speed, and offers the replay buttons of the results and fail screens only when there is a recording to
// watch.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace Trelvik {

class ReplayPanel : public engine::Behaviour {
    BR_COMPONENT(ReplayPanel)
public:
    // Shows the speed: "-4×" … "4×", "PAUSED".
    engine::Ref<engine::Text> speedLabel;
    // The buttons that start the replay (on the results and the fail screen).
    std::vector<engine::Ref<engine::SceneObject>> viewReplayButtons;

    void Awake() override;
    void Update() override;
    void RemapRefs(engine::RefRemap& remap) override;

    // The speed buttons.
    void RewindFast();
    void Rewind();
    void NormalSpeed();
    void Fast();
    void Faster();
    // A sample back / forward, pausing first.
    void StepBack();
    void StepForward();
    void PauseReplay();
    void RestartReplay();
    void ExitReplay();
    void ViewReplay();

    // The speed as the panel shows it.
    static std::string SpeedText(int speed);

private:
    void Speed(int s);
    void Step(int frames);
    int shownSpeed_ = 1 << 30;
};

}  // namespace Trelvik
