#pragma once
// Scene registry and loading. A scene is made by a builder registered under its name; a builder may be split
// into stages so that an asynchronous load builds one stage per frame and reports real progress.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;
class Engine;

struct AsyncOperation {
    float progress = 0;  // 0 .. 1
    bool isDone = false;
};

class SceneManager {
public:
    using Stage = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(std::string name, Stage builder);
    void Register(std::string name, std::vector<Stage> stages);
    bool IsRegistered(std::string_view name) const;
    std::vector<std::string> registeredNames() const;

    // Replaces the active scene at the end of this frame. Unknown names are a logged error.
    bool LoadScene(std::string_view name);
    // Builds the scene over the following frames, one stage per frame, then switches to it.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    // Builds and switches at once (start-up, tests).
    bool LoadSceneNow(std::string_view name);

    const std::string& activeSceneName() const;
    bool loading() const { return pending_ != nullptr; }

    // Called by the engine at the end of every frame.
    void EndOfFrame();

private:
    struct Entry {
        std::string name;
        std::vector<Stage> stages;
    };
    struct Pending {
        const Entry* entry;
        std::unique_ptr<Scene> scene;
        size_t nextStage = 0;
        bool async = false;
        std::shared_ptr<AsyncOperation> op;
    };
    const Entry* FindEntry(std::string_view name) const;
    void Activate(Pending& p);

    Engine& engine_;
    std::vector<Entry> entries_;
    std::unique_ptr<Pending> pending_;
};

}  // namespace engine
