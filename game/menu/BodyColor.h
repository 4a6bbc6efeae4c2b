#pragma once
// BodyColor: one paint of the customise screen. A free paint is applied at once; a paid one goes through the
// cart and the purchase prompt. The first paint of the list stands for each vehicle's own factory paint.
#include <string>

#include "engine/render/Color.h"

namespace Trelvik {

struct BodyColor {
    std::string name;
    engine::Color color = engine::Color::White();
    int price = 0;
};

}  // namespace Trelvik
