/*
 * Gives a component its named calls and its link to the owning object, and copies components for
 * tree copies. Methods registered by name sit in a table inside the component; delayed calls and
 * routines go to the current engine's schedulers, so those need a live engine. RefRemap clones
 * each component while noting the Refs the clone carries, and after remapping compares those notes
 * with the fields that were visited.
 */
#include "engine/core/Component.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/InvokeScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Owner, lifecycle flags and hook marks keep their defaults, so the copy starts its own life
// unawoken. The callables can be shared because each takes the component to act on as an argument.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), invokables_(other.invokables_) {}

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component without an owner or scene only changes its flag; nobody is told.
    if (owner_ && owner_->scene()) owner_->scene()->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

const std::string& Component::name() const {
    return owner_->name();
}
const std::string& Component::tag() const {
    return owner_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return owner_->CompareTag(t);
}

// Linear search; if a name was registered twice, the first entry wins.
const Component::Invokable* Component::FindInvokable(std::string_view name) const {
    for (const auto& i : invokables_)
        if (i.name == name) return &i;
    return nullptr;
}

bool Component::CallByName(std::string_view method) {
    const Invokable* inv = FindInvokable(method);
    if (!inv) {
        Log::Error("No method named \"" + std::string(method) + "\" to call on " +
                   (owner_ ? owner_->name() : std::string("a detached component")));
        return false;
    }
    inv->call(*this);
    return true;
}

void Component::Invoke(std::string_view method, float delay) {
    InvokeRepeating(method, delay, -1.0f);
}

void Component::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    // Checked before queuing, so a wrong name is logged where the request is made and nothing is
    // scheduled.
    if (!FindInvokable(method)) {
        Log::Error("No method named \"" + std::string(method) + "\" to invoke on " +
                   (owner_ ? owner_->name() : std::string("a detached component")));
        return;
    }
    Engine::Current().invokes().Add(*this, method, delay, repeatRate);
}

void Component::CancelInvoke() {
    Engine::Current().invokes().Cancel(*this, {});
}
void Component::CancelInvoke(std::string_view method) {
    Engine::Current().invokes().Cancel(*this, method);
}
bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().invokes().IsInvoking(*this, method);
}
bool Component::IsInvoking() const {
    return Engine::Current().invokes().IsInvoking(*this, {});
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().routines().Start(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().routines().Stop(handle);
}
void Component::StopAllRoutines() {
    Engine::Current().routines().StopAll(*this);
}

std::unique_ptr<Component> RefRemap::Copy(const Component& original) {
    // Points the global note list at ours for one scope; the destructor puts the former list back
    // even if Clone throws.
    struct Noting {
        explicit Noting(std::vector<detail::RefCopyNote>& notes) : outer(detail::g_refCopyNotes) {
            detail::g_refCopyNotes = &notes;
        }
        ~Noting() { detail::g_refCopyNotes = outer; }
        std::vector<detail::RefCopyNote>* outer;
    };
    // Marks where this copy's notes begin: with 5 notes already held and 2 Refs in the clone, its
    // range is [5, 7).
    const size_t first = notes_.size();
    std::unique_ptr<Component> copy;
    {
        Noting noting(notes_);
        copy = original.Clone();
    }
    copies_.push_back({copy.get(), first, notes_.size()});
    return copy;
}

// Meaningful only after every RemapRefs has run, while the copies still exist. Sorts a duplicate
// of the visited addresses for the binary search.
std::vector<RefRemap::StrayRef> RefRemap::StrayRefs() const {
    std::vector<const void*> visited = visited_;
    std::sort(visited.begin(), visited.end());
    std::vector<StrayRef> stray;
    for (const Copied& c : copies_) {
        for (size_t i = c.first; i < c.last; ++i) {
            const detail::RefCopyNote& note = notes_[i];
            if (std::binary_search(visited.begin(), visited.end(), note.where)) continue;
            const Object* target = Object::Lookup(note.target);
            if (!target || !Map(target)) continue;  // points outside the tree: it stays, as it should
            // Two fields of one copy that point at the same target are reported once.
            const bool seen = std::any_of(stray.begin(), stray.end(),
                                          [&](const StrayRef& s) { return s.copy == c.copy && s.target == target; });
            if (!seen) stray.push_back({c.copy, target});
        }
    }
    return stray;
}

// Null means the object is not part of the copied tree, and callers then leave the reference
// alone.
Object* RefRemap::Map(const Object* from) const {
    for (const auto& p : pairs_)
        if (p.from == from) return p.to;
    return nullptr;
}

}  // namespace engine
