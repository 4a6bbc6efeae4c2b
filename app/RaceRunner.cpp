#include "app/RaceRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/GameRunner.h"
#include "app/LevelChoice.h"
#include "app/RunLoop.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptedPlayer.h"
#include "content/GameAds.h"
#include "content/LevelTable.h"
#include "content/MenuScene.h"
#include "content/RaceJournal.h"
#include "content/RaceScene.h"
#include "content/RaceWatcher.h"
#include "content/TrackDesign.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/input/WindowEvents.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UiSubsystem.h"
#include "game/career/Levelmanager.h"
#include "game/career/TrackManager.h"
#include "game/control/Autopilot.h"
#include "game/control/PlayerControl.h"
#include "game/menu/MenuManager.h"
#include "game/presentation/RaceUI.h"
#include "game/race/RaceManager.h"
#include "game/race/Statistics.h"
#include "game/state/GameData.h"
#include "game/vehicle/Car_Controller.h"
#include "nlohmann/json.hpp"

namespace app {
namespace {

using Clock = std::chrono::steady_clock;
// Taken while the program starts up (static initialisation), for the time a race takes to be ready.
const Clock::time_point kProcessStart = Clock::now();
using Trelvik::RaceManager;

// One physics step per headless frame.
constexpr double kHeadlessFrameTime = 0.02;
// Without --max-seconds the race runs until it is over, but never longer than this.
constexpr double kLongestRace = 1800.0;

using Json = nlohmann::ordered_json;

// The saved progress a race can change, as the store holds it now.
Json ProgressKeys(const std::string& track) {
    using ::GameData;
    using engine::KeyValueStore;
    Json keys;
    keys["UnlockedLevels"] = KeyValueStore::GetInt(GameData::unlockedLevelsKey, 1);
    keys["Currency"] = KeyValueStore::GetInt(GameData::currencyKey, 0);
    const std::string best = GameData::BestTimeKey(track);
    const std::string bestFloat = GameData::BestTimeFloatKey(track);
    keys[best] = KeyValueStore::HasKey(best) ? Json(KeyValueStore::GetString(best)) : Json();
    keys[bestFloat] = KeyValueStore::HasKey(bestFloat) ? Json(KeyValueStore::GetFloat(bestFloat)) : Json();
    return keys;
}

// The settings the race runs with: the stored ones after the race type's adjustments and the limits.
Json RaceSettings(const Options& o, const RaceManager& race) {
    Json s;
    s["track"] = o.race;
    s["level"] = o.level ? Json(*o.level) : Json();
    s["raceType"] = std::string(RaceManager::RaceTypeName(race._raceType));
    s["gameType"] = engine::KeyValueStore::GetString(GameData::gameType);
    s["laps"] = race.totalLaps;
    s["racers"] = race.totalRacers;
    s["opponents"] = race.totalRacers - 1;
    s["difficulty"] = std::string(content::RaceScene::DifficultyName(race.aiDifficulty));
    s["timerType"] = race.timerType == RaceManager::TimerType::CountDown ? "CountDown" : "CountUp";
    s["timeLimit"] = race.timeLimit;
    s["seed"] = o.seed;
    s["autopilot"] = o.autopilot;
    s["idle"] = o.idle;
    if (const Trelvik::Statistics* player = Trelvik::Statistics::mee.get())
        s["playerVehicle"] = player->racerDetails.vehicleName;
    return s;
}

Json RacerReport(const content::RaceWatcher::Racer& r) {
    Json j;
    j["name"] = r.name;
    j["vehicle"] = r.vehicle;
    j["player"] = r.player;
    j["lapTimes"] = r.lapTimes;
    j["totalTime"] = r.totalTime;
    j["finished"] = r.finished;
    j["finishTime"] = r.finished ? Json(r.finishTime) : Json();
    j["rank"] = r.rank;
    j["respawns"] = r.respawns;
    return j;
}

// Every racer has crossed the line for the last time, or (outToo) crossed it or dropped out.
bool AllRacersDone(const content::RaceWatcher& watcher, bool outToo) {
    for (const content::RaceWatcher::Racer& r : watcher.racers())
        if (!r.finished && !(outToo && r.knockedOut)) return false;
    return !watcher.racers().empty();
}

// A career level's part of the report: which level, its game type and mission, what it paid and what it
// opened.
Json LevelReport(const Options& o, const Json& before) {
    Json level;
    level["number"] = *o.level;
    const std::vector<content::CareerLevel>& levels = content::LevelTable::Shipped();
    level["name"] = levels[static_cast<size_t>(*o.level - 1)].menu.name;
    level["gameType"] = engine::KeyValueStore::GetString(GameData::gameType);
    const Trelvik::TrackManager* layout = Trelvik::TrackManager::_instance.get();
    const bool flags = level["gameType"] == GameData::flagType;
    const bool checkpoints = level["gameType"] == GameData::checkPointType;
    if (layout && (flags || checkpoints)) {
        level["missionTarget"] = flags ? layout->totalFlagsToCollect : layout->totalCheckPointsToCollect;
        level["missionCount"] = flags ? layout->flagsCollected : layout->checkPointCollected;
        level["timeLimit"] = layout->totalMinutes * 60 + layout->totalSeconds;
    } else {
        level["missionTarget"] = Json();
        level["missionCount"] = Json();
        level["timeLimit"] = Json();
    }
    level["levelReward"] = Trelvik::MenuManager::CurrentLevelReward;
    const RaceManager* race = RaceManager::instance.get();
    const Trelvik::RaceUI* display = Trelvik::RaceUI::instance.get();
    level["rewardPaid"] = race && race->raceCompleted && display ? display->CurrentLevelScore : 0;
    const Json after = ProgressKeys(o.race);
    for (const char* key : {"UnlockedLevels", "Currency"}) {
        level[key]["before"] = before[key];
        level[key]["after"] = after[key];
    }
    return level;
}

// What happened, for --report. Everything but the wall-clock time repeats exactly for the same seed.
Json RaceReport(const Options& o, const content::RaceWatcher& watcher, const Json& settings, const Json& before,
                const std::string& outcome, double simulated, double wallClock) {
    Json report;
    report["settings"] = settings;
    Json countdown = Json::array();
    Json states = Json::array();
    for (const content::RaceWatcher::Event& e : watcher.events()) {
        Json item;
        item["time"] = e.time;
        if (e.kind == content::RaceWatcher::Event::Kind::Countdown) {
            if (e.text.empty()) continue;
            item["text"] = e.text;
            countdown.push_back(item);
        } else {
            item["state"] = e.text;
            states.push_back(item);
        }
    }
    report["countdown"] = countdown;
    report["goTime"] = watcher.goTime() >= 0 ? Json(watcher.goTime()) : Json();
    report["states"] = states;
    report["outcome"] = outcome;
    report["allFinished"] = AllRacersDone(watcher, false);

    Json racers = Json::array();
    Json knockouts = Json::array();
    Json ranks = Json::array();
    std::vector<const content::RaceWatcher::Racer*> byRank;
    for (const content::RaceWatcher::Racer& r : watcher.racers()) {
        racers.push_back(RacerReport(r));
        byRank.push_back(&r);
        if (!r.knockedOut) continue;
        Json k;
        k["name"] = r.name;
        k["time"] = r.knockoutTime;
        k["reason"] = r.knockoutReason;
        knockouts.push_back(k);
    }
    std::stable_sort(byRank.begin(), byRank.end(), [](const auto* a, const auto* b) { return a->rank < b->rank; });
    for (const content::RaceWatcher::Racer* r : byRank) {
        Json item;
        item["rank"] = r->rank;
        item["name"] = r->name;
        ranks.push_back(item);
    }
    std::stable_sort(knockouts.begin(), knockouts.end(),
                     [](const Json& a, const Json& b) { return a["time"].get<double>() < b["time"].get<double>(); });
    report["racers"] = racers;
    report["knockouts"] = knockouts;  // in the order they happened
    report["finalRanks"] = ranks;

    Json player;
    const RaceManager* race = RaceManager::instance.get();
    const Trelvik::Statistics* mine = Trelvik::Statistics::mee.get();
    player["rank"] = mine ? Json(mine->rank) : Json();
    player["raceCompleted"] = race && race->raceCompleted;
    const Trelvik::RaceUI* display = Trelvik::RaceUI::instance.get();
    player["reward"] = display ? Json(display->CurrentLevelScore) : Json();  // what the results screen pays
    player["levelReward"] = Trelvik::MenuManager::CurrentLevelReward;        // the full reward, for first place
    const Trelvik::Car_Controller* car = mine ? mine->GetComponent<Trelvik::Car_Controller>() : nullptr;
    player["nitro"] = car ? Json(car->nitroCapacity) : Json();  // the tank at the end, 0 to 1
    report["player"] = player;

    Json store;
    store["before"] = before;
    store["after"] = ProgressKeys(o.race);
    // False when the save file could not take every change (a full disk): "after" is then what memory holds.
    store["saved"] = engine::KeyValueStore::IsSaved();
    report["store"] = store;
    if (o.level) report["level"] = LevelReport(o, before);
    report["simulatedSeconds"] = simulated;
    report["wallClockSeconds"] = wallClock;
    return report;
}

bool WriteReport(const std::string& path, const Json& report) {
    // Text in the report is valid UTF-8 already; replacing what is not keeps the writer from ever throwing.
    const std::string text = report.dump(2, ' ', false, Json::error_handler_t::replace) + '\n';
    // Written beside the old report and renamed over it, so a failed write never leaves an emptied report.
    const std::string temp = path + ".new";
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out << text;
    if (out) out.close();
    std::error_code ec;
    if (out) std::filesystem::rename(temp, path, ec);
    if (!out || ec) {
        std::filesystem::remove(temp, ec);
        engine::Log::Error("The race report could not be written to \"" + path + "\".");
        return false;
    }
    return true;
}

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
        std::printf("  %-14s %-22s at (%8.2f, %6.2f, %8.2f)  %4.0f %s\n",
                    engine::Utf8::ForTerminal(racer->racerDetails.racerName).c_str(),
                    racer->gameObject().name().c_str(), p.x, p.y, p.z, car ? car->currentSpeed : 0.0f,
                    kph ? "km/h" : "mph");
    }
}

