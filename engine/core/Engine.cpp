/*
 * Runs the frame loop and owns the scenes, schedulers and subsystems it drives. Each engine makes
 * itself current when built and restores the previous one when destroyed, so nested engines must
 * go in reverse order. Frame advances the clocks first, then passes control through the scene,
 * schedulers and subsystems in a fixed order; the Run functions repeat it. The free functions at
 * the end forward to a scene.
 */
#include "engine/core/Engine.h"

#include <cmath>

#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(EngineConfig config) : config_(config) {
    previous_ = g_current;
    g_current = this;
    // The clocks and the random generator are global, so building an engine resets them for
    // everyone.
    Time::state() = Time::State{};
    Time::state().fixedDeltaTime = config_.fixedDeltaTime;
    Random::InitState(config_.seed);
    invokes_ = std::make_unique<InvokeScheduler>();
    routines_ = std::make_unique<RoutineScheduler>();
    tweens_ = std::make_unique<TweenManager>();
    scenes_ = std::make_unique<SceneManager>(*this);
    scene_ = std::make_unique<Scene>("Untitled");
    templates_ = std::make_unique<Scene>("Templates", true);
}

Engine::~Engine() {
    // Components may still talk to subsystems and schedulers while they go: tear the scenes down first.
    scene_->Clear();
    templates_->Clear();
    tweens_.reset();
    routines_.reset();
    invokes_.reset();
    while (!subsystems_.empty()) subsystems_.pop_back();
    // Restored last, because component code run by the clearing above may still ask for the
    // current engine.
    g_current = previous_;
}

Engine& Engine::Current() {
    return *g_current;
}
bool Engine::HasCurrent() {
    return g_current != nullptr;
}
bool Engine::ShowsNothing() {
    return g_current && g_current->config_.showsNothing;
}

Subsystem& Engine::AddSubsystem(std::unique_ptr<Subsystem> subsystem) {
    subsystems_.push_back(std::move(subsystem));
    return *subsystems_.back();
}

Scene& Engine::ReplaceScene(std::unique_ptr<Scene> next) {
    std::unique_ptr<Scene> old = std::move(scene_);
    // The new scene is in place before the old one is cleared, so teardown code asking for the
    // active scene gets the new one.
    scene_ = std::move(next);
    old->Clear();
    old.reset();
    for (auto& s : subsystems_) s->OnSceneChanged();
    return *scene_;
}

// Only sets a flag: the current frame runs to its end, and the Run functions look at the flag
// before the next.
void Engine::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

// With 0.005 s left over and a 0.02 s step this gives 0.25.
float Engine::interpolationAlpha() const {
    auto& s = Time::state();
    return s.fixedDeltaTime > 0 ? static_cast<float>(std::fmin(1.0, s.accumulator / s.fixedDeltaTime)) : 1.0f;
}

void Engine::FixedSteps() {
    auto& s = Time::state();
    s.accumulator += s.deltaTime;
    const double step = s.fixedDeltaTime;
    int steps = 0;
    // The tolerance absorbs rounding. Frames of 1/60 s with a 0.02 s step run 0, 1, 1, 1, 1, 1
    // steps; on the sixth the sum is 0.02 only up to rounding.
    while (s.accumulator + 1e-9 >= step && step > 0) {
        if (steps == config_.maxFixedStepsPerFrame) {
            s.accumulator = 0;  // too far behind: drop the rest rather than spiral
            break;
        }
        s.inFixedStep = true;
        s.fixedTime += step;
        scene_->RunFixedUpdate();
        for (auto& sub : subsystems_) sub->FixedStep(static_cast<float>(step));
        // A separate pass, so every subsystem has finished its step before contacts reach any
        // component.
        for (auto& sub : subsystems_) sub->DeliverContacts();
        s.inFixedStep = false;
        s.accumulator -= step;
        ++steps;
    }
    // The tolerance can leave a tiny negative remainder, which would make the interpolation alpha
    // negative.
    if (s.accumulator < 0) s.accumulator = 0;
}

