// The key-value store's costs: a durable write (its own synced transaction) and a read from the mirror.
// Writes go to a save file in a fresh temporary folder on the machine's own disk.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

using engine::KeyValueStore;
namespace fs = std::filesystem;

// A save file holding a realistic number of entries (career flags, vehicles, best times), removed afterwards.
class SaveFile {
public:
    SaveFile() {
        std::string pattern = (fs::temp_directory_path() / "brontal-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir_ = pattern;
        ok_ = !dir_.empty() && KeyValueStore::OpenFile(dir_);
        for (int i = 0; ok_ && i < 30; ++i) KeyValueStore::SetInt("levelss" + std::to_string(i), i == 0 ? 30 : 0);
        for (int i = 0; ok_ && i < 20; ++i) KeyValueStore::SetInt("Brontal_" + std::to_string(i), 1);
        for (int i = 0; ok_ && i < 15; ++i) {
            KeyValueStore::SetString("BestTimeTrack" + std::to_string(i), "01:23:45");
            KeyValueStore::SetFloat("BestTimeFloatTrack" + std::to_string(i), 83.45f);
        }
        KeyValueStore::SetString("PlayerName", "Racer");
        KeyValueStore::SetInt("Currency", 500);
    }
    ~SaveFile() {
        KeyValueStore::Close();
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }

private:
    fs::path dir_;
    bool ok_ = false;
};

void BM_DurableSetInt(benchmark::State& state) {
    SaveFile file;
    if (!file.ok()) return state.SkipWithError("cannot open a save file");
    std::int32_t n = 0;
    for (auto _ : state) KeyValueStore::SetInt("Currency", ++n);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetInt)->MinTime(1.0)->UseRealTime();

void BM_DurableSetString(benchmark::State& state) {
    SaveFile file;
    if (!file.ok()) return state.SkipWithError("cannot open a save file");
    // Alternate the text: writing a row's current value again changes no page, and SQLite then skips the sync.
    const char* times[] = {"01:22:07", "01:22:08"};
    int n = 0;
    for (auto _ : state) KeyValueStore::SetString("BestTimeTrack3", times[++n & 1]);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableSetString)->MinTime(1.0)->UseRealTime();

void BM_GetInt(benchmark::State& state) {
    SaveFile file;
    if (!file.ok()) return state.SkipWithError("cannot open a save file");
    for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::GetInt("Brontal_7"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    SaveFile file;
    if (!file.ok()) return state.SkipWithError("cannot open a save file");
    for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::GetString("BestTimeTrack7"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

void BM_HasKeyAbsent(benchmark::State& state) {
    SaveFile file;
    if (!file.ok()) return state.SkipWithError("cannot open a save file");
    for (auto _ : state) benchmark::DoNotOptimize(KeyValueStore::HasKey("MobileControlType"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasKeyAbsent);

void BM_MemorySetInt(benchmark::State& state) {
    KeyValueStore::UseMemory();
    std::int32_t n = 0;
    for (auto _ : state) KeyValueStore::SetInt("Currency", ++n);
    state.SetItemsProcessed(state.iterations());
    KeyValueStore::Close();
}
BENCHMARK(BM_MemorySetInt);

}  // namespace

BENCHMARK_MAIN();
