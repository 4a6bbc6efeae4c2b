#pragma once
// Autopilot: the computer driver at the wheel of the player's car, for unattended runs (`--autopilot`). It is not
// a driver of its own: it hands the player's car to the same OpponentControl the opponents drive with, on the
// race's first frame and again whenever the race hands the car back to the player (a time trial does at its
// flying start). In a drift race that driver is its drifting style, DriftDriver.
namespace Trelvik {

class Autopilot {
public:
    // Called once a frame, after the frame: takes the player's car when the computer driver is not at its wheel.
    void TakeWheel();

private:
    bool handedToComputer_ = false;
};

}  // namespace Trelvik