void Engine::Frame(double realDelta) {
    auto& s = Time::state();
    // Written as a negated comparison because NaN fails every ordering test. The frame still runs,
    // with zero elapsed time.
    if (!(realDelta >= 0) || !std::isfinite(realDelta)) realDelta = 0;  // NaN, negative, infinite
    ++s.frameCount;
    for (auto& sub : subsystems_) sub->PollInput();

    // Only realtime gets the uncapped delta. With a cap of 0.1 and a time scale of 0.5, a 0.4 s
    // stall adds 0.05 to time, 0.1 to unscaledTime and 0.4 to realtime.
    s.unscaledDeltaTime = static_cast<float>(std::fmin(realDelta, static_cast<double>(s.maximumDeltaTime)));
    s.deltaTime = s.unscaledDeltaTime * s.timeScale;
    s.time += s.deltaTime;
    s.unscaledTime += s.unscaledDeltaTime;
    s.realtime += realDelta;

    scene_->RunPendingStarts();
    FixedSteps();
    // Run again for components that appeared during the fixed steps, so their Start comes before
    // their first Update.
    scene_->RunPendingStarts();
    scene_->RunUpdate();
    invokes_->RunDue(s.time);
    routines_->RunDue();
    scene_->RunLateUpdate();
    tweens_->Update(s.deltaTime, s.unscaledDeltaTime);
    for (auto& sub : subsystems_) sub->LateFrame();
    const float alpha = interpolationAlpha();
    for (auto& sub : subsystems_) sub->Render(alpha);
    scene_->FlushDestroyed();
    templates_->FlushDestroyed();
    scenes_->EndOfFrame();
}

void Engine::RunFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

// Tests before each step and once more after the last, so a predicate that already holds costs no
// frame and one met by the final frame still counts.
bool Engine::RunUntil(const std::function<bool()>& predicate, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate()) return true;
        if (quitRequested_) return false;
        Step();
    }
    return predicate();
}

// Measures scaled time: at a time scale of 0 the end is not reached, and maxFrames or a quit
// request stops the loop.
void Engine::RunGameSeconds(double seconds, int maxFrames) {
    const double end = Time::time() + seconds;
    for (int i = 0; i < maxFrames && Time::time() + 1e-9 < end && !quitRequested_; ++i) Step();
}

SceneObject& CreateObject(std::string name, Transform* parent) {
    return Engine::Current().scene().CreateObject(std::move(name), parent);
}
SceneObject& Instantiate(const SceneObject& source, Transform* parent) {
    return Engine::Current().scene().Instantiate(source, parent);
}
SceneObject& Instantiate(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    // Place the copy before it wakes, so its Awake sees where it stands.
    Scene& scene = Engine::Current().scene();
    const bool wasBuilding = scene.building();
    scene.BeginBuild();
    SceneObject& copy = scene.Instantiate(source, parent);
    copy.transform().SetPositionAndRotation(position, rotation);
    // If a build was already open, whoever opened it ends it; closing it here would cut that build
    // short.
    if (!wasBuilding) scene.EndBuild();
    return copy;
}
// An object that belongs to no scene is left as it is.
void Destroy(SceneObject& object) {
    object.scene() ? object.scene()->Destroy(object) : void();
}
void Destroy(Component& component) {
    if (component.hasOwner() && component.gameObject().scene()) component.gameObject().scene()->Destroy(component);
}
void DestroyImmediate(SceneObject& object) {
    if (object.scene()) object.scene()->DestroyImmediate(object);
}
void DestroyImmediate(Component& component) {
    if (component.hasOwner() && component.gameObject().scene())
        component.gameObject().scene()->DestroyImmediate(component);
}
void DontDestroyOnLoad(SceneObject& object) {
    if (object.scene()) object.scene()->MarkPersistent(object);
}
SceneObject* Find(std::string_view nameOrPath) {
    return Engine::Current().scene().Find(nameOrPath);
}
SceneObject* FindWithTag(std::string_view tag) {
    return Engine::Current().scene().FindWithTag(tag);
}
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) {
    return Engine::Current().scene().FindObjectsWithTag(tag);
}

}  // namespace engine
