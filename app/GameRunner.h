#pragma once
// GameRunner: the game itself, what `./run` starts with no options. The start-up scene shows the title card and
// after 3 s hands over to the menu; from there the player picks a vehicle and a level, races, and comes back.
// Progress is kept in the player's data folder (--data-dir DIR elsewhere; headless runs keep it in memory
// unless a folder is named).
//
// Windowed it needs a display: without one it prints one line saying so and how to play headless or under
// xvfb-run, and exits with status 1. Headless (--headless) it steps fixed frames: with --script FILE it plays the
// script (and ends at its "quit" step, 5 s after its last step, or at --frames N); without one it stops once the
// menu is up. It prints when the menu came up and how long each race took to load.
#include <optional>

#include "app/ScriptPlayer.h"

namespace engine {
class Engine;
class Renderer;
}  // namespace engine

namespace app {

struct Options;

int RunGame(const Options& options);
// The game from the scene that is up (or loading), until it is quit, the window is closed or
// the headless run is done; saves the --screenshot and returns the exit status. A race started from the command
// line goes on here once its player leaves it for the menu, handing over its script with the script's clock at
// scriptTime.
int PlayGame(engine::Engine& engine, engine::Renderer& renderer, const Options& o, std::optional<ScriptPlayer> script,
             double scriptTime = 0.0);
// Whether the game (no --race, --demo, --drive-test or --ui-demo) is what the options ask for.
bool IsGameRun(const Options& options);
// Whether a window can be opened: a display, or a video driver that needs none (SDL_VIDEODRIVER=offscreen).
bool DisplayAvailable();
// The one line a windowed game without a display prints; returns the exit status, 1.
int NoDisplay();

}  // namespace app
