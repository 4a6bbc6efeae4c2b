/*
 * Owns a scene's objects and drives their components through waking, per-frame hooks and
 * destruction. Changes of activation, enabling or attachment lead to Wake, which calls Awake and
 * OnEnable and queues Start for RunPendingStarts; the hook passes call started components. Destroy
 * marks and queues, and FlushDestroyed does the work, emptying slots first and erasing them at the
 * end, so index loops tolerate removals in between. Two counters, structure_ and callable_, tell
 * the cached hook lists when to rebuild. Instantiate copies a tree with waking held back until its
 * references are remapped.
 */
#include "engine/core/Scene.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

// In a template store Wake returns at once, so the components kept there get no Awake, OnEnable or
// Start.
Scene::Scene(std::string name, bool isTemplateStore) : name_(std::move(name)), templateStore_(isTemplateStore) {}

Scene::~Scene() {
    Clear();
}

size_t Scene::objectCount() const {
    size_t n = 0;
    // Destroyed objects leave null slots until the next compaction, so objects_.size() may be too
    // high.
    for (const auto& o : objects_)
        if (o) ++n;
    return n;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object) {
    object->scene_ = this;
    // Appending keeps objects_ in creation order, which the hook passes and look-ups follow.
    objects_.push_back(std::move(object));
    ++structure_;
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *obj;
    Adopt(std::move(obj));
    if (parent) {
        ref.transform().SetParent(parent, false);  // refreshes activation
    }
    ref.activeInHierarchy_ = ref.activeSelf_ && (!ref.parentObject() || ref.parentObject()->activeInHierarchy_);
    return ref;
}

// ---- lifecycle -------------------------------------------------------------------------------------------

