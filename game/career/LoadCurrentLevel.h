#pragma once
// LoadCurrentLevel: one level button of the level pages. It shows its level's number and, while the level is
// locked, a padlock; a tap on an open level hands the level's race settings to the race scene and starts it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Trelvik {
struct MenuTrack;
}

class LoadCurrentLevel : public engine::Behaviour {
    BR_COMPONENT(LoadCurrentLevel)
public:
    LoadCurrentLevel();

    std::int32_t levelNum = 1;
    engine::Ref<engine::Text> levelNumTxt;
    engine::Ref<engine::Image> lockImg;

    void Start() override;
    // Hides the padlock once the level is open (at the first frame, and after the level is bought).
    void ShowLock();
    void RemapRefs(engine::RefRemap& remap) override;

    // The button's tap: writes the level's race type, difficulty, opponents, laps and game type, makes it the
    // current level and loads its race scene. A locked level does nothing.
    void LoadLevel();
    // Writes the level's game type.
    void CheckGameType();

    // The level table's entry of a level number, from the live menu; none outside the table or without a menu.
    static Trelvik::MenuTrack* Level(int levelNumber);
};
