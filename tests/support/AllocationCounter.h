#pragma once
// Counts C++ heap allocations (operator new) made by a test program, to prove steady frames allocate nothing.
// Linked into every test program; the replaced global new/delete live in AllocationCounter.cpp, out of line,
// so the compiler never pairs an inlined replacement delete with a malloc'ed pointer.
#include <cstdint>

namespace testalloc {
// Allocations so far in this program.
uint64_t Count();

// Allocations made while this object lives (or until the last call of allocations()).
class Scope {
public:
    Scope() : start_(Count()) {}
    uint64_t allocations() const { return Count() - start_; }

private:
    uint64_t start_;
};
}  // namespace testalloc
