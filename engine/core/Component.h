#pragma once
// Component and Behaviour: the pieces a scene object is made of. The frame loop calls the lifecycle hooks below;
// all are empty by default. See Scene.h for when each one runs.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider;
class Collision;
class RefRemap;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    bool hasOwner() const { return owner_ != nullptr; }

    // Behaviours can be switched off: no update-type hooks then (trigger and collision hooks still arrive).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Convenience look-ups on the owning object.
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The per-frame hooks left as they are here mark the component, and the scene stops calling them on it (the
    // class has no such hook: a mark is never wrong for the component, nor for a copy of it).
    virtual void FixedUpdate() { noFixedUpdate_ = true; }
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    // The stay hooks left as they are mark the component too: the physics stops gathering contacts every step
    // for objects none of whose components listen.
    virtual void OnTriggerStay(Collider& other) {
        (void)other;
        noTriggerStay_ = true;
    }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnCollisionStay(const Collision& collision) {
        (void)collision;
        noCollisionStay_ = true;
    }
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }

    // Copying for Instantiate: a copy of this component with every field (owner unset). Use
    // BR_COMPONENT(ClassName) in each concrete class to provide it from the copy constructor.
    virtual std::unique_ptr<Component> Clone() const = 0;
    // Visit every Ref field so a copied tree can point at its own copies; override when the class holds refs.
    virtual void RemapRefs(RefRemap& remap) { (void)remap; }

    // Deferred calls by registered name, on scaled game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;
    // Call a registered method by name now; an unknown name is a logged error. Returns whether it ran.
    bool CallByName(std::string_view method);

    // Waiting routines: run on this component, stopped when it is destroyed or its object is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

protected:
    template <class T>
    void RegisterInvokable(std::string name, void (T::*method)()) {
        invokables_.push_back({std::move(name), [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    }
    // A method taking one whole number, registered under a name with the argument it is called with (a pair of
    // step buttons: "Step(1)" and "Step(-1)").
    template <class T>
    void RegisterInvokable(std::string name, void (T::*method)(int), int argument) {
        invokables_.push_back(
            {std::move(name), [method, argument](Component& c) { (static_cast<T&>(c).*method)(argument); }});
    }

private:
    friend class SceneObject;
    friend class Scene;
    friend class ContactTracker;
    struct Invokable {
        std::string name;
        std::function<void(Component&)> call;
    };
    const Invokable* FindInvokable(std::string_view name) const;

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool onEnableCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool noFixedUpdate_ = false;   // the class leaves FixedUpdate, Update, LateUpdate as they are here
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
    bool noTriggerStay_ = false;  // ... and OnTriggerStay, OnCollisionStay
    bool noCollisionStay_ = false;
    std::vector<Invokable> invokables_;
};

// A component the design calls a behaviour; identical to Component here (every component can be enabled).
class Behaviour : public Component {};

// The component as a T, or null: a dynamic_cast, but for a final class T (nothing derives from it) only a check of
// the exact type, which gives the same answer without walking the class hierarchy. The component look-ups use it.
// The type records are compared by address: every class has one record in a program linked as one executable (the
// game and its libraries are static; no game code is loaded at run time), and type_info's == would compare the
// names letter by letter on every miss.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_final_v<T>)
        return c && &typeid(*c) == &typeid(T) ? static_cast<T*>(c) : nullptr;
    else
        return dynamic_cast<T*>(c);
}

// Adds Clone() to a concrete component class.
#define BR_COMPONENT(Class)                                       \
public:                                                           \
    std::unique_ptr<::engine::Component> Clone() const override { \
        return std::make_unique<Class>(*this);                    \
    }                                                             \
                                                                  \
private:

// Old → new map used while copying a tree: references into the copied tree move to the copies. It also checks
// the copy: every Ref a copied component carries must be visited by its class's RemapRefs, or the copy would go on
// pointing at the original's parts.
class RefRemap {
public:
    template <class T>
    void operator()(Ref<T>& ref) {
        visited_.push_back(&ref);
        if (!ref.raw()) return;
        if (Object* mapped = Map(static_cast<const Object*>(ref.raw()))) ref = Ref<T>(dynamic_cast<T*>(mapped));
    }
    template <class T>
    void operator()(std::vector<Ref<T>>& refs) {
        for (auto& r : refs) (*this)(r);
    }
    void Add(const Object* from, Object* to) { pairs_.push_back({from, to}); }

    // Copies a component of the tree (Clone), noting every Ref the copy carries.
    std::unique_ptr<Component> Copy(const Component& original);

    // A Ref of a copy that still points into the copied tree once every RemapRefs has run: a field its class's
    // RemapRefs does not list.
    struct StrayRef {
        const Component* copy;
        const Object* target;  // in the original tree
    };
    std::vector<StrayRef> StrayRefs() const;

private:
    Object* Map(const Object* from) const;
    struct Pair {
        const Object* from;
        Object* to;
    };
    // The Refs noted while one component was copied: notes_[first, last).
    struct Copied {
        const Component* copy;
        size_t first, last;
    };
    std::vector<Pair> pairs_;
    std::vector<detail::RefCopyNote> notes_;
    std::vector<Copied> copies_;
    std::vector<const void*> visited_;
};

}  // namespace engine

// The look-up templates above are defined with SceneObject (which needs Transform); pull both in so that
// including this header alone is enough to use them.
#include "engine/core/Transform.h"
