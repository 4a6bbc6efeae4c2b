/*
 * Keeps entries in an ordered map and supplies the saturating sum that the SQLite backend shares.
 */
#include "engine/store/MemoryKeyValueBackend.h"

#include <algorithm>
#include <utility>

namespace engine {

const StoredValue* MemoryKeyValueBackend::Find(std::string_view key) const {
    // The map's transparent comparator lets the view be looked up without building a string.
    auto it = entries_.find(key);
    return it == entries_.end() ? nullptr : &it->second;
}

void MemoryKeyValueBackend::Set(std::string_view key, StoredValue value) {
    auto it = entries_.find(key);
    if (it != entries_.end())
        it->second = std::move(value);
    else
        entries_.emplace(std::string(key), std::move(value));
}

void MemoryKeyValueBackend::DeleteAll() {
    entries_.clear();
}

std::int32_t MemoryKeyValueBackend::AddInt(std::string_view key, std::int32_t delta, std::int32_t def, std::int32_t lo,
                                           std::int32_t hi) {
    const StoredValue* current = Find(key);
    const std::int32_t* old = current ? std::get_if<std::int32_t>(current) : nullptr;
    const std::int32_t sum = SaturatingAdd(old ? *old : def, delta, lo, hi);
    // An entry of another type was counted as def and is replaced by an int here.
    Set(key, StoredValue(sum));
    return sum;
}

std::int32_t SaturatingAdd(std::int32_t value, std::int32_t delta, std::int32_t lo, std::int32_t hi) {
    // Summed in 64 bits so it cannot overflow: 2147483647 + 1 gives 2147483648, then clamps to hi.
    const std::int64_t sum = static_cast<std::int64_t>(value) + delta;
    // std::clamp needs ordered bounds; if hi is below lo, the result is lo.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, lo, std::max(lo, hi)));
}

}  // namespace engine