// --idle: nobody drives the player's car, whatever keys are pressed.
void HoldPlayerStill() {
    if (Trelvik::Statistics* player = Trelvik::Statistics::mee.get())
        if (Trelvik::PlayerControl* driver = player->GetComponent<Trelvik::PlayerControl>();
            driver && driver->enabled())
            driver->SetEnabled(false);
}

bool RaceOver(const RaceManager* race) {
    return race && (race->_raceState == RaceManager::RaceState::Complete ||
                    race->_raceState == RaceManager::RaceState::KnockedOut);
}

// A time trial's laps never end the race (a player leaves it from the pause screen): a run of one is over once
// the player has driven the laps asked for.
bool TimeTrialDriven(const RaceManager* race, const content::RaceWatcher& watcher) {
    // A career level's time trial ends on its laps by itself.
    if (!race || race->_raceType != RaceManager::RaceType::TimeTrial || Trelvik::Levelmanager::mee) return false;
    for (const content::RaceWatcher::Racer& r : watcher.racers())
        if (r.player) return static_cast<int>(r.lapTimes.size()) >= std::max(1, race->totalLaps);
    return false;
}

// An exit status when the run stops here; empty when it goes on.
using Exit = std::optional<int>;

Exit CheckTrack(const Options& o) {
    const std::vector<std::string> tracks = content::TrackDesign::ShippedTracks();
    if (std::find(tracks.begin(), tracks.end(), o.race) != tracks.end()) return {};
    std::fprintf(stderr, "brontal-race: there is no track \"%s\"; the tracks are: %s\n%s", o.race.c_str(),
                 tracks.empty() ? "(none found)" : Joined(tracks).c_str(), UsageText());
    return 2;
}

