// Peak resident memory of the game in a window, as a player runs it: the game program itself, started once per
// case in a process of its own with SDL_VIDEODRIVER=offscreen (Mesa's software renderer, no display needed) and
// no sound device, and its peak read from the operating system when it ends.
//   WindowRace/<track>/<width>/<height>   a one-lap race with the computer driving, for
//                                         BR_WINDOW_SECONDS seconds of racing (default 30)
//   WindowMenu, WindowGarage              the menu for 300 frames; the garage reached from it
// Counters: peak_rss_mb (the game process's peak resident memory), wall_s (how long it ran).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/TrackDesign.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A folder of its own for one run's save data and script, removed afterwards.
struct RunFolder {
    fs::path path;
    RunFolder() {
        std::string pattern = (fs::temp_directory_path() / "br_window_memory.XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~RunFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// Runs the game with these arguments; its peak resident memory in MB, or a negative number when it could not be
// run or failed.
double RunGame(const std::vector<std::string>& args, double& wallSeconds) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    std::vector<std::string> all{BR_GAME_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return -1;
    wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Report(benchmark::State& state, const std::string& what, const std::vector<std::string>& args) {
    double mb = -1, wall = 0;
    for (auto _ : state) mb = RunGame(args, wall);
    if (mb < 0) {
        state.SkipWithError(("the game did not run " + what + " to its end").c_str());
        return;
    }
    state.counters["peak_rss_mb"] = mb;
    state.counters["wall_s"] = wall;
    std::printf("%-36s peak %6.1f MB (%.1f s)\n", what.c_str(), mb, wall);
}

double RaceSeconds() {
    const char* s = std::getenv("BR_WINDOW_SECONDS");
    const double v = s ? std::atof(s) : 0.0;
    return v > 0 ? v : 30.0;
}

void BM_WindowRace(benchmark::State& state, const std::string& track, int width, int height) {
    RunFolder folder;
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    Report(state, track + " " + size,
           {"--race", track, "--autopilot", "--laps", "1", "--size", size, "--max-seconds",
            std::to_string(RaceSeconds()), "--data-dir", folder.path.string()});
}

void BM_WindowMenu(benchmark::State& state) {
    RunFolder folder;
    Report(state, "menu 1280x720", {"--size", "1280x720", "--frames", "300", "--data-dir", folder.path.string()});
}

void BM_WindowGarage(benchmark::State& state) {
    RunFolder folder;
    const fs::path script = folder.path / "garage.json";
    std::ofstream(script) << R"([{"at": 4, "tap": "Garage"}, {"at": 9, "quit": true}])";
    Report(state, "garage 1280x720",
           {"--size", "1280x720", "--script", script.string(), "--data-dir", folder.path.string()});
}

[[maybe_unused]] const bool registered = [] {
    auto add = [](const std::string& track, int w, int h) {
        benchmark::RegisterBenchmark(
            ("WindowRace/" + track + "/" + std::to_string(w) + "/" + std::to_string(h)).c_str(),
            [=](benchmark::State& s) { BM_WindowRace(s, track, w, h); })
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    };
    const std::vector<std::string> tracks = content::TrackDesign::ShippedTracks();
    for (const std::string& track : tracks) add(track, 1280, 720);
    // The track with the most to draw, at a phone's upright shape and at a wide phone's full size.
    add("highmoor_ridge", 720, 1280);
    add("highmoor_ridge", 2340, 1080);
    benchmark::RegisterBenchmark("WindowMenu", BM_WindowMenu)->Iterations(1)->Unit(benchmark::kSecond);
    benchmark::RegisterBenchmark("WindowGarage", BM_WindowGarage)->Iterations(1)->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
