#pragma once
// RaceScene: one race scene per track design, registered with the scene manager under the track's id — the
// design's file name without ".json", e.g. "sunpeak_speedway". The id is also the scene name the best-lap keys
// carry ("BestTime" + scene name), so every track keeps its own records.
//
// A race scene is built in three stages, so an asynchronous load moves its loading bar:
//   1. the track: road, ground, barriers, route, grid, gates, pickups, camera points and scenery, switched on,
//      under the sun, sky and fog of the design;
//   2. the vehicle templates of the vehicle table, built once per run into the template store and reused by
//      every race scene after that;
//   3. the race machinery: the race manager (route, grid, checkpoints, time-trial start, the player's and the
//      opponents' templates) with its race preferences loader and replay manager, the rank and sound managers,
//      the race display (HUD and every panel), the input manager and the cameras.
// The race manager takes the stored race settings at its creation, so a run can replace them: the overrides
// given at registration are written under the stored keys before the race wakes.
//
// A data file the race cannot use (a malformed track design or vehicle table) logs its one error line, naming
// the file, the field and what was expected, and asks the engine to quit with status 1; the stages after it
// build nothing.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/VehicleTemplateBuilder.h"
#include "game/control/OpponentControl.h"
#include "game/race/RaceManager.h"

namespace engine {
class SceneManager;
}

namespace content {

class RaceScene {
public:
    using RaceType = Trelvik::RaceManager::RaceType;
    using AiDifficulty = Trelvik::OpponentControl::AiDifficulty;

    // Race settings that replace the stored ones; unset fields keep what the store (or the scene) says.
    struct Overrides {
        std::optional<RaceType> raceType;
        std::optional<int> laps;
        std::optional<int> opponents;
        std::optional<AiDifficulty> difficulty;  // Easy, Meduim or Hard: the menu never hands over Custom
        std::optional<int> vehicle;              // the player's vehicle, an index into the vehicle table's players
        // The race's own random draws (the player's grid slot, opponent picks and names) start from this seed,
        // however the scene was loaded.
        std::optional<uint32_t> seed;
    };

    // What each track's race manager is authored with, before the stored settings replace it.
    static constexpr int kAuthoredLaps = 3;
    static constexpr int kAuthoredRacers = 4;
    static constexpr AiDifficulty kAuthoredDifficulty = AiDifficulty::Meduim;
    // The track builder lays out ten grid slots: the player and at most nine opponents.
    static constexpr int kMaxOpponents = 9;

    // Registers a race scene for every track design in assets/tracks; returns their scene names, sorted.
    static std::vector<std::string> RegisterShippedTracks(engine::SceneManager& scenes,
                                                          const Overrides& overrides = {});
    // Registers one race scene for a design file; fileLabel is how messages name the file ("tracks/x.json").
    static void Register(engine::SceneManager& scenes, std::string sceneName, std::filesystem::path designFile,
                         std::string fileLabel, const Overrides& overrides = {});

    // Whether the player drives with the on-screen controls: on a device with a touch screen, when asked for
    // (--touch), or when the player chose tilt or wheel steering in the settings. The manager stores "Touch" by
    // itself on first use, so that value alone cannot tell a choice: on a desktop the touch buttons are asked for.
    static bool TouchControlsWanted();
    // Asked for on the command line (--touch): the on-screen controls in every race of the run, even on a desktop
    // without a touch screen (the mouse is the finger).
    static inline bool touchControlsAsked = false;
    // Registers the career's race scene for every track design in assets/tracks, under the track's id. A career
    // scene holds one level layout (TrackManager) per level of assets/levels.json, all switched off, and builds
    // the track under the layout of the chosen level (MenuManager::CurrentLevel when it loads); its level manager
    // switches that layout on and starts the race machinery. The race settings are the stored ones, as the level
    // button wrote them. A seed fixes the race's random draws, as for a single race.
    static std::vector<std::string> RegisterCareer(engine::SceneManager& scenes,
                                                   std::optional<uint32_t> seed = std::nullopt);
    // The name of a level's layout object in a career scene: "Level01", "Level02", ...
    static std::string LevelObjectName(int levelNumber);

    // Writes the overrides under the keys the race preferences loader reads.
    static void StoreOverrides(const Overrides& overrides);

    // The vehicle templates of the current engine, built from assets/vehicles.json on first use. A malformed
    // vehicle table throws std::runtime_error with its one error line.
    static const VehicleTemplateBuilder::Templates& VehicleTemplates();

    // Difficulties by the names the menu stores ("Easy", "Medium", "Hard").
    static std::string_view DifficultyName(AiDifficulty difficulty);
    static std::optional<AiDifficulty> DifficultyFromName(std::string_view name);
};

}  // namespace content