void Scene::Wake(Component& c) {
    // During a build nothing wakes; EndBuild or Instantiate's WakeTree catches up afterwards.
    if (templateStore_ || building_ || c.destroyPending()) return;
    if (!c.owner_->activeInHierarchy_) return;
    if (!c.awoken_) {
        // Set before the call, so an Awake that triggers Wake again on this component doesn't run
        // twice. The checks after it are repeated because Awake may have destroyed or deactivated
        // its own object.
        c.awoken_ = true;
        c.Awake();
        if (c.destroyPending() || !c.owner_ || !c.owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.onEnableCalled_) {
        c.onEnableCalled_ = true;
        NoteMayBecomeCallable(c);
        c.OnEnable();
        // A component disabled and enabled again before its Start is queued twice;
        // RunPendingStarts skips the second entry through started_.
        if (!c.started_) pendingStarts_.push_back(Ref<Component>(&c));
    }
}

// Call this when a component may have become callable; it makes the live hook lists stale.
// Switching off needs no such note, because ForEachActiveComponent tests a component again just
// before calling it.
void Scene::NoteMayBecomeCallable(const Component& c) {
    // One whose hooks are all known to be empty is in no hook list.
    if (!(c.noFixedUpdate_ && c.noUpdate_ && c.noLateUpdate_)) ++callable_;
}

void Scene::DisableComponent(Component& c) {
    // Pairs OnDisable with an earlier OnEnable: a component that was never enabled, or is already
    // disabled, gets no call.
    if (c.onEnableCalled_) {
        c.onEnableCalled_ = false;
        c.OnDisable();
    }
}

void Scene::OnComponentAttached(Component& c) {
    ++structure_;
    Wake(c);
}

// On an inactive object, disabling calls nothing: deactivation has already sent OnDisable.
// Disabling also leaves the component's routines running, unlike deactivating its object.
void Scene::OnComponentEnabledChanged(Component& c) {
    if (c.enabled_)
        Wake(c);
    else if (c.owner_->activeInHierarchy_)
        DisableComponent(c);
}

// Recomputes activeInHierarchy_ for o and its subtree, and calls the hooks of those that changed.
// The flag is written before the hooks, since Wake and code in the hooks read it.
void Scene::RefreshActivation(SceneObject& o, bool parentActive) {
    bool now = o.activeSelf_ && parentActive;
    bool was = o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    if (now && !was)
        for (size_t i = 1; i < o.components_.size(); ++i)
            if (o.components_[i]) NoteMayBecomeCallable(*o.components_[i]);
    if (now != was && !templateStore_) {
        if (now) {
            // Parents wake before children: this object's components first.
            for (size_t i = 0; i < o.components_.size(); ++i)
                if (o.components_[i]) Wake(*o.components_[i]);
        } else {
            for (size_t i = 0; i < o.components_.size(); ++i) {
                Component* c = o.components_[i].get();
                if (!c) continue;
                // Routines stop before OnDisable, so one started inside OnDisable is not caught by
                // this call.
                if (Engine::HasCurrent()) Engine::Current().routines().StopAll(*c);
                DisableComponent(*c);
            }
        }
    }
    // Snapshot: a hook above may have re-parented something.
    const size_t first = PushChildren(o);
    // walk_ is one stack shared by the recursion: each level appends its children, reads them by
    // index because deeper levels may reallocate it, and cuts it back to first on the way out.
    const size_t end = walk_.size();
    for (size_t i = first; i < end; ++i) RefreshActivation(walk_[i]->gameObject(), now);
    walk_.resize(first);
}

size_t Scene::PushChildren(const SceneObject& o) {
    const size_t first = walk_.size();
    const std::vector<Transform*>& children = o.transform_->children();
    walk_.insert(walk_.end(), children.begin(), children.end());
    return first;
}

void Scene::OnObjectActivationChanged(SceneObject& o) {
    SceneObject* p = o.parentObject();
    // A root counts as having an active parent, so its own activeSelf_ decides.
    RefreshActivation(o, !p || p->activeInHierarchy_);
}

// Wakes parents before children and trusts the activeInHierarchy_ flags, which must be right
// beforehand. An inactive object ends the descent, as nothing below it can be active.
void Scene::WakeTree(SceneObject& root) {
    if (!root.activeInHierarchy_) return;
    for (size_t i = 0; i < root.components_.size(); ++i)
        if (root.components_[i]) Wake(*root.components_[i]);
    const size_t first = PushChildren(root);
    const size_t end = walk_.size();
    for (size_t i = first; i < end; ++i) WakeTree(walk_[i]->gameObject());
    walk_.resize(first);
}

void Scene::EndBuild() {
    building_ = false;
    // Objects made by an Awake in this loop lie past count; with building_ already off, their
    // components wake as they are attached.
    const size_t count = objects_.size();
    for (size_t i = 0; i < count; ++i) {
        SceneObject* o = objects_[i].get();
        if (!o || !o->activeInHierarchy_) continue;
        for (size_t k = 0; k < o->components_.size(); ++k)
            if (o->components_[k]) Wake(*o->components_[k]);
    }
}

void Scene::RunPendingStarts() {
    // Starts may add components that need starting too: the list can grow while we walk it.
    for (size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i].get();
        // The Ref gives null for a component destroyed while it waited in the queue.
        if (!c || c->started_ || c->destroyPending()) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
        c->started_ = true;
        // started_ is one of the conditions for hooks, so setting it makes the live lists stale.
        NoteMayBecomeCallable(*c);
        c->Start();
    }
    pendingStarts_.clear();
}

