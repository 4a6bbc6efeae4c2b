#pragma once
// SurfaceType: whether a listed surface is part of the road or beside it. Only the track's authors use it.

namespace Trelvik {

enum class SurfaceType { OnRoad = 0, OffRoad = 1 };

}  // namespace Trelvik
