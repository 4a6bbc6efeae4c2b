#pragma once
#include <string>

namespace app {
// One car under a scripted drive: the hold on the grid, full throttle, a turn, braking, and a handbrake slide that
// leaves skid marks and smoke. Without a track it runs on a flat test pad; with one (a track id such as
// "sunpeak_speedway") it starts from the track's pole slot and steers along the track's route while the script
// works the pedals. Prints speed, gear and the engine note as it goes and returns 0 when the car behaved
// (reached speed, slowed down, slid, stayed on its wheels), 1 otherwise, 2 for an unknown track. Windowed, it
// shows the run from a chase camera and saves a frame just after the slide to screenshotPath when one is given.
int RunDriveTest(bool windowed, const char* screenshotPath, const std::string& track = {});
}  // namespace app
