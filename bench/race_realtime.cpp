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
//                      (50 frames) then the floor's replay of that second, so both see the same machine load
//                      (writing down those inputs is timed and left out of the race's figures);
//   floor_ratio        this race's real-time factor over the floor's (1 would be a race that costs no more than
//                      its physics);
//   us_per_racer       frame_us over the number of racers;
//   allocs_per_frame   C++ heap allocations per frame (a counting operator new in this program), and
//   bullet_allocs_per_frame  Bullet's (the engine counts them through btAlignedAllocSetCustom), both over 60
//                      simulated seconds after a 2 s warm-up from "GO!";
//   ready_s            wall-clock seconds from making the engine to the racers standing on the grid (the first
//                      track also pays the process's one-time work: fonts, sound clips);
//   allocs_after_go    every C++ heap allocation from "GO!" to the end of the race, listed by what happened in the
//                      frame that allocated: a lap ended, a racer finished, the 10 s after a finish (the car
//                      parked and taken out of the world, the race's end), or none of these ("other"), and by
//                      the code that allocated;
//   peak_rss_mb        the process's peak resident memory.
// BM_RaceAllocations runs every race type on one track and lists its allocations after "GO!" by cause.
// BM_ProcessReady starts the game itself on each track as a player would from the command line (headless, and
// windowed at 1280x720 when there is a display), median of three starts:
//   process_ready_s    process start to the end of the first racing frame, by the game's own clock (the line
//                      it prints once loaded, plus its first frame),
//   process_exit_s     spawning the process to its exit, after that one frame (an upper bound of the above),
//   window_ready_s     the same ready time in a window (0 when there is no display).
// Each track runs twice: with the replay recording every racer every step (as the game does), and with
// recording off (".../no_replay"), so the recording's cost is the difference.
#include <benchmark/benchmark.h>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "RaceBenchScene.h"
#include "TrueFloor.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"
#include "game/race/ProgressTracker.h"
#include "game/race/RaceManager.h"
#include "game/race/RankManager.h"

// ---- heap allocations of this program --------------------------------------------------------------------
// While tracing (after "GO!"), each allocation's call stack is kept in a fixed table so the report can name the
// code that allocated.
namespace {
std::atomic<uint64_t> g_allocations{0};

constexpr int kTraceDepth = 14;
constexpr int kTraceCapacity = 8192;
struct Trace {
    void* frames[kTraceDepth];
    int depth;
};
Trace g_traces[kTraceCapacity];
int g_traceCount = 0;
bool g_tracing = false;
thread_local bool t_inTrace = false;

void Count() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (!g_tracing || t_inTrace || g_traceCount >= kTraceCapacity) return;
    t_inTrace = true;
    Trace& t = g_traces[g_traceCount++];
    t.depth = backtrace(t.frames, kTraceDepth);
    t_inTrace = false;
}
}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    Count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    Count();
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
constexpr const char* kAllocationTrack = "sunpeak_speedway";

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

std::string FrameName(void* address) {
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_sname) return "?";
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.dli_sname;
    std::free(demangled);
    return name;
}

// The code that allocated: the innermost three frames of the game's own code (the engine, the game, the content),
// past operator new and the standard library's containers, innermost first.
std::string Cause(const Trace& t) {
    std::string cause, fallback;
    int own = 0;
    for (int i = 1; i < t.depth && own < 3; ++i) {
        std::string name = FrameName(t.frames[i]);
        if (name.rfind("engine::", 0) == 0 || name.rfind("Trelvik::", 0) == 0 || name.rfind("content::", 0) == 0) {
            if (const size_t paren = name.find('('); paren != std::string::npos) name.resize(paren);
            cause += (own++ ? " < " : "") + name;
        } else if (fallback.empty() && name != "?" && name.find("operator new") == std::string::npos &&
                   name.find("Count") == std::string::npos) {
            fallback = name;
        }
    }
    return !cause.empty() ? cause : fallback.empty() ? "?" : fallback;
}

// The traced allocations grouped by cause, most first.
void PrintCauses(const std::string& track) {
    std::map<std::string, int> causes;
    for (int i = 0; i < g_traceCount; ++i) ++causes[Cause(g_traces[i])];
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [cause, count] : causes) sorted.emplace_back(count, cause);
    std::sort(sorted.rbegin(), sorted.rend());
    for (const auto& [count, cause] : sorted) std::printf("  %-22s %6d  %s\n", track.c_str(), count, cause.c_str());
    if (g_traceCount >= kTraceCapacity)
        std::printf("  %-22s (only the first %d traced)\n", track.c_str(), kTraceCapacity);
}

