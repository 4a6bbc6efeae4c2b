#pragma once
// SuspensionSpring: a wheel's spring and damper. targetPosition is where along the travel the spring is at rest,
// 0 = fully extended, 1 = fully compressed; the car sits below it by its weight over the spring rate.
namespace engine {

struct SuspensionSpring {
    float spring = 35000.0f;      // newtons per metre of compression beyond the target
    float damper = 4500.0f;       // newtons per metre per second of compression speed
    float targetPosition = 0.5f;  // 0 .. 1 of the suspension distance
};

}  // namespace engine
