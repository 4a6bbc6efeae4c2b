#pragma once
// PlayerName: the player's display name made safe wherever it comes from (the settings field, the save, a
// command line): spaces trimmed, control and invisible formatting characters (line breaks, escapes, direction
// marks) removed, and at most maxVisible characters kept, a combining accent staying with its letter. An empty
// result means "no name": callers keep their default.
#include <cstddef>
#include <string>
#include <string_view>

class PlayerName {
public:
    static constexpr std::size_t maxVisible = 16;

    static std::string Clean(std::string_view raw);
};
