#pragma once

namespace app {
// One car on a flat test ground under a scripted drive: the hold on the grid, full throttle, a turn, braking,
// and a handbrake slide that leaves skid marks and smoke. Prints speed and gear as it goes and returns 0 when
// the car behaved (reached speed, stopped, slid, stayed on its wheels), 1 otherwise. Windowed, it shows the run
// from a chase camera and saves the last frame to screenshotPath when one is given.
int RunDriveTest(bool windowed, const char* screenshotPath);
}  // namespace app
