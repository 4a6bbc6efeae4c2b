#include "app/RaceRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "content/RaceScene.h"
#include "content/RaceWatcher.h"
#include "content/TrackDesign.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/WindowEvents.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/UiSubsystem.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/vehicle/Car_Controller.h"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
using Trelvik::RaceManager;

// One physics step per headless frame.
constexpr double kHeadlessFrameTime = 0.02;
// Without --seconds the race runs until it is over, but never longer than this.
constexpr double kLongestRace = 300.0;

// Diagnostic lines stay quiet unless asked for; warnings and errors always reach the terminal.
class ConsoleLog {
public:
    explicit ConsoleLog(bool verbose) : verbose_(verbose) {
        if (verbose_) return;
        engine::Log::SetStderrEnabled(false);
        sink_ = engine::Log::AttachSink([](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Info) return;
            std::fprintf(stderr, "%s%.*s\n", level == engine::LogLevel::Error ? "error: " : "warning: ",
                         static_cast<int>(text.size()), text.data());
        });
    }
    ~ConsoleLog() {
        if (verbose_) return;
        engine::Log::DetachSink(sink_);
        engine::Log::SetStderrEnabled(true);
    }
    ConsoleLog(const ConsoleLog&) = delete;
    ConsoleLog& operator=(const ConsoleLog&) = delete;

private:
    bool verbose_;
    int sink_ = 0;
};

std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

content::RaceScene::Overrides OverridesFrom(const Options& o) {
    content::RaceScene::Overrides overrides;
    if (!o.raceType.empty()) overrides.raceType = RaceManager::RaceTypeFromName(o.raceType);
    if (!o.difficulty.empty()) overrides.difficulty = content::RaceScene::DifficultyFromName(o.difficulty);
    overrides.laps = o.laps;
    overrides.opponents = o.opponents;
    overrides.vehicle = o.vehicle;
    overrides.seed = o.seed;
    return overrides;
}

// Advances one frame: a fixed step headless, the real time elapsed in a window.
class FrameClock {
public:
    explicit FrameClock(engine::Engine& engine) : engine_(engine), last_(Clock::now()) {}
    void Advance() {
        if (engine_.headless()) {
            engine_.Step();
            return;
        }
        const Clock::time_point now = Clock::now();
        engine_.Frame(std::chrono::duration<double>(now - last_).count());
        last_ = now;
    }

private:
    engine::Engine& engine_;
    Clock::time_point last_;
};

bool Stopped(const engine::Engine& engine) { return engine.quitRequested() || engine::WindowEvents::QuitRequested(); }

void PrintEvents(const content::RaceWatcher& watcher, size_t& printed) {
    const auto& events = watcher.events();
    for (; printed < events.size(); ++printed) {
        const content::RaceWatcher::Event& e = events[printed];
        if (e.kind == content::RaceWatcher::Event::Kind::State)
            std::printf("%8.2f  state      %s\n", e.time, e.text.c_str());
        else
            std::printf("%8.2f  countdown  \"%s\"\n", e.time, e.text.c_str());
    }
    std::fflush(stdout);
}

void PrintRaceSettings(const std::string& track, const RaceManager& race, uint32_t seed) {
    std::printf("%s: %s, %d laps, %d racers, %s opponents, seed %u\n", track.c_str(),
                std::string(RaceManager::RaceTypeName(race._raceType)).c_str(), race.totalLaps, race.totalRacers,
                std::string(content::RaceScene::DifficultyName(race.aiDifficulty)).c_str(), seed);
    std::printf("%8s  %-9s  %s\n", "time", "event", "what (game seconds since the race scene came up)");
}

void PrintRacers() {
    for (const Trelvik::Statistics* racer : engine::FindObjectsOfType<Trelvik::Statistics>()) {
        const engine::Vector3 p = racer->transform().position();
        const Trelvik::Car_Controller* car = racer->GetComponent<Trelvik::Car_Controller>();
        const bool kph = car && car->_speedUnit == Trelvik::Car_Controller::SpeedUnit::KPH;
        std::printf("  %-14s %-22s at (%8.2f, %6.2f, %8.2f)  %4.0f %s\n", racer->racerDetails.racerName.c_str(),
                    racer->gameObject().name().c_str(), p.x, p.y, p.z, car ? car->currentSpeed : 0.0f,
                    kph ? "km/h" : "mph");
    }
}