// Every heap allocation of the frames after "GO!", each frame's count put down to what the racers did in it (a
// lap ended, a racer finished or dropped out, or neither), with the code that allocated.
class AfterGo {
public:
    AfterGo() : racers_(racebench::RaceEngine::Racers()), laps_(racers_.size()), out_(racers_.size()) {
        Snapshot();
        void* warm[2];
        backtrace(warm, 2);  // the first call loads the unwinder, which allocates
        g_traceCount = 0;
    }

    void Step(engine::Engine& engine) {
        const uint64_t before = g_allocations.load();
        g_tracing = true;
        engine.Step();
        g_tracing = false;
        bool lapEnded = false, racerOut = false;
        for (size_t i = 0; i < racers_.size(); ++i) {
            const bool lap = racers_[i]->lap != laps_[i];
            const bool out = (racers_[i]->finishedRace || racers_[i]->knockedOut) != (out_[i] != 0);
            lapEvents_ += lap;
            outEvents_ += out;
            lapEnded |= lap;
            racerOut |= out;
        }
        if (racerOut) lastOut_ = engine::Time::time();
        const bool afterOut = lastOut_ >= 0 && engine::Time::time() - lastOut_ <= kAfterOut;
        (racerOut   ? outAllocs_
         : lapEnded ? lapAllocs_
         : afterOut ? afterOutAllocs_
                    : otherAllocs_) += g_allocations.load() - before;
        Snapshot();
    }

    uint64_t total() const { return lapAllocs_ + outAllocs_ + afterOutAllocs_ + otherAllocs_; }
    uint64_t other() const { return otherAllocs_; }

    void Print(const std::string& name) const {
        std::printf(
            "allocations after \"GO!\" %llu: %llu in frames where a lap ended (%d laps), %llu where a racer "
            "finished or dropped out (%d), %llu in the %.0f s after one (its car leaving the world, the race's "
            "end), %llu other\n",
            static_cast<unsigned long long>(total()), static_cast<unsigned long long>(lapAllocs_), lapEvents_,
            static_cast<unsigned long long>(outAllocs_), outEvents_, static_cast<unsigned long long>(afterOutAllocs_),
            kAfterOut, static_cast<unsigned long long>(otherAllocs_));
        PrintCauses(name);
    }

private:
    void Snapshot() {
        for (size_t i = 0; i < racers_.size(); ++i) {
            laps_[i] = racers_[i]->lap;
            out_[i] = racers_[i]->finishedRace || racers_[i]->knockedOut;
        }
    }

    // Seconds after a racer finished or dropped out in which what follows from it (its car parked and taken out
    // of the physics world, the race's end) is put down to it.
    static constexpr double kAfterOut = 10.0;

    std::vector<Trelvik::Statistics*> racers_;
    std::vector<int> laps_, out_;
    double lastOut_ = -1;
    uint64_t lapAllocs_ = 0, outAllocs_ = 0, afterOutAllocs_ = 0, otherAllocs_ = 0;
    int lapEvents_ = 0, outEvents_ = 0;
};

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

        AfterGo afterGo;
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
            const double recordedBefore = recording.seconds;
            const Clock::time_point before = Clock::now();
            afterGo.Step(engine);
            const Clock::time_point after = Clock::now();
            // Writing down the floor's inputs is the bench's work, not the race's (it falls in the physics span).
            const double recorder = (recording.seconds - recordedBefore) * 1e6;
            if (recording.count == kChunk) replay();
            if (counting) {
                ++countedFrames;
                if (engine::Time::time() - go >= kWarmUp + kCounted) {
                    allocs = g_allocations.load() - allocStart - floorAllocsCounted;
                    bulletAllocs = BulletAllocations() - bulletStart - floorBulletCounted;
                    counting = false;
                    counted = true;
                }
            }
            wall += (Micros(before, after) - recorder) * 1e-6;
            sums.frame += Micros(before, after) - recorder;
            sums.fixedUpdate += Micros(marks.frameStart, marks.beforePhysics);
            sums.physics += Micros(marks.beforePhysics, marks.afterContacts) - recorder;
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
        state.counters["allocs_after_go"] = static_cast<double>(afterGo.total());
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
        std::printf("race %-22s ready in %.3f s; ", track.c_str(), ready);
        afterGo.Print(track);

        std::fflush(stdout);
    }
}

