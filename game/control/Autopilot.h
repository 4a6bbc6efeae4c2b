#pragma once
// Autopilot: the computer driver at the wheel of the player's car, for unattended runs (`--autopilot`). It is not
// a driver of its own: it hands the player's car to the same OpponentControl the opponents drive with, on the
// race's first frame and again whenever the race hands the car back to the player (a time trial does at its
// flying start). In a drift race that driver is its drifting style, DriftDriver.
#include "engine/core/Object.h"

namespace Trelvik {

class OpponentControl;
class Statistics;

class Autopilot {
public:
    // Called once a frame, after the frame: takes the player's car when the computer driver is not at its wheel.
    void TakeWheel();

private:
    bool handedToComputer_ = false;
    // The driver found on the player's car, kept so the check each frame needs no look-up.
    engine::Ref<Statistics> player_;
    engine::Ref<OpponentControl> driver_;
};

}  // namespace Trelvik
