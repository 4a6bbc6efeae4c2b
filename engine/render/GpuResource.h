#pragma once
// GpuResource: what a graphics back end keeps on the GPU for a mesh or texture (buffers, texture objects). The
// resource owns it, so it goes when the resource goes; nothing above the renderer looks inside.
#include <cstdint>

namespace engine {

class GpuResource {
public:
    virtual ~GpuResource() = default;
    // Which device made it: a resource carried over from an earlier window is made again on the new one.
    uint64_t deviceId = 0;
};

}  // namespace engine
