/*
 * Turns numbers into label text by way of integers: a double is rounded to an int64 once, then its
 * digits are grouped, or split at the decimal point and padded. AppendN0 and AppendFixed write the
 * sign apart from the magnitude and only after rounding, so a value that rounds to zero gets no
 * minus. N0 and Fixed wrap them with a fresh string.
 */
#include "engine/ui/TextFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Rounds half away from zero, saturating at the int64 range (NaN reads as 0).
int64_t RoundAway(double v) {
    if (!std::isfinite(v)) return std::isnan(v) ? 0 : (v > 0 ? INT64_MAX : INT64_MIN);
    // The limit lies just under 2^63 (about 9.223e18), so llround never gets a value it cannot
    // return.
    if (v >= 9.2e18) return INT64_MAX;
    if (v <= -9.2e18) return INT64_MIN;
    return std::llround(v);
}

// The decimal digits of |v|.
int Digits(uint64_t v, char (&buf)[24]) {
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return static_cast<int>(r.ptr - buf);
}

uint64_t Magnitude(int64_t v) {
    // Negating as unsigned is defined even for INT64_MIN, which gives 2^63.
    return v < 0 ? uint64_t(0) - uint64_t(v) : uint64_t(v);
}
}  // namespace

void TextFormat::AppendInt(std::string& out, int64_t value) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}

void TextFormat::AppendN0(std::string& out, double value) {
    const int64_t v = RoundAway(value);
    if (v < 0) out += '-';
    char buf[24];
    const int n = Digits(Magnitude(v), buf);
    for (int i = 0; i < n; ++i) {
        // With n = 7, commas go before i = 1 and i = 4: 1,234,568.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += buf[i];
    }
}

void TextFormat::AppendFixed(std::string& out, double value, int decimals) {
    if (decimals <= 0) return AppendInt(out, RoundAway(value));
    if (decimals > 9) decimals = 9;
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // 3.456 with 2 decimals gives 345.6, rounded to 346, then split into 3 and 46.
    const int64_t v = RoundAway(value * double(scale));
    const uint64_t mag = Magnitude(v);
    if (v < 0) out += '-';
    char buf[24];
    const int n = Digits(mag / uint64_t(scale), buf);
    out.append(buf, n);
    out += '.';
    const int f = Digits(mag % uint64_t(scale), buf);
    // Puts back zeros the remainder lost: 3.05 leaves 5, a single digit, so one zero precedes it.
    out.append(static_cast<size_t>(decimals - f), '0');
    out.append(buf, f);
}

std::string TextFormat::N0(double value) {
    std::string s;
    AppendN0(s, value);
    return s;
}

std::string TextFormat::Fixed(double value, int decimals) {
    std::string s;
    AppendFixed(s, value, decimals);
    return s;
}

}  // namespace engine
