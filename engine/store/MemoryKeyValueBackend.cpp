#include "engine/store/MemoryKeyValueBackend.h"

#include <utility>

namespace engine {

const StoredValue* MemoryKeyValueBackend::Find(std::string_view key) const {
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

}  // namespace engine
