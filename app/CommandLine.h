#pragma once
// The game's command line. Unknown or malformed options are reported with the usage text (exit status 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool demo = false;
    bool help = false;
    bool fullscreen = false;
    int frames = -1;  // -1: run until quit (window) or the scene's default (headless)
    uint32_t seed = 12345;
    int width = 1280;
    int height = 720;
    std::string dataDir;
    std::string screenshot;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was fine
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
