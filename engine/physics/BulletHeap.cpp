#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace engine::BulletHeap {
namespace {

// Block sizes served from slabs; anything larger is malloc's.
constexpr std::array<size_t, 16> kSizes = {32,  48,  64,   96,   128,  192,  256,  384,
                                           512, 768, 1024, 1536, 2048, 3072, 4096, 6144};
// Slabs are this big and aligned to their size, so a block's slab is its address rounded down.
constexpr size_t kSlabBytes = size_t{1} << 16;
// Slab look-up by base address (open addressing); full, new blocks go to malloc instead.
constexpr size_t kSlabSlots = 8192;
constexpr size_t kMaxSlabs = kSlabSlots / 2;

struct FreeBlock {
    FreeBlock* next;
};

struct Slab {
    uintptr_t base = 0;
    int sizeClass = -1;
};

struct Heap {
    std::mutex mutex;
    std::array<FreeBlock*, kSizes.size()> freeLists{};
    std::array<Slab, kSlabSlots> slabs{};
    size_t slabCount = 0;
};

std::atomic<uint64_t> g_allocations{0};

Heap& TheHeap() {
    static Heap* heap = new Heap();  // never destroyed: Bullet may free blocks during static destruction
    return *heap;
}

size_t SlotOf(uintptr_t base) {
    return (base / kSlabBytes * 2654435761u) % kSlabSlots;
}

int ClassOf(size_t size) {
    for (size_t i = 0; i < kSizes.size(); ++i)
        if (size <= kSizes[i]) return static_cast<int>(i);
    return -1;
}

// The slab holding `p`, or null if `p` is malloc's.
const Slab* FindSlab(const Heap& heap, const void* p) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(p) & ~(kSlabBytes - 1);
    for (size_t i = SlotOf(base);; i = (i + 1) % kSlabSlots) {
        const Slab& s = heap.slabs[i];
        if (s.base == 0) return nullptr;
        if (s.base == base) return &s;
    }
}

// A new slab cut into blocks of class `c` on its free list; false if slabs are used up or malloc failed.
bool Grow(Heap& heap, int c) {
    if (heap.slabCount >= kMaxSlabs) return false;
    void* memory = std::aligned_alloc(kSlabBytes, kSlabBytes);
    if (!memory) return false;
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto base = reinterpret_cast<uintptr_t>(memory);
    size_t slot = SlotOf(base);
    while (heap.slabs[slot].base != 0) slot = (slot + 1) % kSlabSlots;
    heap.slabs[slot] = Slab{base, c};
    ++heap.slabCount;
    const size_t size = kSizes[static_cast<size_t>(c)];
    auto* bytes = static_cast<std::byte*>(memory);
    for (size_t offset = 0; offset + size <= kSlabBytes; offset += size) {
        auto* block = reinterpret_cast<FreeBlock*>(bytes + offset);
        block->next = heap.freeLists[static_cast<size_t>(c)];
        heap.freeLists[static_cast<size_t>(c)] = block;
    }
    return true;
}

void* Allocate(size_t size) {
    const int c = ClassOf(size);
    if (c >= 0) {
        Heap& heap = TheHeap();
        std::lock_guard lock(heap.mutex);
        FreeBlock*& list = heap.freeLists[static_cast<size_t>(c)];
        if (list || Grow(heap, c)) {
            FreeBlock* block = list;
            list = block->next;
            return block;
        }
    }
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void Free(void* p) {
    if (!p) return;
    Heap& heap = TheHeap();
    {
        std::lock_guard lock(heap.mutex);
        if (const Slab* slab = FindSlab(heap, p)) {
            auto* block = static_cast<FreeBlock*>(p);
            FreeBlock*& list = heap.freeLists[static_cast<size_t>(slab->sizeClass)];
            block->next = list;
            list = block;
            return;
        }
    }
    std::free(p);
}

}  // namespace

void Install() {
    static const bool installed = [] {
        TheHeap();
        btAlignedAllocSetCustom(&Allocate, &Free);
        return true;
    }();
    (void)installed;
}

uint64_t Allocations() {
    return g_allocations.load(std::memory_order_relaxed);
}

}  // namespace engine::BulletHeap
