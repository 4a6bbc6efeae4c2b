/*
 * Turns slip into grip by a rising parabola, a smooth fall and a constant tail, with stiffness
 * applied last.
 */
#include "engine/physics/WheelFrictionCurve.h"

#include <algorithm>
#include <cmath>

namespace engine {

float WheelFrictionCurve::Evaluate(float slip) const {
    const float s = std::fabs(slip);
    // An infinite or NaN slip counts as fully sliding, so NaN never reaches the comparisons.
    if (!std::isfinite(s)) return asymptoteValue * stiffness;
    float value;
    if (extremumSlip > 0.0f && s < extremumSlip) {
        // A parabola: steepest at zero slip, flat at the peak.
        const float t = s / extremumSlip;
        // With the default forward curve, slip 0.2 gives t 0.5 and grip 0.75.
        value = extremumValue * t * (2.0f - t);
    } else if (asymptoteSlip > extremumSlip && s < asymptoteSlip) {
        const float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
        const float smooth = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * smooth;
    } else {
        value = asymptoteValue;
    }
    return std::max(0.0f, value * stiffness);
}

float WheelFrictionCurve::Peak() const {
    return std::max(0.0f, std::max(extremumValue, asymptoteValue) * stiffness);
}

}  // namespace engine
