// A whole race on each shipped track, headless on one core: Circuit, 3 laps, 8 cars, every one driven by the
// computer (the player's car too), one 0.02 s physics step per frame, run until every car has finished.
//   real_time_factor   simulated seconds per wall-clock second
//   frame_us           wall-clock µs per frame, split into
//     physics_us         the physics subsystem's step and contact delivery (timed by subsystems installed
//                        either side of it),
//     fixed_update_us    every FixedUpdate of the step: the vehicles' dynamics and the computer drivers' steering,
//     vehicles_us        of which the vehicles: fixed_update_us less the drivers' FixedUpdate,
//     rest_us            everything after the step: Update, deferred calls, routines, display, sound;
//   drivers_us         the computer drivers: their FixedUpdate (in fixed_update_us) and their probe scans (a
//                      deferred call every 0.1 s, in rest_us; drivers_scan_us), timed by calling them again on the
//                      live race every 5 s (the stuck check in their Update is left out: a counter and a compare);
//   ranking_us         the progress trackers and the rank manager (in rest_us), timed the same way;
//   floor_rtf          the true floor's real-time factor (TrueFloor.h): our own physics world and vehicle solver
//                      stepping copies of the race's cars on copies of the track's colliders from the inputs the
//                      race gave them, with no game code; run interleaved with the race, a second of the race
//                      (50 frames) then the floor's replay of that second, so both see the same machine load;
//   floor_ratio        this race's real-time factor over the floor's (1 would be a race that costs no more than
//                      its physics);
//   us_per_racer       frame_us over the number of racers;
//   allocs_per_frame   C++ heap allocations per frame (a counting operator new in this program), and
//   bullet_allocs_per_frame  Bullet's (the engine counts them through btAlignedAllocSetCustom), both over 60
//                      simulated seconds after a 2 s warm-up from "GO!";
//   ready_s            wall-clock seconds from making the engine to the racers standing on the grid (the first
//                      track also pays the process's one-time work: fonts, sound clips);
//   allocs_after_go    every C++ heap allocation from "GO!" to the end of the race, listed by what happened in the
//                      frame that allocated: a lap ended, a racer finished, or neither ("other");
//   peak_rss_mb        the process's peak resident memory.
// Each track runs twice: with the replay recording every racer every step (as the game does), and with
// recording off (".../no_replay"), so the recording's cost is the difference.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "RaceBenchScene.h"
#include "TrueFloor.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"

// ---- heap allocations of this program --------------------------------------------------------------------
namespace {
std::atomic<uint64_t> g_allocations{0};
}

[[gnu::noinline]] void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Clock = std::chrono::steady_clock;

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// Time stamps of one frame, taken by two subsystems installed either side of the physics subsystem.
struct FrameMarks {
    Clock::time_point frameStart, beforePhysics, afterPhysics, afterContacts;
};

class BeforePhysics final : public engine::Subsystem {
public:
    explicit BeforePhysics(FrameMarks& marks) : marks_(marks) {}
    void PollInput() override { marks_.frameStart = Clock::now(); }
    void FixedStep(float) override { marks_.beforePhysics = Clock::now(); }

private:
    FrameMarks& marks_;
};

class AfterPhysics final : public engine::Subsystem {
public:
    explicit AfterPhysics(FrameMarks& marks) : marks_(marks) {}
    void FixedStep(float) override { marks_.afterPhysics = Clock::now(); }
    void DeliverContacts() override { marks_.afterContacts = Clock::now(); }

private:
    FrameMarks& marks_;
};

struct Sums {
    double physics = 0, fixedUpdate = 0, rest = 0, frame = 0;
    double driversFixed = 0, driversScan = 0, ranking = 0;  // µs per frame, summed over the samples
    int driverSamples = 0;
    int frames = 0;
};

// The computer drivers' and the ranking's share of a frame, measured on the live race: each is run again a few
// times and the time divided out. Their repeat runs change nothing that lasts (the same inputs are written again).
void SampleComponents(Sums& sums) {
    constexpr int kRepeats = 20;
    const auto drivers = engine::FindObjectsOfType<Trelvik::OpponentControl>();
    const auto trackers = engine::FindObjectsOfType<Trelvik::ProgressTracker>();
    Trelvik::RankManager* ranks = Trelvik::RankManager::instance.get();
    auto t0 = Clock::now();
    for (int i = 0; i < kRepeats; ++i)
        for (Trelvik::OpponentControl* d : drivers) d->FixedUpdate();
    auto t1 = Clock::now();
    for (int i = 0; i < kRepeats; ++i)
        for (Trelvik::OpponentControl* d : drivers) d->Sensors();
    auto t2 = Clock::now();
    for (int i = 0; i < kRepeats; ++i) {
        for (Trelvik::ProgressTracker* p : trackers) p->Update();
        if (ranks) ranks->Update();
    }
    auto t3 = Clock::now();
    // One physics step per frame; a probe scan every 0.1 s, that is every fifth frame.
    sums.driversFixed += Micros(t0, t1) / kRepeats;
    sums.driversScan += Micros(t1, t2) * (0.02 / 0.1) / kRepeats;
    sums.ranking += Micros(t2, t3) / kRepeats;
    ++sums.driverSamples;
}

