#include "game/state/PlayerName.h"

#include "engine/core/Utf8.h"

namespace {

// Characters that draw nothing of their own or steer the terminal or the text direction.
bool Invisible(char32_t c) {
    return c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad || (c >= 0x200b && c <= 0x200f) ||
           (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) || c == 0xfeff || c == 0xfffd ||
           (c >= 0xfff9 && c <= 0xfffb);
}

// Accents that sit on the character before them.
bool Combining(char32_t c) {
    return (c >= 0x300 && c <= 0x36f) || (c >= 0x1ab0 && c <= 0x1aff) || (c >= 0x1dc0 && c <= 0x1dff) ||
           (c >= 0x20d0 && c <= 0x20ff) || (c >= 0xfe20 && c <= 0xfe2f);
}

bool Space(char32_t c) {
    return c == ' ' || c == 0xa0 || c == 0x3000 || (c >= 0x2000 && c <= 0x200a);
}

}  // namespace

std::string PlayerName::Clean(std::string_view raw) {
    const std::string text = engine::Utf8::MakeValid(raw);
    std::string out;
    std::size_t visible = 0;
    std::size_t keptEnd = 0;  // out's length after its last character that is not a space
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t start = at;
        const char32_t c = engine::Utf8::NextCodepoint(text, at);
        if (Invisible(c)) continue;
        if (Combining(c)) {
            // An accent with no letter before it (all cut or none yet) is dropped with it.
            if (visible == 0 || out.size() != keptEnd) continue;
        } else if (Space(c)) {
            if (visible == 0) continue;  // leading spaces
            if (visible == maxVisible) break;
            ++visible;
            out += ' ';
            continue;
        } else {
            if (visible == maxVisible) break;
            ++visible;
        }
        out.append(text, start, at - start);
        keptEnd = out.size();
    }
    out.resize(keptEnd);  // trailing spaces
    return out;
}
