#pragma once
// TransformNameComparer: orders route nodes by their object names. Nodes named by their index with three digits
// ("000", "001", ...) therefore sort in route order.
#include "engine/core/Transform.h"

namespace Trelvik {

class TransformNameComparer {
public:
    // Negative, zero or positive as a's name sorts before, with or after b's. A missing node sorts first.
    static int Compare(const engine::Transform* a, const engine::Transform* b);

    // Strict ordering for std::sort and friends.
    bool operator()(const engine::Transform* a, const engine::Transform* b) const { return Compare(a, b) < 0; }
    bool operator()(const engine::Ref<engine::Transform>& a, const engine::Ref<engine::Transform>& b) const {
        return Compare(a.get(), b.get()) < 0;
    }
};

}  // namespace Trelvik
