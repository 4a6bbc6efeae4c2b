#pragma once

#include <cstdint>

namespace engine {

// Bullet's memory. Bullet makes and drops small blocks whenever two things start or stop touching (the
// bookkeeping of every new pair of shapes), which in a race is several times a second. Small blocks come from
// slabs and go back to a free list per size, so a race whose pairs come and go allocates nothing once the slabs
// have grown to its busiest moment; large blocks go straight to malloc.
namespace BulletHeap {

// Routes Bullet's allocations here (once per process; blocks Bullet made before stay freeable).
void Install();
// Heap allocations made for Bullet so far: slabs and large blocks (a block taken from a free list is none).
uint64_t Allocations();

}  // namespace BulletHeap
}  // namespace engine
