#pragma once
// KeyValueBackend: where KeyValueStore keeps its entries. A backend holds typed values by key; the store
// decides what an absent or mistyped entry reads as.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Index order matters: it is the type code the SQLite backend stores (index + 1).
using StoredValue = std::variant<std::int32_t, float, std::string>;

class KeyValueBackend {
public:
    virtual ~KeyValueBackend() = default;

    // The entry under key, or nullptr. Valid until the next Set or DeleteAll.
    virtual const StoredValue* Find(std::string_view key) const = 0;
    // Replaces the entry (and its type). Never fails from the caller's side: a backend that cannot persist
    // the value still keeps it for reads.
    virtual void Set(std::string_view key, StoredValue value) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace engine
