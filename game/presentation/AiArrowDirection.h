#pragma once
// AiArrowDirection: the opponents' direction arrow in the collecting missions, its target kept on the
// opponents' current goal. Every frame it turns its object to look at the target, while the target exists.
#include "game/presentation/LookAtTarget.h"

namespace Trelvik {

class AiArrowDirection : public LookAtTarget {
    BR_COMPONENT(AiArrowDirection)
};

}  // namespace Trelvik
