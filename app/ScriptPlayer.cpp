/*
 * Turns a JSON script into a checked list of steps and plays them by the clock through the UI's
 * event queue, the scripted input backend or the renderer. Parsing refuses the whole script at its
 * first bad step, so playback can rely on time order and on key names that resolve. Play walks the
 * list and hands each due step to Run. The two share the finger records, which tie a finger put
 * down in one call to its lift in a later one.
 */
#include "app/ScriptPlayer.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSubsystem.h"
#include "engine/input/ScriptedInputBackend.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiNavigator.h"
#include "nlohmann/json.hpp"

namespace app {

namespace {

// The script's fingers, clear of the player's.
constexpr int kFirstFinger = 7;

// Steps are counted from 1 in the message, so array index 0 is reported as step 1.
[[noreturn]] void Fail(const std::string& file, size_t step, const std::string& expected) {
    throw std::runtime_error(file + ": step " + std::to_string(step + 1) + ": expected " + expected);
}

}  // namespace

ScriptPlayer ScriptPlayer::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": expected a readable script file");
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// An empty path succeeds and leaves script untouched. When Load throws, the assignment has not
// happened yet, so script keeps whatever it held.
bool ScriptPlayer::LoadInto(const std::string& path, std::optional<ScriptPlayer>& script) {
    if (path.empty()) return true;
    try {
        script = Load(path);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
        return false;
    }
    return true;
}

ScriptPlayer ScriptPlayer::Parse(const std::string& text, const std::string& file) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(file + ": expected JSON (" + e.what() + ")");
    }
    if (!doc.is_array()) throw std::runtime_error(file + ": expected an array of steps");
    ScriptPlayer player;
    double last = 0.0;
    for (size_t i = 0; i < doc.size(); ++i) {
        const nlohmann::json& s = doc[i];
        if (!s.is_object() || !s.contains("at") || !s["at"].is_number())
            Fail(file, i, "an object with \"at\" (seconds since start-up)");
        Step step;
        step.at = s["at"].get<double>();
        // Equal times are allowed and keep their file order. Because last starts at 0, a negative
        // first time is refused; times of 2.0, 2.0 and 1.5 fail at step 3.
        if (!(step.at >= last)) Fail(file, i, "a time no earlier than the step before");
        last = step.at;
        int actions = 0;
        // Counts each action key that is present, so a step naming two is refused below instead of
        // the later one quietly winning.
        const auto text = [&](const char* key, Step::Kind kind) {
            if (!s.contains(key)) return;
            ++actions;
            if (!s[key].is_string() || s[key].get<std::string>().empty())
                Fail(file, i, std::string("a name for \"") + key + "\"");
            step.kind = kind;
            step.what = s[key].get<std::string>();
        };
        text("tap", Step::Kind::Tap);
        text("press", Step::Kind::Press);
        text("release", Step::Kind::Release);
        text("key", Step::Kind::Key);
        text("holdKey", Step::Kind::HoldKey);
        text("releaseKey", Step::Kind::ReleaseKey);
        text("screenshot", Step::Kind::Screenshot);
        // Only the presence of the key counts; its value is not read.
        if (s.contains("quit")) {
            ++actions;
            step.kind = Step::Kind::Quit;
        }
        if (actions != 1)
            Fail(file, i,
                 "exactly one of \"tap\", \"press\", \"release\", \"key\", \"holdKey\", \"releaseKey\", "
                 "\"screenshot\", \"quit\"");
        const bool keyStep =
            step.kind == Step::Kind::Key || step.kind == Step::Kind::HoldKey || step.kind == Step::Kind::ReleaseKey;
        // Key names are resolved here so that Run can dereference KeyFromName's result without
        // testing it.
        if (keyStep && !engine::KeyFromName(step.what))
            Fail(file, i, "a key name such as \"Return\" or \"UpArrow\", not \"" + step.what + "\"");
        // Catches stray fields beside a valid action. A step whose only action is misspelt has
        // already failed the count above.
        for (const auto& [key, value] : s.items())
            if (key != "at" && key != "tap" && key != "press" && key != "release" && key != "key" && key != "holdKey" &&
                key != "releaseKey" && key != "screenshot" && key != "quit")
                Fail(file, i, "no field \"" + key + "\"");
        player.steps_.push_back(std::move(step));
    }
    return player;
}