uint64_t BulletAllocations() {
    return engine::PhysicsSubsystem::LibraryAllocations();
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_RaceRealtime(benchmark::State& state, const std::string& track, bool recordReplay) {
    constexpr uint32_t kSeed = 7;
    constexpr double kLongest = 900.0;  // simulated seconds: a race that takes longer is reported, not waited for
    constexpr double kWarmUp = 2.0;     // after "GO!"
    constexpr double kCounted = 60.0;   // simulated seconds of allocation counting
    for (auto _ : state) {
        const Clock::time_point made = Clock::now();
        FrameMarks marks;
        truefloor::Recording recording;
        racebench::RaceEngine race(
            kSeed,
            [&](engine::Engine& e) {
                e.AddSubsystem(std::make_unique<BeforePhysics>(marks));
                e.AddSubsystem(std::make_unique<truefloor::Recorder>(recording));
            },
            [&](engine::Engine& e) { e.AddSubsystem(std::make_unique<AfterPhysics>(marks)); });
        if (!race.Load(track, kSeed)) {
            state.SkipWithError("the track did not load");
            return;
        }
        const double ready = Micros(made, Clock::now()) * 1e-6;
        engine::Engine& engine = *race.engine;
        if (!recordReplay)
            if (Trelvik::RaceManager* manager = Trelvik::RaceManager::instance.get()) manager->enableReplay = false;
        while (!racebench::RaceEngine::Started() && engine::Time::time() < 60.0) engine.Step();
        const double go = engine::Time::time();
        constexpr int kChunk = 50;  // frames of race, then the floor's replay of them
        engine::PhysicsSubsystem& physics = *engine::PhysicsSubsystem::Current();
        recording.Start(physics.world(), kChunk);
        truefloor::Floor floor(physics, recording);

        // Allocations after "GO!" by cause: each frame's count goes to what the racers did in that frame.
        const std::vector<Trelvik::Statistics*> racerList = racebench::RaceEngine::Racers();
        std::vector<int> laps(racerList.size()), finished(racerList.size());
        const auto snapshot = [&] {
            for (size_t i = 0; i < racerList.size(); ++i) {
                laps[i] = racerList[i]->lap;
                finished[i] = racerList[i]->finishedRace || racerList[i]->knockedOut;
            }
        };
        snapshot();
        uint64_t lapAllocs = 0, finishAllocs = 0, otherAllocs = 0;
        int lapEvents = 0, finishEvents = 0;

        Sums sums;
        double wall = 0;
        uint64_t allocStart = 0, bulletStart = 0, allocs = 0, bulletAllocs = 0;
        int countedFrames = 0;
        bool counting = false, counted = false;
        uint64_t floorAllocs = 0, floorAllocsCounted = 0, floorBulletCounted = 0;
        const auto replay = [&] {
            const uint64_t before = g_allocations.load(), bulletBefore = BulletAllocations();
            floor.Replay(engine::Time::fixedDeltaTime());
            recording.count = 0;
            const uint64_t made = g_allocations.load() - before;
            floorAllocs += made;
            if (counting) floorAllocsCounted += made;
            if (counting) floorBulletCounted += BulletAllocations() - bulletBefore;
        };
        double nextSample = go + 5.0;
        int racers = static_cast<int>(racebench::RaceEngine::Racers().size());
        int finishedCheck = 0;
        while (engine::Time::time() - go < kLongest) {
            const double now = engine::Time::time() - go;
            if (!counting && !counted && now >= kWarmUp) {
                counting = true;
                allocStart = g_allocations.load();
                bulletStart = BulletAllocations();
            }
            const uint64_t allocsBefore = g_allocations.load();
            const Clock::time_point before = Clock::now();
            engine.Step();
            const Clock::time_point after = Clock::now();
            if (recording.count == kChunk) replay();
            if (const uint64_t stepAllocs = g_allocations.load() - allocsBefore) {
                bool lapEnded = false, racerFinished = false;
                for (size_t i = 0; i < racerList.size(); ++i) {
                    lapEnded |= racerList[i]->lap != laps[i];
                    racerFinished |= (racerList[i]->finishedRace || racerList[i]->knockedOut) != (finished[i] != 0);
                }
                (racerFinished ? finishAllocs : lapEnded ? lapAllocs : otherAllocs) += stepAllocs;
            }
            for (size_t i = 0; i < racerList.size(); ++i) {
                lapEvents += racerList[i]->lap != laps[i];
                finishEvents += (racerList[i]->finishedRace || racerList[i]->knockedOut) != (finished[i] != 0);
            }
            snapshot();
            if (counting) {
                ++countedFrames;
                if (engine::Time::time() - go >= kWarmUp + kCounted) {
                    allocs = g_allocations.load() - allocStart - floorAllocsCounted;
                    bulletAllocs = BulletAllocations() - bulletStart - floorBulletCounted;
                    counting = false;
                    counted = true;
                }
            }
            wall += Micros(before, after) * 1e-6;
            sums.frame += Micros(before, after);
            sums.fixedUpdate += Micros(marks.frameStart, marks.beforePhysics);
            sums.physics += Micros(marks.beforePhysics, marks.afterContacts);
            sums.rest += Micros(marks.afterContacts, after);
            ++sums.frames;
            // Sampling and the finish check look objects up (allocating): never inside the counted stretch.
            if (counting) continue;
            if (engine::Time::time() >= nextSample) {
                nextSample += 5.0;
                SampleComponents(sums);
            }
            // Finishing is checked once a second of race time (the check walks the scene).
            if (++finishedCheck == 50) {
                finishedCheck = 0;
                if (racebench::RaceEngine::AllFinished()) break;
            }
        }
        const double simulated = engine::Time::time() - go;
        const double rtf = simulated / wall;
        const double n = sums.frames;
        const double samples = std::max(1, sums.driverSamples);
        const double driversFixed = sums.driversFixed / samples;
        const double driversScan = sums.driversScan / samples;
        const double drivers = driversFixed + driversScan;
        const double ranking = sums.ranking / samples;

        if (recording.count > 0) replay();
        const double floorRtf = floor.steps() * engine::Time::fixedDeltaTime() / std::max(1e-9, floor.wall());

        state.counters["real_time_factor"] = rtf;
        state.counters["simulated_s"] = simulated;
        state.counters["all_finished"] = racebench::RaceEngine::AllFinished() ? 1 : 0;
        state.counters["racers"] = racers;
        state.counters["frame_us"] = sums.frame / n;
        state.counters["physics_us"] = sums.physics / n;
        state.counters["fixed_update_us"] = sums.fixedUpdate / n;
        state.counters["drivers_us"] = drivers;
        state.counters["drivers_scan_us"] = driversScan;
        state.counters["vehicles_us"] = sums.fixedUpdate / n - driversFixed;
        state.counters["ranking_us"] = ranking;
        state.counters["rest_us"] = sums.rest / n;
        state.counters["floor_rtf"] = floorRtf;
        state.counters["floor_ratio"] = rtf / floorRtf;
        state.counters["us_per_racer"] = sums.frame / n / std::max(1, racers);
        state.counters["floor_allocs"] = static_cast<double>(floorAllocs);
        state.counters["floor_drift_m"] = floor.meanDrift();
        state.counters["allocs_per_frame"] = countedFrames ? static_cast<double>(allocs) / countedFrames : -1;
        state.counters["bullet_allocs_per_frame"] =
            countedFrames ? static_cast<double>(bulletAllocs) / countedFrames : -1;
        state.counters["peak_rss_mb"] = PeakRssMb();
        state.counters["ready_s"] = ready;
        state.counters["allocs_after_go"] = static_cast<double>(lapAllocs + finishAllocs + otherAllocs);
        std::printf(
            "race %-22s %-9s %6.0f s simulated in %6.2f s: %5.0fx real time (true floor %4.0fx, ratio %.2f, its cars "
            "%.2f m off the race's after each second); per "
            "frame %6.1f us (%.1f per racer) "
            "= physics %6.1f + fixed updates %5.1f (drivers %4.1f, vehicles %5.1f) + rest %5.1f (probe scans %4.1f, "
            "ranking %4.1f); "
            "allocations per frame %.3f (Bullet %.3f); peak %.0f MB\n",
            track.c_str(), recordReplay ? "replay" : "no replay", simulated, wall, rtf, floorRtf, rtf / floorRtf,
            floor.meanDrift(), sums.frame / n, sums.frame / n / std::max(1, racers), sums.physics / n,
            sums.fixedUpdate / n, driversFixed, sums.fixedUpdate / n - driversFixed, sums.rest / n, driversScan,
            ranking, countedFrames ? static_cast<double>(allocs) / countedFrames : -1.0,
            countedFrames ? static_cast<double>(bulletAllocs) / countedFrames : -1.0, PeakRssMb());
        std::printf(
            "race %-22s ready in %.3f s; allocations after \"GO!\" %llu: %llu in frames where a lap ended "
            "(%d laps), %llu where a racer finished (%d), %llu other\n",
            track.c_str(), ready, static_cast<unsigned long long>(lapAllocs + finishAllocs + otherAllocs),
            static_cast<unsigned long long>(lapAllocs), lapEvents, static_cast<unsigned long long>(finishAllocs),
            finishEvents, static_cast<unsigned long long>(otherAllocs));
        std::fflush(stdout);
    }
}

const bool registered = [] {
    for (const std::string& track : racebench::Tracks())
        for (const bool record : {true, false})
            benchmark::RegisterBenchmark(("BM_RaceRealtime/" + track + (record ? "" : "/no_replay")).c_str(),
                                         BM_RaceRealtime, track, record)
                ->Iterations(1)
                ->Unit(benchmark::kSecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
