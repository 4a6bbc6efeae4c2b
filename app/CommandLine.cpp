#include "app/CommandLine.h"

#include <charconv>

namespace app {
namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

const char* UsageText() {
    return "usage: brontal-race [--headless] [--frames N] [--seed S] [--data-dir DIR]\n"
           "                    [--demo] [--size WxH] [--fullscreen] [--screenshot PATH] [--help]\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.frames) || o.frames < 0) r.error = "--frames takes a whole number >= 0, not \"" + v + "\"";
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.seed)) r.error = "--seed takes a whole number >= 0, not \"" + v + "\"";
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
            if (o.dataDir.empty()) r.error = "--data-dir needs a folder";
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--size") {
            if (!value(v)) break;
            size_t x = v.find('x');
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
                !ParseNumber(v.substr(x + 1), o.height) || o.width < 160 || o.height < 120 || o.width > 16384 ||
                o.height > 16384)
                r.error = "--size takes WIDTHxHEIGHT, e.g. 1280x720, not \"" + v + "\"";
        } else {
            r.error = "unknown option \"" + a + "\"";
        }
        if (!r.error.empty()) break;
    }
    return r;
}

}  // namespace app