// Returns -1 with nothing queued when there is no event system or the name finds no element, so
// callers must test the id before recording it.
int ScriptPlayer::PointerDown(const std::string& what) {
    engine::EventSystem* events = engine::EventSystem::current();
    const std::optional<engine::Vector2> at = engine::UiDriver::CenterOf(what);
    if (!events || !at) return -1;
    // The lowest finger free.
    int id = kFirstFinger;
    // The search starts at 7 and skips the tap's finger and the held ones: with 7 and 8 held the
    // next is 9, and once 7 is lifted it is handed out again.
    const auto used = [&](int finger) {
        if (finger == tapFinger_) return true;
        for (const Finger& f : fingers_)
            if (f.id == finger) return true;
        return false;
    };
    while (used(id)) ++id;
    events->QueuePointerDown(id, *at);
    return id;
}

// A tap spans two calls, down in one and up in the next, and the call that lifts plays nothing
// else. With a tap and a key both due at 1.0, the tap goes down in one frame, lifts in the second
// and the key plays in the third.
void ScriptPlayer::Play(engine::Engine& engine, engine::Renderer* renderer, double now) {
    if (tapFinger_ >= 0) {
        if (engine::EventSystem* events = engine::EventSystem::current()) events->QueuePointerUp(tapFinger_);
        // Cleared even when no event system is left to take the lift; otherwise playback would
        // wait on this finger and finished() would stay false.
        tapFinger_ = -1;
        return;  // a tap's lift is that frame's one step
    }
    // The small slack plays a step whose time the summed frame times miss by a rounding error: one
    // at 3.5 still runs when now is 3.4999999999.
    while (next_ < steps_.size() && steps_[next_].at <= now + 1e-9) {
        const Step& step = steps_[next_++];
        Run(step, engine, renderer);
        // Only a tap that landed ends the frame's steps. One that found nothing leaves tapFinger_
        // at -1, and the next due step follows at once.
        if (tapFinger_ >= 0) return;
    }
}

void ScriptPlayer::Run(const Step& step, engine::Engine& engine, engine::Renderer* renderer) {
    switch (step.kind) {
        case Step::Kind::Tap:
            tapFinger_ = PointerDown(step.what);
            break;
        case Step::Kind::Press: {
            for (const Finger& f : fingers_)
                if (f.what == step.what) return;  // already held
            const int id = PointerDown(step.what);
            // A press that missed is not recorded, so its later release finds no match and does
            // nothing.
            if (id >= 0) fingers_.push_back({step.what, id});
            break;
        }
        case Step::Kind::Release:
            // The name must be spelt as it was in the press, since the texts are compared and not
            // the elements. Erasing invalidates the iterator, so the loop has to stop there; Press
            // keeps at most one entry per name.
            for (auto f = fingers_.begin(); f != fingers_.end(); ++f) {
                if (f->what != step.what) continue;
                if (engine::EventSystem* events = engine::EventSystem::current()) events->QueuePointerUp(f->id);
                fingers_.erase(f);
                break;
            }
            break;
        case Step::Kind::Key: {
            const engine::Key key = *engine::KeyFromName(step.what);
            auto* input = engine.GetSubsystem<engine::InputSubsystem>();
            // With the scripted backend the key goes into the input itself. Otherwise PressKey is
            // tried inside the second condition, so the warning appears only when there is no
            // navigator or it does not take the key.
            if (auto* script = input ? dynamic_cast<engine::ScriptedInputBackend*>(&input->backend()) : nullptr) {
                script->TapKey(key);
            } else if (engine::UiNavigator* keys = engine::UiNavigator::current(); !keys || !keys->PressKey(key)) {
                engine::Log::Warning("Script: the key " + step.what + " is played only by headless runs.");
            }
            break;
        }
        case Step::Kind::HoldKey:
        case Step::Kind::ReleaseKey: {
            const engine::Key key = *engine::KeyFromName(step.what);
            auto* input = engine.GetSubsystem<engine::InputSubsystem>();
            // Held keys have no navigator to fall back on: without the scripted backend the step
            // is only a warning.
            if (auto* script = input ? dynamic_cast<engine::ScriptedInputBackend*>(&input->backend()) : nullptr) {
                if (step.kind == Step::Kind::HoldKey)
                    script->HoldKey(key);
                else
                    script->ReleaseKey(key);
            } else {
                engine::Log::Warning("Script: holding the key " + step.what + " is played only by headless runs.");
            }
            break;
        }
        case Step::Kind::Screenshot:
            if (renderer && renderer->drawsFrames())
                renderer->Screenshot(step.what);
            else
                engine::Log::Warning("Script: no picture to save in a headless run (" + step.what + ").");
            break;
        case Step::Kind::Quit:
            // Only raises a flag for the caller to read through quitAsked(). Play's loop does not
            // look at it, so other steps due in the same call still run.
            quit_ = true;
            break;
    }
}

}  // namespace app
