#pragma once
// MenuLevels: the career as the menu shows it — the level table of assets/levels.json with a picture of each
// level's track (its road seen from above), and the level pages: pages of four level buttons, each with its
// number, the race type's initial and a padlock while the level is locked.
#include <vector>

#include "game/menu/MenuTrack.h"

namespace engine {
class Transform;
}
namespace Trelvik {
class MenuManager;
}

namespace content {

// Every level, locked; the menu's ownership pass opens them.
std::vector<Trelvik::MenuTrack> MenuLevels();
// The level pages under card, one page per four levels of menu.menuTracks, into menu.levelSets.
void BuildLevelPages(engine::Transform& card, Trelvik::MenuManager& menu);

}  // namespace content