// The walk behind the three hook passes; Skip names the flag saying that a component's hook of
// this kind is empty. The list caches two levels: components holds the candidates and is rebuilt
// when structure_ moves, while live holds those callable now and is rebuilt when callable_ moves.
// In a settled scene a pass costs just the live entries.
template <bool Component::*Skip, class Fn>
void Scene::ForEachActiveComponent(HookList& list, Fn&& fn) {
    auto callable = [](const Component& c) {
        // Requiring started_ keeps the hooks from running before Start.
        return !(c.*Skip) && c.enabled_ && c.started_ && c.onEnableCalled_ && !c.destroyPending_;
    };
    if (list.walking) {
        // A hook ran a pass of the same kind: walk the scene itself, leaving the list being walked alone.
        const size_t count = objects_.size();
        for (size_t i = 0; i < count; ++i) {
            SceneObject* o = objects_[i].get();
            if (!o || !o->activeInHierarchy_ || o->destroyPending_) continue;
            const size_t n = o->components_.size();
            for (size_t k = 1; k < n; ++k) {  // 0 is the Transform, which has no hooks
                Component* c = o->components_[k].get();
                if (c && callable(*c)) fn(*c);
                if (!o->activeInHierarchy_) break;  // a hook deactivated its own object
            }
        }
        return;
    }
    if (list.built != structure_) {
        list.components.clear();
        for (const auto& o : objects_) {
            if (!o) continue;
            for (size_t k = 1; k < o->components_.size(); ++k)
                if (Component* c = o->components_[k].get(); c && !(c->*Skip)) list.components.emplace_back(c);
        }
        list.built = structure_;
        // A value callable_ does not hold, which forces the live list to be rebuilt from the new
        // candidates.
        list.liveBuilt = ~uint64_t{0};
    }
    auto callableHere = [this, &callable](const Component& c) {
        const SceneObject* o = c.owner_;
        // An object deactivated by one of its own hooks calls no more of them.
        return o && o->scene_ == this && o->activeInHierarchy_ && !o->destroyPending_ && callable(c);
    };
    if (list.liveBuilt != callable_) {
        list.live.clear();
        for (size_t i = 0; i < list.components.size(); ++i)
            if (Component* c = list.components[i].get(); c && callableHere(*c))
                list.live.push_back({c, static_cast<uint32_t>(i)});
        list.liveBuilt = callable_;
    }
    // Objects and components made during the pass wait for the next one (they have not started yet anyway).
    list.walking = true;
    const uint64_t structure = structure_, state = callable_;
    auto unchanged = [&] { return structure_ == structure && callable_ == state; };
    // While no hook switches anything on, the live list is the pass; once one does, every component after
    // the last one called is looked at again, as if there were no live list.
    size_t next = 0;
    for (const HookList::Live& entry : list.live) {
        if (!unchanged()) break;
        // Recorded before the call, so a hook that changes something makes the fallback begin just
        // after its own component.
        next = entry.index + 1u;
        Component& c = *entry.component;  // alive: nothing was destroyed since the list was made
        if (callableHere(c)) fn(c);
    }
    // Say live holds candidates 0, 2 and 4, and the hook of 2 enables the already started 3.
    // callable_ moves, the loop above stops with next = 3, and this one calls 3 and 4. Had it
    // enabled 1 instead, that would wait for the next pass, as its turn is over.
    if (!unchanged()) {
        const size_t count = list.components.size();
        for (size_t i = next; i < count; ++i) {
            Component* c = list.components[i].get();
            if (c && callableHere(*c)) fn(*c);
        }
    }
    list.walking = false;
}

void Scene::RunFixedUpdate() {
    ForEachActiveComponent<&Component::noFixedUpdate_>(fixedHooks_, [](Component& c) { c.FixedUpdate(); });
}
void Scene::RunUpdate() {
    ForEachActiveComponent<&Component::noUpdate_>(updateHooks_, [](Component& c) { c.Update(); });
}
void Scene::RunLateUpdate() {
    ForEachActiveComponent<&Component::noLateUpdate_>(lateHooks_, [](Component& c) { c.LateUpdate(); });
}

// ---- destroying ------------------------------------------------------------------------------------------

void Scene::MarkPendingTree(SceneObject& o) {
    // Marking takes effect at once: hooks, Wake and the look-ups pass over a pending object,
    // although it exists until FlushDestroyed.
    o.destroyPending_ = true;
    for (const auto& c : o.components_)
        if (c) c->destroyPending_ = true;
    for (Transform* child : o.transform().children()) MarkPendingTree(child->gameObject());
}

void Scene::Destroy(SceneObject& object) {
    if (object.destroyPending()) return;
    MarkPendingTree(object);
    // The root alone is queued; DestroyObjectNow takes the subtree along. A child queued earlier
    // on its own is destroyed first, or its Ref gives null.
    destroyObjects_.push_back(Ref<SceneObject>(&object));
}

void Scene::Destroy(Component& component) {
    if (component.destroyPending()) return;
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform can't be destroyed on its own; destroy its object instead");
        return;
    }
    component.destroyPending_ = true;
    destroyComponents_.push_back(Ref<Component>(&component));
}

