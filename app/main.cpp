// Brontal Race: the game's entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessDemo.h"
#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brontal-race: %s\n%s", parsed.error.c_str(), app::UsageText());
        return 2;
    }
    const app::Options& o = parsed.options;
    if (o.help) {
        std::printf("%s", app::UsageText());
        return 0;
    }
    // Progress is saved in the player's data folder; headless batch runs keep it in memory unless a folder is named.
    if (!o.dataDir.empty())
        engine::KeyValueStore::OpenFile(o.dataDir);
    else if (!o.headless)
        engine::KeyValueStore::OpenFile(engine::KeyValueStore::DefaultDirectory());
    const int status = app::RunHeadlessDemo(o.frames, o.seed);
    engine::KeyValueStore::Close();
    return status;
}
