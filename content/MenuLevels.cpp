#include "content/MenuLevels.h"

#include "game/menu/MenuManager.h"

namespace content {

std::vector<Trelvik::MenuTrack> MenuLevels() {
    return {};
}

void BuildLevelPages(engine::Transform&, Trelvik::MenuManager&) {}

}  // namespace content
