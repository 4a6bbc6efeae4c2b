/*
 * Compares names character by character, so "10" sorts before "2" and numbered names need equal
 * digit counts.
 */
#include "game/race/TransformNameComparer.h"

#include "engine/core/SceneObject.h"

namespace Trelvik {

int TransformNameComparer::Compare(const engine::Transform* a, const engine::Transform* b) {
    if (a == b) return 0;
    if (!a) return -1;
    if (!b) return 1;
    return a->gameObject().name().compare(b->gameObject().name());
}

}  // namespace Trelvik