// Order matters: routines stop, then OnDisable, then OnDestroy, and the memory goes last.
// OnDestroy is kept for components that had their Awake.
void Scene::DestroyComponentNow(Component& c) {
    if (Engine::HasCurrent()) {
        Engine::Current().routines().StopAll(c);
    }
    if (c.owner_ && c.owner_->activeInHierarchy_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    // Read before the slot is reset, since c is gone after that.
    SceneObject* owner = c.owner_;
    for (auto& slot : owner->components_)
        if (slot.get() == &c) {
            slot.reset();
            break;
        }
    needsCompaction_ = true;
    ++structure_;
}

void Scene::DestroyObjectNow(SceneObject& object) {
    // Children first go down with their parent; hooks run parent first.
    auto children = object.transform().children();
    for (auto& slot : object.components_) {
        Component* c = slot.get();
        if (!c) continue;
        if (Engine::HasCurrent()) Engine::Current().routines().StopAll(*c);
        if (object.activeInHierarchy_) DisableComponent(*c);
        if (c->awoken_ && c != object.transform_) c->OnDestroy();
    }
    for (Transform* child : children) DestroyObjectNow(child->gameObject());
    // Frees the object after its hooks and its whole subtree are done, so children's hooks can
    // still reach their parent. The slot is emptied rather than erased, which keeps the indices of
    // outer loops right.
    for (auto& slot : objects_)
        if (slot.get() == &object) {
            slot.reset();
            break;
        }
    needsCompaction_ = true;
    ++structure_;
}

// Runs the hooks and frees the subtree before returning, so references to it are dead afterwards.
// FlushDestroyed skips a queued Ref to the same object.
void Scene::DestroyImmediate(SceneObject& object) {
    DestroyObjectNow(object);
}

void Scene::DestroyImmediate(Component& component) {
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A Transform can't be destroyed on its own; destroy its object instead");
        return;
    }
    DestroyComponentNow(component);
}

void Scene::FlushDestroyed() {
    // Destroy hooks may queue more destroys; keep going until nothing is left.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        // The queue is moved out first, so hooks that destroy more push onto a fresh one instead
        // of the vector being walked. The outer loop picks those up.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(*c);
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& r : objs)
            if (SceneObject* o = r.get()) DestroyObjectNow(*o);
    }
    if (needsCompaction_) {
        // Erasing shifts indices, so it waits until the queued destroys are done.
        objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
        for (auto& o : objects_) {
            auto& cs = o->components_;
            cs.erase(std::remove(cs.begin(), cs.end(), nullptr), cs.end());
        }
        needsCompaction_ = false;
        ++structure_;
    }
}

void Scene::Clear() {
    // Roots first; each takes its subtree along.
    for (size_t i = 0; i < objects_.size(); ++i) {
        SceneObject* o = objects_[i].get();
        if (o && !o->parentObject()) DestroyObjectNow(*o);
    }
    objects_.clear();
    ++structure_;
    // Whatever hooks queued while the scene was emptied is dropped, as its objects are gone.
    pendingStarts_.clear();
    destroyObjects_.clear();
    destroyComponents_.clear();
    needsCompaction_ = false;
}

// ---- copies ----------------------------------------------------------------------------------------------

void Scene::CopyTree(const SceneObject& source, Transform* parent, RefRemap& remap,
                     std::vector<SceneObject*>& created) {
    // Created without a parent and linked by hand below, which leaves activation alone;
    // Instantiate works it out once the tree is complete.
    SceneObject& copy = CreateObject(source.name(), nullptr);
    copy.tag_ = source.tag_;
    copy.layer_ = source.layer_;
    copy.activeSelf_ = source.activeSelf_;
    remap.Add(&source, &copy);
    remap.Add(source.transform_, copy.transform_);
    copy.transform_->localPosition_ = source.transform_->localPosition_;
    copy.transform_->localRotation_ = source.transform_->localRotation_;
    copy.transform_->localScale_ = source.transform_->localScale_;
    if (parent) {
        copy.transform_->parent_ = parent;
        parent->children_.push_back(copy.transform_);
    }
    // The local pose was written straight into the fields, so the transform has to be told.
    copy.transform_->MarkDirty();
    for (const auto& c : source.components_) {
        if (!c || c.get() == source.transform_) continue;
        auto clone = remap.Copy(*c);
        clone->owner_ = &copy;
        // The clone must go through its own Awake, OnEnable and Start, whatever stage the source
        // had reached.
        clone->awoken_ = clone->started_ = clone->onEnableCalled_ = false;
        clone->destroyPending_ = false;
        remap.Add(c.get(), clone.get());
        copy.components_.push_back(std::move(clone));
        ++structure_;
    }
    // Added before the children, so created lists parents first and its front is the root.
    created.push_back(&copy);
    for (Transform* child : source.transform_->children())
        CopyTree(child->gameObject(), copy.transform_, remap, created);
}

