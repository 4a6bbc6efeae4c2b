#pragma once
// Engine: the frame loop, the clocks, the active scene, the template store and the platform subsystems.
// One frame: input; clocks; pending Starts; fixed steps (FixedUpdate, physics, contacts); Update; deferred calls;
// routines; LateUpdate; tweens; late-frame subsystems; rendering; pending destroys; scene switch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"

namespace engine {

class InvokeScheduler;
class RoutineScheduler;
class TweenManager;
class SceneManager;

struct EngineConfig {
    bool headless = true;
    uint32_t seed = 12345;
    // Headless frames advance every clock by exactly this much.
    double headlessFrameTime = 1.0 / 60.0;
    float fixedDeltaTime = 0.02f;
    // At most this many fixed steps per frame (the rest of the time is dropped, like a capped frame time).
    int maxFixedStepsPerFrame = 8;
    // Nothing this engine runs is ever drawn or heard (a headless race run): components that only place what the
    // player would see (cameras, wheel meshes, map marks) may leave it undone. Never set where a frame is drawn.
    bool showsNothing = false;
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();

    const EngineConfig& config() const { return config_; }
    bool headless() const { return config_.headless; }
    bool showsNothing() const { return config_.showsNothing; }
    // The current engine's showsNothing; false when there is no engine.
    static bool ShowsNothing();

    Scene& scene() { return *scene_; }
    Scene& templates() { return *templates_; }

    Subsystem& AddSubsystem(std::unique_ptr<Subsystem> subsystem);
    template <class T>
    T* GetSubsystem() const {
        for (const auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame with the given real elapsed time.
    void Frame(double realDeltaSeconds);
    // Headless stepping with the fixed frame time.
    void Step() { Frame(config_.headlessFrameTime); }
    void RunFrames(int frames);
    // Steps until the predicate holds; false when maxFrames ran out first.
    bool RunUntil(const std::function<bool()>& predicate, int maxFrames);
    // Steps until this much game time has passed (or maxFrames).
    void RunGameSeconds(double seconds, int maxFrames = 1 << 30);

    InvokeScheduler& invokes() { return *invokes_; }
    RoutineScheduler& routines() { return *routines_; }
    TweenManager& tweens() { return *tweens_; }
    SceneManager& scenes() { return *scenes_; }

    // Replaces the active scene with a fresh one at once (tests and scene loading).
    Scene& ReplaceScene(std::unique_ptr<Scene> next);

    void RequestQuit(int exitCode = 0);
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }

    // Fixed-step accumulator / fixed step, for interpolated drawing.
    float interpolationAlpha() const;

private:
    void FixedSteps();

    EngineConfig config_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Scene> templates_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<SceneManager> scenes_;
    bool quitRequested_ = false;
    int exitCode_ = 0;
    Engine* previous_ = nullptr;
};

// Shorthands for the active scene, as the game's components use them.
SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& source, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
void Destroy(SceneObject& object);
void Destroy(Component& component);
void DestroyImmediate(SceneObject& object);
void DestroyImmediate(Component& component);
// Keeps an object (a root) alive when the scene is replaced.
void DontDestroyOnLoad(SceneObject& object);
SceneObject* Find(std::string_view nameOrPath);
SceneObject* FindWithTag(std::string_view tag);
std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().scene().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().scene().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
