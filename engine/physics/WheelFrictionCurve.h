#pragma once
// WheelFrictionCurve: how much grip a tyre gives for a given slip, as a multiple of the load on the wheel.
//
//   value
//   extremumValue  |     ___
//                  |    /   \___
//   asymptoteValue |   /        \________________
//                  |  /
//                  | /
//                  +--------+--------+----------- |slip|
//                       extremumSlip  asymptoteSlip
//
// The grip rises smoothly from 0 to its peak at extremumSlip (the tyre still rolls, it just deforms), falls off to
// asymptoteValue by asymptoteSlip (the tyre slides) and stays there. stiffness scales the whole curve: 1 is the
// road as authored, more is stickier. See WheelCollider for what the slips measure.
namespace engine {

struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1.0f;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.75f;
    float stiffness = 1.0f;

    // Grip (force over load) for this slip; the sign of slip is ignored.
    float Evaluate(float slip) const;
    // The most grip the curve ever gives.
    float Peak() const;

    // The tyre along its rolling direction and across it.
    static WheelFrictionCurve DefaultForward() { return {0.4f, 1.0f, 0.8f, 0.75f, 1.0f}; }
    static WheelFrictionCurve DefaultSideways() { return {0.2f, 1.0f, 0.5f, 0.75f, 1.0f}; }
};

}  // namespace engine