engine::EngineConfig EngineConfigFrom(const Options& o) {
    engine::EngineConfig config;
    config.headless = o.headless;
    // A headless race draws nothing and plays no sound, whatever it becomes later.
    config.showsNothing = o.headless;
    config.seed = o.seed;
    config.headlessFrameTime = kHeadlessFrameTime;
    return config;
}

engine::Renderer& InstallSubsystems(engine::Engine& engine, const Options& o) {
    InstallPlatform(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::WindowConfig window;
    window.title = "Brontal Race — " + o.race;
    window.width = o.width;
    window.height = o.height;
    window.fullscreen = o.fullscreen;
    engine::Renderer& renderer = engine::RenderSubsystem::Install(engine, window);
    // A race started straight from the command line draws at the player's graphics level too.
    if (renderer.drawsFrames())
        engine::QualitySettings::SetQualityLevel(Trelvik::MenuManager::StoredGraphicLevel(), true);
    engine::UiSubsystem::Install(engine);
    return renderer;
}

// The vehicles first: a broken vehicle table stops the run before any track is built, and the race scene reuses
// these templates.
Exit CheckVehicles(const Options& o) {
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
    return {};
}

Exit SaveScreenshot(engine::Renderer& renderer, const std::string& path) {
    if (path.empty()) return {};
    if (!renderer.drawsFrames()) {
        engine::Log::Warning("No picture to save: a headless race draws nothing.");
    } else if (!renderer.Screenshot(path)) {
        return 1;
    }
    return {};
}

// One race on a registered track: loads its scene, runs it frame by frame until it is over, hits a limit or the
// window is closed, then prints and reports what happened.
class RaceRun {
public:
    RaceRun(engine::Engine& engine, engine::Renderer& renderer, const Options& o, std::optional<ScriptPlayer> script)
        : engine_(engine),
          renderer_(renderer),
          o_(o),
          script_(std::move(script)),
          clock_(engine, script_.has_value()),
          limit_(o.seconds.value_or(kLongestRace)) {}

    // Loads the track's scene, or waits for the load a level button started.
    Exit Load(std::shared_ptr<engine::AsyncOperation> loading = nullptr) {
        const Clock::time_point loadStart = Clock::now();
        if (!loading) loading = engine_.scenes().LoadSceneAsync(o_.race);
        int loadFrames = 0;
        while (!loading->isDone && !Stopped(engine_)) {
            clock_.Advance();
            ++loadFrames;
        }
        if (engine_.quitRequested()) return engine_.exitCode();
        if (!loading->isDone) return 0;  // the window was closed while loading
        const Clock::time_point loaded = Clock::now();
        std::printf("loaded %s in %d frames, %.2f s (%.3f s since the program started)\n", o_.race.c_str(), loadFrames,
                    std::chrono::duration<double>(loaded - loadStart).count(),
                    std::chrono::duration<double>(loaded - kProcessStart).count());
        return {};
    }

    void Race() {
        before_ = ProgressKeys(o_.race);
        raceStart_ = Clock::now();
        watcher_.Observe();
        journal_.Observe(watcher_);
        while (!Stopped(engine_)) {
            if (AtLimit()) {
                stoppedAtLimit_ = true;
                break;
            }
            Frame();
            if (engine_.scenes().activeSceneName() == content::MenuScene::kName) {
                leftForMenu_ = true;
                break;
            }
            if (Ended()) break;
        }
    }

    // The player left the race for the menu (MENU, GARAGE, NEXT): the run goes on as the game.
    bool leftForMenu() const { return leftForMenu_; }
    // The script, part-played, and where its clock stands, for the game to go on with.
    std::optional<ScriptPlayer> TakeScript() { return std::move(script_); }
    double ScriptTime() const { return engine::Time::time() - watcher_.raceStartTime() + scriptLag_; }

    // The summary and the report; the exit status of a run that was not stopped on the way.
    Exit Finish() {
        if (engine_.quitRequested()) return engine_.exitCode();
        const double real = std::chrono::duration<double>(Clock::now() - raceStart_).count();
        const double game = engine::Time::time() - watcher_.raceStartTime();
        std::printf("ran %.2f s of game time in %d frames and %.2f s (%.0fx real time)\n", game, frames_, real,
                    real > 0 ? game / real : 0.0);
        PrintRacers();
        std::printf("racer hash %016llx\n", static_cast<unsigned long long>(content::RaceWatcher::RacerHash()));

        const bool over = RaceOver(RaceManager::instance.get()) || lapsDriven_;
        if (!o_.report.empty()) {
            Json report = RaceReport(o_, watcher_, settings_, before_, Outcome(over), game, real);
            journal_.AddTo(report);
            if (!WriteReport(o_.report, report)) return 1;
        }
        // A race that runs into the built-in limit without ending has gone wrong; a limit asked for is a choice.
        const bool explicitLimit = o_.seconds || o_.frames >= 0;
        if (!over && stoppedAtLimit_ && !explicitLimit) {
            std::fprintf(stderr, "brontal-race: the race did not end within %.0f s of game time\n", limit_);
            return 1;
        }
        return {};
    }

private:
    bool AtLimit() const {
        if (watcher_.sawRace() && engine::Time::time() - watcher_.raceStartTime() + 1e-9 >= limit_) return true;
        return o_.frames >= 0 && frames_ >= o_.frames;
    }

    void Frame() {
        // The script's times count from the race scene coming up, in game seconds, plus the seconds the game clock
        // stood still or slowed (a pause): a script that pauses the race must still reach its resume and quit steps.
        if (script_ && watcher_.sawRace()) {
            scriptLag_ += static_cast<double>(engine::Time::unscaledDeltaTime()) - engine::Time::deltaTime();
            script_->Play(engine_, &renderer_, engine::Time::time() - watcher_.raceStartTime() + scriptLag_);
        }
        clock_.Advance();
        ++frames_;
        if (o_.autopilot) autopilot_.TakeWheel();
        if (o_.idle) HoldPlayerStill();
        if (o_.headless || o_.autopilot) scripted_.Act();
        watcher_.Observe();
        journal_.Observe(watcher_);
        // The race type's adjustments are made on the race manager's first frame: show the settings after it.
        if (!settingsShown_ && RaceManager::instance) {
            settingsShown_ = true;
            settings_ = RaceSettings(o_, *RaceManager::instance);
            PrintRaceSettings(o_.race, *RaceManager::instance, o_.seed);
        }
        PrintEvents(watcher_, printed_);
    }

    bool Ended() {
        if (script_ && script_->quitAsked()) return true;
        // A script goes on past the finish while it has steps left: the results, the replay.
        if (script_ && !script_->finished()) return false;
        const RaceManager* race = RaceManager::instance.get();
        if (RaceOver(race) && (!o_.untilAllFinished || AllRacersDone(watcher_, true))) return true;
        lapsDriven_ = TimeTrialDriven(race, watcher_);
        return lapsDriven_;
    }

    std::string Outcome(bool over) const {
        return lapsDriven_       ? "laps driven"
               : over            ? "ended"
               : leftForMenu_    ? "left for the menu"
               : stoppedAtLimit_ ? "stopped at the time limit"
                                 : "window closed";
    }

    engine::Engine& engine_;
    engine::Renderer& renderer_;
    const Options& o_;
    std::optional<ScriptPlayer> script_;
    FrameClock clock_;
    const double limit_;
    content::RaceWatcher watcher_;
    content::RaceJournal journal_;
    Trelvik::Autopilot autopilot_;
    ScriptedPlayer scripted_;
    Json settings_;
    Json before_;
    Clock::time_point raceStart_;
    size_t printed_ = 0;
    int frames_ = 0;
    bool settingsShown_ = false;
    double scriptLag_ = 0;  // seconds the game clock fell behind the real one since the race came up
    bool stoppedAtLimit_ = false;
    bool lapsDriven_ = false;
    bool leftForMenu_ = false;
};

}  // namespace

