#pragma once
#include <cstdint>

namespace app {
// A small scene run without window or audio: a few moving objects, a timed routine and deferred calls.
// Prints what happened and returns the exit status.
int RunHeadlessDemo(int frames, uint32_t seed);
}  // namespace app
