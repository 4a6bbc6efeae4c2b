#include "app/GameRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/RunLoop.h"
#include "app/ScriptPlayer.h"
#include "app/ScriptedPlayer.h"
#include "content/BootScene.h"
#include "content/MenuScene.h"
#include "content/RaceScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsSubsystem.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/ui/UiSubsystem.h"
#include "game/control/Autopilot.h"
#include "game/menu/MenuManager.h"
#include "game/race/RaceManager.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// One physics step per headless frame, as headless races step.
constexpr double kHeadlessFrameTime = 0.02;
// A headless script ends this long after its last step unless it says "quit" first.
constexpr double kScriptTail = 5.0;
// A headless game without a script stops once the menu has been up this long.
constexpr double kMenuLinger = 1.0;

bool HasEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

class GameRun {
public:
    // scriptTime: where the script's clock stands as the run starts (a race run that went on to the menu hands
    // its script over part-played).
    GameRun(engine::Engine& engine, engine::Renderer& renderer, const Options& o, std::optional<ScriptPlayer> script,
            double scriptTime = 0.0)
        : engine_(engine),
          renderer_(renderer),
          o_(o),
          clock_(engine),
          script_(std::move(script)),
          scriptOffset_(scriptTime - engine::Time::unscaledTime()) {}

    void Run() {
        while (!Stopped(engine_) && !Done()) {
            if (script_) script_->Play(engine_, &renderer_, ScriptNow());
            clock_.Advance();
            ++frames_;
            if (o_.autopilot) {
                // Nobody at the keyboard: the computer drives, and the race's help and grid are passed as a
                // player passes them.
                autopilot_.TakeWheel();
                player_.Act();
            }
            Watch();
        }
    }

private:
    double ScriptNow() const { return engine::Time::unscaledTime() + scriptOffset_; }

    bool Done() const {
        if (o_.frames >= 0 && frames_ >= o_.frames) return true;
        if (script_ && script_->quitAsked()) return true;
        if (!engine_.headless()) return false;
        if (script_) return script_->finished() && ScriptNow() > script_->lastStepTime() + kScriptTail;
        return menuUpAt_ >= 0.0 && engine::Time::unscaledTime() > menuUpAt_ + kMenuLinger;
    }

    // Reports the moments a player waits for: the menu after start-up, a race after leaving the menu.
    void Watch() {
        // A scene whose data could not be used has asked to stop: it never came up.
        if (engine_.quitRequested()) return;
        const std::string& scene = engine_.scenes().activeSceneName();
        const Trelvik::MenuManager* menu = Trelvik::MenuManager::mee.get();
        if (menu && menu->state == Trelvik::MenuManager::State::Loading && !leaving_) {
            leaving_ = true;
            leftMenu_ = Clock::now();
        }
        if (scene == shownScene_) return;
        shownScene_ = scene;
        if (scene == content::MenuScene::kName) {
            if (menuUpAt_ < 0.0) {
                menuUpAt_ = engine::Time::unscaledTime();
                std::printf("menu up %.2f s after start-up (%.2f s of game clock, %d frames)\n", Seconds(start_),
                            menuUpAt_, frames_);
            }
            leaving_ = false;
        } else if (scene != content::BootScene::kName && leaving_) {
            std::printf("race scene %s up %.2f s after leaving the menu\n", scene.c_str(), Seconds(leftMenu_));
        }
        std::fflush(stdout);
    }

    engine::Engine& engine_;
    engine::Renderer& renderer_;
    const Options& o_;
    FrameClock clock_;
    std::optional<ScriptPlayer> script_;
    double scriptOffset_;
    Trelvik::Autopilot autopilot_;
    ScriptedPlayer player_;
    const Clock::time_point start_ = Clock::now();
    Clock::time_point leftMenu_;
    std::string shownScene_;
    double menuUpAt_ = -1.0;
    int frames_ = 0;
    bool leaving_ = false;
};

}  // namespace

bool IsGameRun(const Options& o) {
    return o.race.empty() && !o.demo && !o.driveTest && !o.uiDemo && !o.lineup;
}

bool DisplayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy")) return true;
    return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY");
}

int NoDisplay() {
    std::fprintf(stderr,
                 "brontal-race: no display to open the game's window on; play it in a virtual screen with "
                 "`xvfb-run -a ./run`, or headless with `./run --headless --script FILE` (see --help)\n");
    return 1;
}

// A display is there but the window still could not be opened (the graphics library missing or broken, no
// OpenGL 3.3): the renderer has already said why, so this line only says what the player can do.
int NoWindow() {
    std::fprintf(stderr,
                 "brontal-race: the game's window could not be opened (see the error above); play it headless with "
                 "`./run --headless --script FILE` (see --help)\n");
    return 1;
}

int RunGame(const Options& o) {
    if (!o.headless && !DisplayAvailable()) return NoDisplay();
    ConsoleLog console(o.verbose);
    std::optional<ScriptPlayer> script;
    if (!ScriptPlayer::LoadInto(o.script, script)) return 1;

    engine::EngineConfig config;
    config.headless = o.headless;
    config.seed = o.seed;
    config.headlessFrameTime = kHeadlessFrameTime;
    engine::Engine engine(config);
    InstallPlatform(engine);
    engine::PhysicsSubsystem::Install(engine);
    engine::WindowConfig window;
    window.width = o.width;
    window.height = o.height;
    window.fullscreen = o.fullscreen;
    engine::Renderer& renderer = engine::RenderSubsystem::Install(engine, window);
    if (!o.headless && !renderer.drawsFrames()) return NoWindow();
    engine::UiSubsystem::Install(engine);

    content::BootScene::Register(engine.scenes());
    content::MenuScene::Register(engine.scenes());
    // Headless runs repeat exactly: their races draw from the run's seed.
    content::RaceScene::RegisterCareer(engine.scenes(),
                                       o.headless || o.seedGiven ? std::optional<uint32_t>(o.seed) : std::nullopt);

    engine.scenes().LoadSceneNow(content::BootScene::kName);
    return PlayGame(engine, renderer, o, std::move(script));
}

int PlayGame(engine::Engine& engine, engine::Renderer& renderer, const Options& o, std::optional<ScriptPlayer> script,
             double scriptTime) {
    GameRun run(engine, renderer, o, std::move(script), scriptTime);
    run.Run();
    if (!o.screenshot.empty()) {
        if (!renderer.drawsFrames())
            engine::Log::Warning("No picture to save: a headless run draws nothing.");
        else if (!renderer.Screenshot(o.screenshot))
            return 1;
    }
    return engine.quitRequested() ? engine.exitCode() : 0;
}

}  // namespace app
