#pragma once
// MemoryKeyValueBackend: entries in a map, gone when the backend is. Used by tests, as the fallback when no
// file can be used, and as the read mirror of the SQLite backend.
#include <functional>
#include <map>
#include <string>

#include "engine/store/KeyValueBackend.h"

namespace engine {

class MemoryKeyValueBackend final : public KeyValueBackend {
public:
    using Map = std::map<std::string, StoredValue, std::less<>>;

    const StoredValue* Find(std::string_view key) const override;
    void Set(std::string_view key, StoredValue value) override;
    void DeleteAll() override;
    std::int32_t AddInt(std::string_view key, std::int32_t delta, std::int32_t def, std::int32_t lo,
                        std::int32_t hi) override;

    const Map& entries() const { return entries_; }

private:
    Map entries_;
};

}  // namespace engine