// Every race type on one track, 3 laps, 8 cars where the type races a field: the allocations after "GO!" until
// every racer is done (at most 300 simulated seconds), listed by cause. "other" must stay 0.
void BM_RaceAllocations(benchmark::State& state, Trelvik::RaceManager::RaceType type, const std::string& name) {
    constexpr uint32_t kSeed = 7;
    for (auto _ : state) {
        racebench::RaceEngine race(kSeed);
        if (!race.Load(kAllocationTrack, kSeed, type)) {
            state.SkipWithError("the track did not load");
            return;
        }
        engine::Engine& engine = *race.engine;
        while (!racebench::RaceEngine::Started() && engine::Time::time() < 60.0) engine.Step();
        const double go = engine::Time::time();
        AfterGo afterGo;
        int check = 0;
        while (engine::Time::time() - go < 300.0) {
            afterGo.Step(engine);
            if (++check % 50 == 0 && racebench::RaceEngine::AllFinished()) break;
        }
        state.counters["allocs_after_go"] = static_cast<double>(afterGo.total());
        state.counters["other_allocs"] = static_cast<double>(afterGo.other());
        state.counters["simulated_s"] = engine::Time::time() - go;
        std::printf("%-11s %s %.0f s: ", name.c_str(), kAllocationTrack, engine::Time::time() - go);
        afterGo.Print(name);
        std::fflush(stdout);
    }
}

// ---- the game's own start ----------------------------------------------------------------------------------
extern "C" char** environ;

struct StartTimes {
    double ready = -1;  // by the game's own clock: loaded, plus the first racing frame
    double exit = -1;   // spawn to exit
};

// One start of the game on `track`, racing one frame; the times from what it prints. ready stays -1 when the
// game did not print them (it failed to start).
StartTimes StartGame(const std::string& track, bool windowed) {
    StartTimes times;
    std::vector<std::string> args = {BR_GAME_EXECUTABLE, "--race", track,    "--autopilot", "--laps",    "3",
                                     "--opponents",      "7",      "--seed", "7",           "--seconds", "0.02"};
    if (windowed) {
        args.insert(args.end(), {"--size", "1280x720"});
    } else {
        args.push_back("--headless");
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"SDL_AUDIODRIVER=dummy", "ALSOFT_DRIVERS=null"};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0 && std::strncmp(*e, "ALSOFT_DRIVERS=", 15) != 0)
            env.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return times;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return times;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    times.exit = std::chrono::duration<double>(Clock::now() - start).count();
    // "loaded T in N frames, A s (B s since the program started)" and "ran G s of game time in F frames and C s"
    double loaded = -1, firstFrame = -1;
    if (const size_t at = text.find(" s since the program started"); at != std::string::npos) {
        const size_t open = text.rfind('(', at);
        if (open != std::string::npos) loaded = std::atof(text.c_str() + open + 1);
    }
    if (const size_t at = text.find(" frames and "); at != std::string::npos)
        firstFrame = std::atof(text.c_str() + at + std::strlen(" frames and "));
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && loaded >= 0 && firstFrame >= 0)
        times.ready = loaded + firstFrame;
    return times;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

void BM_ProcessReady(benchmark::State& state, const std::string& track) {
    constexpr int kStarts = 3;
    const char* display = std::getenv("DISPLAY");
    const bool window = display && *display;
    for (auto _ : state) {
        std::vector<double> ready, exit, windowReady;
        for (int i = 0; i < kStarts; ++i) {
            const StartTimes t = StartGame(track, false);
            if (t.ready < 0) {
                state.SkipWithError("the game did not start the race");
                return;
            }
            ready.push_back(t.ready);
            exit.push_back(t.exit);
            if (window) windowReady.push_back(StartGame(track, true).ready);
        }
        state.counters["process_ready_s"] = Median(ready);
        state.counters["process_exit_s"] = Median(exit);
        state.counters["window_ready_s"] = window ? Median(windowReady) : 0.0;
        std::printf("start %-22s ready %.3f s headless (process to exit %.3f s)", track.c_str(), Median(ready),
                    Median(exit));
        if (window) std::printf(", %.3f s in a 1280x720 window", Median(windowReady));
        std::printf(" (median of %d starts)\n", kStarts);
        std::fflush(stdout);
    }
}

const bool registered = [] {
    for (const std::string& track : racebench::Tracks())
        benchmark::RegisterBenchmark(("BM_ProcessReady/" + track).c_str(), BM_ProcessReady, track)
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
    using RaceType = Trelvik::RaceManager::RaceType;
    const std::pair<RaceType, const char*> types[] = {{RaceType::Circuit, "Circuit"},
                                                      {RaceType::LapKnockout, "LapKnockout"},
                                                      {RaceType::TimeTrial, "TimeTrial"},
                                                      {RaceType::SpeedTrap, "SpeedTrap"},
                                                      {RaceType::Checkpoints, "Checkpoints"},
                                                      {RaceType::Elimination, "Elimination"},
                                                      {RaceType::Drift, "Drift"}};
    for (const auto& [type, name] : types)
        benchmark::RegisterBenchmark((std::string("BM_RaceAllocations/") + name).c_str(), BM_RaceAllocations, type,
                                     std::string(name))
            ->Iterations(1)
            ->Unit(benchmark::kSecond);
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
