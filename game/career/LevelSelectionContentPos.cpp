/*
 * Scrolls the level pages sideways to the furthest unlocked level, 0.1 s after Start.
 */
#include "game/career/LevelSelectionContentPos.h"

#include "engine/core/Transform.h"
#include "game/state/GameData.h"

namespace {
constexpr float kScrollDelay = 0.1f;
}

LevelSelectionContentPos::LevelSelectionContentPos() {
    RegisterInvokable("SetPose", &LevelSelectionContentPos::SetPose);
}

void LevelSelectionContentPos::Start() {
    Invoke("SetPose", kScrollDelay);
}

void LevelSelectionContentPos::SetPose() {
    // The menu has written at least 1 by the time the pages show.
    const int unlocked = GameData::UnlockedLevels();
    engine::Vector3 at = transform().localPosition();
    // One unlocked level gives x = 0; four give 430 - 430 * 4 = -1290, which moves the content
    // three buttons to the left.
    at.x = static_cast<float>(kLevelStep - kLevelStep * unlocked);
    transform().SetLocalPosition(at);
}
