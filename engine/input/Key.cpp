/*
 * Converts between Key codes and their names, both ways, through one table built from the list
 * that defines the enum.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>

namespace engine {
namespace {
// Expanded from BR_KEY_LIST like the enum, so a name's index equals its Key value.
constexpr std::array<std::string_view, kKeyCount> kNames = {
#define BR_KEY_NAME(name) #name,
    BR_KEY_LIST(BR_KEY_NAME)
#undef BR_KEY_NAME
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

std::string_view KeyName(Key key) {
    int i = static_cast<int>(key);
    return (i >= 0 && i < kKeyCount) ? kNames[i] : std::string_view{};
}

// Linear search; "leftshift" finds LeftShift, and "None" succeeds with Key::None.
std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < kKeyCount; ++i)
        if (EqualsIgnoreCase(kNames[i], name)) return static_cast<Key>(i);
    return std::nullopt;
}

}  // namespace engine
