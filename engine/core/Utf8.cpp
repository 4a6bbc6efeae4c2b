/*
 * Checks, repairs, counts and cuts UTF-8 text. SequenceLength is the strict test that the
 * validating, counting, cutting and terminal functions step with; where it returns 0 they advance
 * by a single byte, or in IsValid give up, so the walk always ends. NextCodepoint decodes on its
 * own, without that test.
 */
#include "engine/core/Utf8.h"

namespace engine {

// at must be inside the text. The euro sign, E2 82 AC, starts with cp = 2, becomes 0x82 and then
// 0x20AC, and gives 3.
std::size_t Utf8::SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length;
    char32_t cp;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        cp = lead & 0x1f;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        cp = lead & 0x0f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return 0;
    }
    // Must come before the loop, which reads the following bytes unchecked.
    if (at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (byte(at + i) & 0x3f);
    }
    // Overlong forms, UTF-16 surrogates and values past the last code point are not characters.
    if ((length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000) || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        return 0;
    return length;
}

char32_t Utf8::NextCodepoint(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i++);
    if (b0 < 0x80) return b0;
    int extra = (b0 >= 0xF0 && b0 < 0xF8) ? 3 : (b0 >= 0xE0) ? 2 : (b0 >= 0xC0) ? 1 : -1;
    if (extra < 0) return 0xFFFD;
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three following
    // bytes.
    char32_t c = b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // i stays on the byte that broke the sequence, so the next call reads it as a new start.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (byte(i++) & 0x3F);
    }
    return c;
}

std::string Utf8::MakeValid(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = SequenceLength(text, at);
        if (n == 0) {
            // One U+FFFD per bad byte: a cut-off E2 82 at the end becomes two. Each takes three
            // bytes, so the result can outgrow the reserved size.
            out += "\xEF\xBF\xBD";
            ++at;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = SequenceLength(text, at);
        if (n == 0) return false;
        at += n;
    }
    return true;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t n = SequenceLength(text, at);
        at += n ? n : 1;
    }
    return count;
}

std::string_view Utf8::Prefix(std::string_view text, std::size_t maxCodePoints) {
    std::size_t at = 0;
    for (std::size_t count = 0; at < text.size() && count < maxCodePoints; ++count) {
        const std::size_t n = SequenceLength(text, at);
        at += n ? n : 1;
    }
    // The result is a view into text and lives no longer than its bytes.
    return text.substr(0, at);
}

std::string Utf8::ForTerminal(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t n = SequenceLength(text, at);
        const auto lead = static_cast<unsigned char>(text[at]);
        // C1 controls (U+0080 .. U+009F) are two bytes, C2 80 .. C2 9F.
        const bool c1 = n == 2 && lead == 0xc2 && static_cast<unsigned char>(text[at + 1]) < 0xa0;
        // Bad bytes are written out one by one, and a C1 control as both its bytes: ESC becomes
        // \x1b, U+0085 becomes \xc2\x85.
        if (n == 0 || lead < 0x20 || lead == 0x7f || c1) {
            const std::size_t count = c1 ? 2 : 1;
            for (std::size_t i = 0; i < count; ++i) {
                const auto b = static_cast<unsigned char>(text[at + i]);
                out += "\\x";
                out += kHex[b >> 4];
                out += kHex[b & 0xf];
            }
            at += count;
        } else {
            out.append(text.substr(at, n));
            at += n;
        }
    }
    return out;
}

}  // namespace engine
