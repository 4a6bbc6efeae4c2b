/*
 * Runs one level button: Start writes the number and updates the padlock, and a tap stores the
 * level's settings before handing over to the menu. The level is looked up afresh in the live
 * MenuManager's table each time, so a change to its unlocked state is seen at the next tap or
 * ShowLock.
 */
#include "game/career/LoadCurrentLevel.h"

#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/control/OpponentControl.h"
#include "game/menu/MenuManager.h"
#include "game/menu/MenuTrack.h"
#include "game/race/RaceManager.h"
#include "game/state/GameData.h"

LoadCurrentLevel::LoadCurrentLevel() {
    RegisterInvokable("LoadLevel", &LoadCurrentLevel::LoadLevel);
}

void LoadCurrentLevel::Start() {
    if (engine::Text* text = levelNumTxt.get()) text->SetText(std::to_string(levelNum));
    ShowLock();
}

void LoadCurrentLevel::ShowLock() {
    const Trelvik::MenuTrack* level = Level(levelNum);
    if (level && level->unlocked)
        if (engine::Image* padlock = lockImg.get()) padlock->SetEnabled(false);
}

void LoadCurrentLevel::RemapRefs(engine::RefRemap& remap) {
    remap(levelNumTxt);
    remap(lockImg);
}

Trelvik::MenuTrack* LoadCurrentLevel::Level(int levelNumber) {
    Trelvik::MenuManager* menu = Trelvik::MenuManager::mee.get();
    // Level 1 is entry 0; with 20 entries, level 20 is the last, and 0 or 21 gives null.
    if (!menu || levelNumber < 1 || static_cast<size_t>(levelNumber) > menu->menuTracks.size()) return nullptr;
    return &menu->menuTracks[static_cast<size_t>(levelNumber - 1)];
}

void LoadCurrentLevel::LoadLevel() {
    using engine::KeyValueStore;
    using Trelvik::MenuManager;
    const Trelvik::MenuTrack* level = Level(levelNum);
    if (!level || !level->unlocked) return;
    level->WriteRaceSettings();
    MenuManager::CurrentLevel = levelNum;
    MenuManager::CurrentLevelReward = level->price;
    CheckGameType();
    // Level found an entry, so mee is live here; the settings go first so that they are stored
    // before the menu moves on.
    MenuManager::mee->GoToGarage();
}

void LoadCurrentLevel::CheckGameType() {
    if (const Trelvik::MenuTrack* level = Level(levelNum)) level->WriteGameType();
}
