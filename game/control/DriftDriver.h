#pragma once
// DriftDriver: the computer driver's drifting style, for the player's car under the autopilot in a drift race.
// It keeps everything of OpponentControl (the probes, backing up, respawns when stuck or off the road) and
// replaces only the choice of inputs each physics step.
//
// On the straights it drives as the computer driver does, at a speed a slide can be caught from. Where the route
// ahead bends, it throws the car sideways with a stab of the handbrake and full throttle with the wheel turned
// into the bend, then holds the slide: the wheel counters the tail (steering along the direction the car is
// travelling, plus a correction towards the wanted slide angle), the throttle keeps the rear wheels spinning
// (more when the slide is too shallow, less when too deep), and the wanted slide angle follows the bend, so the
// car leaves the slide straight as the road straightens. With a wall close ahead it gives up the slide, eases off
// and steers for the road.
#include "game/control/OpponentControl.h"

namespace Trelvik {

class DriftDriver : public OpponentControl {
    BR_COMPONENT(DriftDriver)
public:
    float driftSpeed = 17.0f;          // m/s aimed for while sliding and on the approach to a bend
    float straightSpeed = 24.0f;       // m/s on the straights
    float slideAngle = 32.0f;          // degrees of slide wanted in a full bend
    float bendAhead = 30.0f;           // metres ahead where the route's bend is measured
    float bendForSlide = 14.0f;        // degrees the route bends over bendAhead to start a slide
    float kickSeconds = 0.35f;         // longest stab of the handbrake
    float counterSteer = 0.2f;         // steering degrees against the slide per degree of slide
    float holdThrottle = 0.8f;         // throttle that holds a slide at the wanted angle
    float slideCorrection = 0.6f;      // steering degrees per degree of slide error
    float pathCorrection = 0.6f;       // steering degrees per degree between the travel and the aim point
    float throttleCorrection = 0.04f;  // throttle per degree of slide error
    float rekickSlip = 12.0f;          // a slide that fades below this many degrees gets another stab
    float wallDistance = 14.0f;        // a probe hit this close ahead ends the slide

    // The measurements of the last step, kept for display and tests.
    float slip = 0.0f;        // degrees from the travel direction to the heading, positive to the right
    float bend = 0.0f;        // degrees the route turns over bendAhead, positive to the right
    float wantedSlip = 0.0f;  // degrees
    float kickTimer = 0.0f;   // seconds of handbrake left in the current stab; below 0, of rest before the next
    float slideSide = 0.0f;   // 1 sliding round a right-hand bend, -1 a left-hand one, 0 none

protected:
    void NavigateAI() override;

private:
    // Steers and throttles the car as the plain computer driver would, at speed limit m/s.
    void Grip(const engine::Vector3& aim, float speed, float limit);
};

}  // namespace Trelvik
