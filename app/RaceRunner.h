#pragma once
// RaceRunner: `--race TRACK`. Loads the track's race scene with the command line's race settings in place of the
// stored ones and runs it. Headless it runs as fast as the computer allows, one physics step per frame, and
// prints every race state change and countdown text with its game time, then where the racers ended up.
// Windowed it shows the same scene in real time until the window is closed.
//
// With --autopilot the computer driver takes the player's car on the grid; with --report the run ends by writing
// what happened as JSON (settings used, countdown, racers, knock-outs, ranks, reward, saved progress before and
// after).
//
// Exit status: 0 when the race ended as its rules say (or ran to the --max-seconds or --frames asked for); 1 when
// a data file could not be used (its one message is printed), the report could not be written, or the race ran
// into the built-in limit without ending; 2 for an unknown track (the message lists the tracks) or a vehicle
// number beyond the garage, each with the usage lines.
namespace app {

struct Options;

int RunRace(const Options& options);

}  // namespace app