bool RaceOver(const RaceManager* race) {
    return race && (race->_raceState == RaceManager::RaceState::Complete ||
                    race->_raceState == RaceManager::RaceState::KnockedOut);
}

}  // namespace

int RunRace(const Options& o) {
    const std::vector<std::string> tracks = content::TrackDesign::ShippedTracks();
    if (std::find(tracks.begin(), tracks.end(), o.race) == tracks.end()) {
        std::fprintf(stderr, "brontal-race: there is no track \"%s\"; the tracks are: %s\n", o.race.c_str(),
                     tracks.empty() ? "(none found)" : Joined(tracks).c_str());
        return 2;
    }
    ConsoleLog console(o.verbose);

    engine::EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.headlessFrameTime = kHeadlessFrameTime;
    engine::Engine engine(config);
    InstallPlatform(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::WindowConfig window;
    window.title = "Brontal Race — " + o.race;
    window.width = o.width;
    window.height = o.height;
    window.fullscreen = o.fullscreen;
    engine::Renderer& renderer = engine::RenderSubsystem::Install(engine, window);
    engine::UiSubsystem::Install(engine);

    // The vehicles first: a broken vehicle table stops the run before any track is built, and the race scene
    // reuses these templates.
    try {
        const size_t garage = content::RaceScene::VehicleTemplates().players.size();
        if (o.vehicle && static_cast<size_t>(*o.vehicle) >= garage) {
            std::fprintf(stderr, "brontal-race: --vehicle takes 0 to %d, not %d\n%s", static_cast<int>(garage) - 1,
                         *o.vehicle, UsageText());
            return 2;
        }
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return 1;
    }

    content::RaceScene::RegisterShippedTracks(engine.scenes(), OverridesFrom(o));
    FrameClock clock(engine);
    const Clock::time_point loadStart = Clock::now();
    const std::shared_ptr<engine::AsyncOperation> loading = engine.scenes().LoadSceneAsync(o.race);
    int loadFrames = 0;
    while (!loading->isDone && !Stopped(engine)) {
        clock.Advance();
        ++loadFrames;
    }
    if (engine.quitRequested()) return engine.exitCode();
    if (!loading->isDone) return 0;  // the window was closed while loading
    std::printf("loaded %s in %d frames, %.2f s\n", o.race.c_str(), loadFrames,
                std::chrono::duration<double>(Clock::now() - loadStart).count());

    content::RaceWatcher watcher;
    size_t printed = 0;
    bool settingsShown = false;
    const double limit = o.seconds.value_or(kLongestRace);
    const Clock::time_point raceStart = Clock::now();
    int frames = 0;
    watcher.Observe();
    while (!Stopped(engine)) {
        if (watcher.sawRace() && engine::Time::time() - watcher.raceStartTime() + 1e-9 >= limit) break;
        if (o.frames >= 0 && frames >= o.frames) break;
        clock.Advance();
        ++frames;
        watcher.Observe();
        // The race type's adjustments are made on the race manager's first frame: show the settings after it.
        if (!settingsShown && RaceManager::instance) {
            settingsShown = true;
            PrintRaceSettings(o.race, *RaceManager::instance, o.seed);
        }
        PrintEvents(watcher, printed);
        if (!o.seconds && RaceOver(RaceManager::instance.get())) break;
    }
    if (engine.quitRequested()) return engine.exitCode();

    const double real = std::chrono::duration<double>(Clock::now() - raceStart).count();
    const double game = engine::Time::time() - watcher.raceStartTime();
    std::printf("ran %.2f s of game time in %d frames and %.2f s (%.0fx real time)\n", game, frames, real,
                real > 0 ? game / real : 0.0);
    PrintRacers();
    std::printf("racer hash %016llx\n", static_cast<unsigned long long>(content::RaceWatcher::RacerHash()));

    if (!o.screenshot.empty()) {
        if (!renderer.drawsFrames()) {
            engine::Log::Warning("No picture to save: a headless race draws nothing.");
        } else if (!renderer.Screenshot(o.screenshot)) {
            return 1;
        }
    }
    return 0;
}

}  // namespace app