namespace {
// The unqualified name of the object's class.
std::string ClassName(const Object& object) {
    const char* mangled = typeid(object).name();
    int status = 0;
    // The demangled text is allocated with malloc, so it must be released with free. If demangling
    // fails, the mangled name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && name ? std::string(name.get()) : std::string(mangled);
    const size_t scope = full.rfind("::");  // the class's own name reads best in a message
    // "engine::Transform" has its last "::" at 6, so the text from 8 on, "Transform", is returned.
    return scope == std::string::npos ? full : full.substr(scope + 2);
}

std::string NameOf(const Object& object) {
    if (const auto* o = dynamic_cast<const SceneObject*>(&object)) return "\"" + o->name() + "\"";
    if (const auto* c = dynamic_cast<const Component*>(&object))
        return "the " + ClassName(*c) + " of \"" + c->name() + "\"";
    return ClassName(object);
}

// A copy that points back at its original would act on the template's parts (or another car's): say so loudly.
void ReportStrayRefs(const RefRemap& remap) {
    for (const RefRemap::StrayRef& stray : remap.StrayRefs())
        Log::Error("The copy of " + NameOf(*stray.copy) + " still points at " + NameOf(*stray.target) +
                   " in the original: " + ClassName(*stray.copy) + "::RemapRefs misses a Ref field.");
}
}  // namespace

SceneObject& Scene::Instantiate(const SceneObject& source, Transform* parent) {
    RefRemap remap;
    std::vector<SceneObject*> created;
    // Saved because this may run inside a scene build. Then building_ stays on afterwards,
    // WakeTree wakes nothing, and EndBuild wakes the copy with the rest.
    const bool wasBuilding = building_;
    building_ = true;  // wake only once the whole copy exists and points at itself
    CopyTree(source, nullptr, remap, created);
    // A separate pass after copying, since a component may refer to an object copied later than
    // itself.
    for (SceneObject* o : created)
        for (auto& c : o->components_)
            if (c) c->RemapRefs(remap);
    ReportStrayRefs(remap);
    SceneObject& root = *created.front();
    root.name_ += "(Clone)";
    if (parent) root.transform_->SetParent(parent, false);
    // Parents come first in created, so a parent's flag is final when its children read it.
    for (SceneObject* o : created) {
        SceneObject* p = o->parentObject();
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->activeInHierarchy_);
    }
    building_ = wasBuilding;
    WakeTree(root);
    return root;
}

void Scene::MarkPersistent(SceneObject& root) {
    if (root.parentObject()) {
        Log::Warning("Only a root object can be kept across scene loads: " + root.name());
        return;
    }
    root.persistent_ = true;
}

// Moves root and its subtree without calling disable or enable hooks. target must be a different
// scene, because Adopt appends to the target's list while this one is being walked.
void Scene::MoveTo(SceneObject& root, Scene& target) {
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
    }
    // Keep creation order in the target.
    for (auto& slot : objects_) {
        if (!slot) continue;
        if (std::find(tree.begin(), tree.end(), slot.get()) != tree.end()) {
            target.Adopt(std::move(slot));
        }
    }
    // The moved-out slots are null now. Forcing a compaction removes them and bumps structure_, so
    // this scene's hook lists drop the moved components; the flush also carries out destroys
    // already queued here.
    needsCompaction_ = true;
    FlushDestroyed();
}

// ---- look-ups --------------------------------------------------------------------------------------------

SceneObject* Scene::Find(std::string_view path) const {
    // Without a slash the name matches an object at any depth. "Car/Body" splits at 3: "Car" must
    // be a root, and "Body" is looked up below it. If that fails, the search goes on to the next
    // root of the same name.
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& o : objects_) {
        if (!o || !o->activeInHierarchy_ || o->destroyPending()) continue;
        if (slash == std::string_view::npos) {
            if (o->name() == path) return o.get();
        } else if (!o->parentObject() && o->name() == first) {
            Transform* t = o->transform().Find(path.substr(slash + 1));
            // The target needs its own check, as an active root can have inactive children.
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    }
    return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
    // With several matches, the first in objects_ order wins.
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && !o->destroyPending() && o->tag() == tag) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (o && o->activeInHierarchy_ && !o->destroyPending() && o->tag() == tag) out.push_back(o.get());
    return out;
}

}  // namespace engine
