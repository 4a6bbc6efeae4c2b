/*
 * Defines the object that holds a Transform and other components together, with templates that
 * find components by type on it, below it or above it. The object owns its components, while
 * children are reached through the Transform's links and belong to the scene. Components added
 * later pass through Attach, which tells the scene about them if there is one.
 */
#pragma once
// SceneObject: a named thing in a scene with a tag, a layer, a Transform, ordered components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    explicit SceneObject(std::string name = "GameObject");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer);
    // Sets this object's layer and all its descendants'.
    void SetLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    // Kept when the scene is replaced.
    bool persistent() const { return persistent_; }

    // Adds a component; on an active object in a running scene it is awoken (and enabled) at once.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move; it stays valid because the component lives on the heap and only
        // its owning pointer changes hands.
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponentCopy(const Component& source);

    // Returns the first match in the order of attachment, or null. Neither the object's activity
    // nor the component's enabled state is looked at.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, starting with this object, so a match here wins over one in a child. Unless
    // inactive ones are included, an inactive object ends the search of its whole branch.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Starts at this object itself, then climbs to the root; inactive objects count too.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    SceneObject* parentObject() const;

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    void OnParentChanged();
    // Appends to one shared vector through the recursion, parents before their children, instead
    // of joining a vector per level.
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = ComponentAs<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // The object's own switch combined with its ancestors': a child with activeSelf_ true under a
    // switched-off parent has false here.
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    // Null while the object belongs to no scene; activation and attaching then run no lifecycle
    // hooks.
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// These Component templates are defined here because their bodies need the complete SceneObject.
// They go straight through owner_, so the component must already be attached.
template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

}  // namespace engine
