#pragma once
// Scene: owns its scene objects (in creation order) and runs their lifecycle:
// - Awake once, when an object is first active in the hierarchy; then OnEnable if the component is enabled.
//   While a scene is being built, waking is held back and done for the whole scene when the build ends.
// - Start once, before the component's first FixedUpdate or Update, only if it is enabled then.
// - Update-type hooks only for enabled components of objects active in the hierarchy.
// - Destroy takes effect at the end of the frame (children go with the parent); DestroyImmediate at once.
// - Deactivating an object stops its components' routines and calls OnDisable.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name, bool isTemplateStore = false);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Templates live in a store scene: they are never woken or updated.
    bool isTemplateStore() const { return templateStore_; }

    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy of a tree (from any scene, templates included) into this scene; "(Clone)" is added to the name.
    SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);

    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    void DestroyImmediate(SceneObject& object);
    void DestroyImmediate(Component& component);

    // Look-ups over objects active in the hierarchy, in creation order.
    SceneObject* Find(std::string_view nameOrPath) const;
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : objects_)
            if (o && !o->destroyPending() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects_)
            if (o && !o->destroyPending() && (includeInactive || o->activeInHierarchy()))
                for (const auto& c : o->components())
                    if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    size_t objectCount() const;

    // Waking is held back while building; EndBuild wakes every active object in creation order.
    void BeginBuild() { building_ = true; }
    void EndBuild();
    bool building() const { return building_; }

    // Frame phases (called by the engine).
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void FlushDestroyed();
    // Moves a persistent object (and its subtree) into another scene.
    void MoveTo(SceneObject& root, Scene& target);
    void MarkPersistent(SceneObject& root);
    // Destroys everything at once (scene unload): OnDisable and OnDestroy for every woken component.
    void Clear();

    // Internal: lifecycle plumbing used by SceneObject and Component.
    void OnObjectActivationChanged(SceneObject& object);
    void OnComponentAttached(Component& component);
    void OnComponentEnabledChanged(Component& component);

private:
    // The components that may have one per-frame hook, in scene order (objects, then their components): rebuilt
    // when objects or components come or go, so a frame's passes skip the many components without the hook.
    // `live` picks out those that could be called when it was made (enabled, started, on an active object): made
    // again when anything of that changes, so a pass skips the switched-off HUD panels, props and templates too.
    struct HookList {
        struct Live {
            Component* component;
            uint32_t index;  // in `components`
        };
        uint64_t built = ~uint64_t{0};
        uint64_t liveBuilt = ~uint64_t{0};
        bool walking = false;
        std::vector<Ref<Component>> components;
        std::vector<Live> live;
    };
    template <bool Component::*Skip, class Fn>
    void ForEachActiveComponent(HookList& list, Fn&& fn);
    void Wake(Component& c);
    void NoteMayBecomeCallable(const Component& c);
    void RefreshActivation(SceneObject& object, bool parentActive);
    void DisableComponent(Component& c);
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& c);
    void CopyTree(const SceneObject& source, Transform* parent, RefRemap& remap, std::vector<SceneObject*>& created);
    void WakeTree(SceneObject& root);
    // Appends the object's children to walk_ and returns where they start: the walks above take their snapshot of
    // the children there (nested walks append after it and cut back), so switching objects on and off allocates
    // nothing once walk_ has grown to the deepest walk.
    size_t PushChildren(const SceneObject& object);
    void MarkPendingTree(SceneObject& root);
    void Adopt(std::unique_ptr<SceneObject> object);

    std::string name_;
    bool templateStore_;
    bool building_ = false;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<Ref<SceneObject>> destroyObjects_;
    std::vector<Ref<Component>> destroyComponents_;
    std::vector<Transform*> walk_;
    bool needsCompaction_ = false;
    uint64_t structure_ = 0;  // bumped whenever objects or components come, go or move between scenes
    // Bumped whenever a component with a per-frame hook may become callable (its object switched on, its OnEnable
    // delivered, its Start run). Nothing is needed when one stops being callable: every pass checks each
    // component before calling it.
    uint64_t callable_ = 0;
    HookList fixedHooks_, updateHooks_, lateHooks_;
};

}  // namespace engine
