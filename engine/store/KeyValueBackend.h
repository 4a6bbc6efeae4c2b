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

    // Adds delta to the int under key and returns the sum, which saturates at lo .. hi; an absent entry, or one
    // of another type, counts as def. A backend shared with other processes reads the stored value afresh in
    // the same transaction as the write, so two copies adding at once both count.
    virtual std::int32_t AddInt(std::string_view key, std::int32_t delta, std::int32_t def, std::int32_t lo,
                                std::int32_t hi) = 0;

    // Changes made between BeginBatch and the matching EndBatch reach the file together or not at all.
    // Batches nest; only the outermost one commits.
    virtual void BeginBatch() {}
    virtual void EndBatch() {}
    // True while some change reached memory only (the file could not be written).
    virtual bool HasUnsavedChanges() const { return false; }
};

// The saturating sum AddInt stores.
std::int32_t SaturatingAdd(std::int32_t value, std::int32_t delta, std::int32_t lo, std::int32_t hi);

}  // namespace engine
