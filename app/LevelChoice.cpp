/*
 * Turns a level number into a race scene load by checking it against the level table, building a
 * menu page with one button, and pressing that button in code. The page's tracks, the vehicle and
 * the button's number are all set before LoadLevel runs, and the load handle is taken from the
 * menu afterwards.
 */
#include "app/LevelChoice.h"

#include <cstdio>
#include <exception>

#include "app/CommandLine.h"
#include "content/LevelTable.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/store/KeyValueStore.h"
#include "game/career/LoadCurrentLevel.h"
#include "game/menu/MenuManager.h"
#include "game/state/GameData.h"

namespace app {

LevelChoiceResult ChooseLevel(const Options& o) {
    LevelChoiceResult result;
    std::vector<Trelvik::MenuTrack> levels;
    try {
        levels = content::LevelTable::MenuTracks();
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        result.exitStatus = 1;
        return result;
    }
    const int n = *o.level;
    // The test for n below 1 comes first, so the cast to size_t never sees a negative number.
    if (n < 1 || static_cast<size_t>(n) > levels.size()) {
        std::fprintf(stderr, "brontal-race: there is no level %d; the career has levels 1 to %d\n%s", n,
                     static_cast<int>(levels.size()), UsageText());
        result.exitStatus = 2;
        return result;
    }

    // The level page, as the menu leaves it: levels open up to "UnlockedLevels", the garage's vehicle chosen.
    const int unlocked = GameData::UnlockedLevels();
    // A count is compared with a zero-based index: with 3 unlocked, indices 0 to 2 open, which are
    // levels 1 to 3.
    for (size_t i = 0; i < levels.size(); ++i) levels[i].unlocked = static_cast<int>(i) < unlocked;
    if (!levels[static_cast<size_t>(n - 1)].unlocked) {
        std::printf("level %d is not open yet in this save (%d open): raced for this run without opening it\n", n,
                    unlocked);
        // Changes the local list only, and must come before that list is assigned to the menu
        // below.
        levels[static_cast<size_t>(n - 1)].unlocked = true;
    }
    Trelvik::MenuManager::vehicleIndex =
        o.vehicle.value_or(engine::KeyValueStore::GetInt(GameData::selectedVehicleKey, 0));

    engine::SceneObject& page = engine::CreateObject("LevelSelection");
    Trelvik::MenuManager& menu = page.AddComponent<Trelvik::MenuManager>();
    menu.menuTracks = levels;
    LoadCurrentLevel& button =
        engine::CreateObject("Level" + std::to_string(n), &page.transform()).AddComponent<LoadCurrentLevel>();
    button.levelNum = n;
    button.LoadLevel();

    LevelChoice choice;
    choice.level = n;
    choice.track = levels[static_cast<size_t>(n - 1)].sceneName;
    choice.name = levels[static_cast<size_t>(n - 1)].name;
    // RaceRun::Load waits on this handle; given a null one, it would start a load of the track
    // itself.
    choice.loading = menu.async;
    result.choice = std::move(choice);
    return result;
}

}  // namespace app
