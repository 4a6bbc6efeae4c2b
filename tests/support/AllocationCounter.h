#pragma once
// Counts C++ heap allocations (operator new) made by this test program, to prove steady frames allocate nothing.
#include <cstdint>

namespace testalloc {
uint64_t Count();
}
