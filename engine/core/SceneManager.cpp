/*
 * Keeps the registered scenes as named lists of build stages and at most one pending load, whose
 * finished scene takes the place of the engine's active one. A request only records which entry to
 * build; EndOfFrame later creates the scene in build mode, runs its stages and calls Activate,
 * while LoadSceneNow does all of that inside the call. A further request made before the switch
 * replaces the pending record.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

void SceneManager::Register(std::string name, Stage builder) {
    Register(std::move(name), std::vector<Stage>{std::move(builder)});
}

void SceneManager::Register(std::string name, std::vector<Stage> stages) {
    // Names stay unique: registering one again swaps its stages in place, so FindEntry has a
    // single match.
    for (auto& e : entries_)
        if (e.name == name) {
            e.stages = std::move(stages);
            return;
        }
    entries_.push_back({std::move(name), std::move(stages)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return FindEntry(name) != nullptr;
}

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.name);
    return out;
}

const SceneManager::Entry* SceneManager::FindEntry(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

bool SceneManager::LoadScene(std::string_view name) {
    const Entry* e = FindEntry(name);
    if (!e) {
        Log::Error("Scene \"" + std::string(name) + "\" is not registered");
        return false;
    }
    pending_ = std::make_unique<Pending>();
    pending_->entry = e;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    // An unknown name gives an operation that is done at once with progress still 0, so code
    // waiting on isDone does not hang.
    if (!LoadScene(name)) {
        op->isDone = true;
        return op;
    }
    pending_->async = true;
    pending_->op = op;
    return op;
}

bool SceneManager::LoadSceneNow(std::string_view name) {
    if (!LoadScene(name)) return false;
    Pending& p = *pending_;
    p.scene = std::make_unique<Scene>(p.entry->name);
    p.scene->BeginBuild();
    for (const auto& stage : p.entry->stages) stage(*p.scene);
    Activate(p);
    return true;
}

const std::string& SceneManager::activeSceneName() const {
    return engine_.scene().name();
}

void SceneManager::EndOfFrame() {
    if (!pending_) return;
    Pending& p = *pending_;
    if (!p.scene) {
        p.scene = std::make_unique<Scene>(p.entry->name);
        p.scene->BeginBuild();
    }
    if (p.async) {
        // One stage per frame, so a loading bar can move.
        if (p.nextStage < p.entry->stages.size()) {
            p.entry->stages[p.nextStage++](*p.scene);
            // The switch counts as one more step: with 3 stages progress reads 0.25, 0.5 and 0.75,
            // and Activate sets 1 on the following frame.
            p.op->progress = static_cast<float>(p.nextStage) / static_cast<float>(p.entry->stages.size() + 1);
            return;
        }
    } else {
        while (p.nextStage < p.entry->stages.size()) p.entry->stages[p.nextStage++](*p.scene);
    }
    Activate(p);
}

void SceneManager::Activate(Pending& p) {
    // Keep the pending record alive through the switch: hooks of the old scene may ask for another load.
    std::unique_ptr<Pending> keep = std::move(pending_);
    std::unique_ptr<Scene> next = std::move(p.scene);
    Scene& old = engine_.scene();
    // Roots only, because MoveTo takes the subtree along. They are gathered first so that the list
    // being walked does not change underneath.
    std::vector<SceneObject*> keepers;
    for (const auto& o : old.objects())
        if (o && o->persistent() && !o->parentObject() && !o->destroyPending()) keepers.push_back(o.get());
    for (SceneObject* k : keepers) old.MoveTo(*k, *next);
    Scene& active = engine_.ReplaceScene(std::move(next));
    if (p.op) {
        p.op->progress = 1.0f;
        p.op->isDone = true;
    }
    // Ending the build last means that objects wake when their scene is already the active one.
    active.EndBuild();
}

}  // namespace engine
