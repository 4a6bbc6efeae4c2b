#pragma once
// RacerDetails: how a racer is shown: its display name (given at spawning), its vehicle's name and the paint its
// vehicle races in (which its map pointer wears).
#include <string>

#include "engine/render/Color.h"

namespace Trelvik {

struct RacerDetails {
    std::string racerName;
    std::string vehicleName;
    engine::Color paint = engine::Color::White();
};

}  // namespace Trelvik
