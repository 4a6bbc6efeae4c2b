#pragma once
// Fnv1a: the 64-bit FNV-1a hash over raw bytes, for fingerprints and cache keys.
#include <cstddef>
#include <cstdint>

namespace engine {

struct Fnv1a {
    uint64_t value = 14695981039346656037ull;
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
    }
    template <typename T>
    void Add(const T& v) {
        Add(&v, sizeof v);
    }
};

}  // namespace engine
