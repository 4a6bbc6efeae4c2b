#pragma once
// RacerDetails: how a racer is shown: its display name (given at spawning) and its vehicle's name.
#include <string>

namespace Trelvik {

struct RacerDetails {
    std::string racerName;
    std::string vehicleName;
};

}  // namespace Trelvik