int RunRace(const Options& options) {
    // A career level is raced on its own track, chosen through its level button once the engine is up.
    Options o = options;
    if (o.level) {
        try {
            const std::vector<content::CareerLevel>& levels = content::LevelTable::Shipped();
            if (*o.level >= 1 && static_cast<size_t>(*o.level) <= levels.size())
                o.race = levels[static_cast<size_t>(*o.level - 1)].menu.sceneName;
        } catch (const std::exception&) {
            // ChooseLevel reports it once the log is set up.
        }
    }
    if (!o.race.empty())
        if (const Exit bad = CheckTrack(o)) return *bad;
    ConsoleLog console(o.verbose);
    std::optional<ScriptPlayer> script;
    if (!ScriptPlayer::LoadInto(o.script, script)) return 1;
    engine::Engine engine(EngineConfigFrom(o));
    engine::Renderer& renderer = InstallSubsystems(engine, o);
    if (const Exit bad = CheckVehicles(o)) return *bad;
    // The ads live from here to the end of the run, as they do from the start-up scene of the whole game.
    content::GameAds::Build(engine.scene(), false);
    // The race's MENU, GARAGE and NEXT lead to the menu, as they do in the game.
    content::MenuScene::Register(engine.scenes());
    std::shared_ptr<engine::AsyncOperation> loading;
    if (o.level) {
        content::RaceScene::RegisterCareer(engine.scenes(), o.seed);
        const LevelChoiceResult chosen = ChooseLevel(o);
        if (!chosen.choice) return chosen.exitStatus;
        loading = chosen.choice->loading;
    } else {
        content::RaceScene::RegisterShippedTracks(engine.scenes(), OverridesFrom(o));
    }

    RaceRun run(engine, renderer, o, std::move(script));
    if (const Exit done = run.Load(loading)) return *done;
    run.Race();
    if (const Exit done = run.Finish()) return *done;
    if (run.leftForMenu()) {
        std::printf("left the race for the menu\n");
        // From the menu the player races the career's levels.
        if (!o.level) content::RaceScene::RegisterCareer(engine.scenes(), o.seed);
        const double scriptTime = run.ScriptTime();
        return PlayGame(engine, renderer, o, run.TakeScript(), scriptTime);
    }
    return SaveScreenshot(renderer, o.screenshot).value_or(0);
}

}  // namespace app
