// Loading a career race scene: the level table, one layout per level, the chosen level's track built under its
// layout, the vehicle templates, the race machinery, the display and the level help — everything between a tap
// on a level button and the starting grid. One benchmark per track, on the track's first level in the career;
// each iteration starts a fresh engine, so the vehicle templates are built every time, as on a first race.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "RaceBenchScene.h"
#include "content/LevelTable.h"
#include "game/career/Levelmanager.h"
#include "game/menu/MenuManager.h"

namespace {

void LoadCareerScene(benchmark::State& state, int level, std::string track) {
    for (auto _ : state) {
        racebench::RaceEngine race(7);
        Trelvik::MenuManager::CurrentLevel = level;
        content::RaceScene::RegisterCareer(race.engine->scenes(), 7u);
        const auto start = std::chrono::steady_clock::now();
        auto loading = race.engine->scenes().LoadSceneAsync(track);
        for (int i = 0; i < 100 && !loading->isDone; ++i) race.engine->Step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!loading->isDone || !Trelvik::Levelmanager::mee) state.SkipWithError("the level did not load");
    }
}

// The first level raced on each track.
const bool registered = [] {
    const auto& levels = content::LevelTable::Shipped();
    std::vector<std::string> seen;
    for (size_t k = 0; k < levels.size(); ++k) {
        const std::string& track = levels[k].menu.sceneName;
        if (std::find(seen.begin(), seen.end(), track) != seen.end()) continue;
        seen.push_back(track);
        benchmark::RegisterBenchmark(("CareerSceneLoad/level" + std::to_string(k + 1) + "/" + track).c_str(),
                                     LoadCareerScene, static_cast<int>(k + 1), track)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
