// Brontal Race: the game's entry point.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DemoScene.h"
#include "app/DriveTest.h"
#include "app/GameRunner.h"
#include "app/HeadlessDemo.h"
#include "app/RaceRunner.h"
#include "app/UiDemo.h"
#include "app/VehicleLineup.h"
#include "content/RaceScene.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/render/Font.h"
#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::ParseResult parsed = app::ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "brontal-race: %s\n%s", parsed.error.c_str(), app::UsageText());
        return 2;
    }
    const app::Options& o = parsed.options;
    // A headless run builds its scene in one burst and keeps it to the end: the heap need give nothing back.
    if (o.headless) engine::Platform::KeepFreedMemory();
    if (o.help) {
        std::printf("%s\n%s", app::UsageText(), app::HelpText());
        return 0;
    }
    if (!o.assetsDir.empty()) {
        std::error_code error;
        if (!std::filesystem::is_directory(o.assetsDir, error)) {
            std::fprintf(stderr, "brontal-race: --assets takes a folder of the game's data, and \"%s\" is none\n",
                         o.assetsDir.c_str());
            return 2;
        }
        engine::Resources::SetAssetsDirectory(o.assetsDir);
    }
    // Said before anything is opened or built: the game's window has nowhere to go.
    if (app::IsGameRun(o) && !o.headless && !app::DisplayAvailable()) return app::NoDisplay();
    content::RaceScene::touchControlsAsked = o.touch;
    // Progress is saved in the player's data folder. Headless batch runs, and races whose settings come from the
    // command line, keep it in memory unless a folder is named, so they never touch the player's own saves.
    if (!o.dataDir.empty())
        engine::KeyValueStore::OpenFile(o.dataDir);
    else if (!o.headless && o.race.empty())
        engine::KeyValueStore::OpenFile(engine::KeyValueStore::DefaultDirectory());
    // Baked font atlases are kept beside the progress (a cache, not progress: every run may use it).
    engine::Font::SetCacheDirectory(
        (o.dataDir.empty() ? engine::KeyValueStore::DefaultDirectory() : std::filesystem::path(o.dataDir)) / "cache");
    const char* shot = o.screenshot.empty() ? nullptr : o.screenshot.c_str();
    int status;
    if (o.driveTest)
        status = app::RunDriveTest(!o.headless, shot, o.race);
    else if (!o.race.empty() || o.level)
        status = app::RunRace(o);
    else if (o.lineup)
        status = app::RunVehicleLineup(o.frames, shot, o.width, o.height, o.fullscreen);
    else if (o.uiDemo)
        status = app::RunUiDemo(o.frames, shot, o.width, o.height);
    else if (o.demo && !o.headless)
        status = app::RunDemo(o.frames, shot, o.width, o.height, o.fullscreen);
    else if (o.demo) {
        if (shot) engine::Log::Warning("No picture to save: the headless demo draws nothing.");
        status = app::RunHeadlessDemo(o.frames, o.seed);
    } else {
        status = app::RunGame(o);
    }
    engine::KeyValueStore::Close();
    return status;
}
