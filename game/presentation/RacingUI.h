#pragma once
// RacingUI: the in-race labels of the race display.
#include <string>

namespace Trelvik {

struct RacingUI {
    // The countdown label's text: the numbers, "GO!", then empty.
    std::string countdown;
};

}  // namespace Trelvik
