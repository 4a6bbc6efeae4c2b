#pragma once
// UiEvent: what a widget raises (a click, a new value) and who hears it. Two kinds of listener:
// - runtime listeners, any callable: AddListener returns a handle for RemoveListener; they belong to this widget
//   and are not copied with it;
// - calls by name (AddCall): a component and one of its registered method names, the way a scene binds a button
//   to "PauseResume". These are copied with the widget and follow the copy when they point inside a copied tree.
// Listeners run in the order they were added. A listener may add or remove listeners (itself included) or destroy
// the widget while the event runs: listeners added meanwhile hear the next event, removed ones are skipped, and
// nothing is touched once the event is gone.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// Handles are never reused within a run; 0 names no listener.
using UiListenerId = uint32_t;

namespace detail {
UiListenerId NextUiListenerId();
void CallUiMethod(const Ref<Component>& target, const std::string& method);
}  // namespace detail

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    // A copy takes the calls by name, not the runtime listeners (their captures point at the original).
    UiEvent(const UiEvent& other) : calls_(other.calls_) {}
    UiEvent& operator=(const UiEvent& other) {
        if (this != &other) calls_ = other.calls_;
        return *this;
    }
    ~UiEvent() { *alive_ = false; }

    UiListenerId AddListener(Listener listener) {
        if (!listener) return 0;
        const UiListenerId id = detail::NextUiListenerId();
        listeners_.push_back({id, std::make_shared<const Listener>(std::move(listener)), false});
        return id;
    }
    // False when the handle names no listener of this event (already removed, or another event's).
    bool RemoveListener(UiListenerId id) {
        for (auto& e : listeners_)
            if (e.id == id && !e.removed) {
                e.removed = true;
                if (invoking_ == 0) Compact();
                return true;
            }
        return false;
    }
    // Every runtime listener; calls by name stay (they are part of the scene).
    void RemoveAllListeners() {
        for (auto& e : listeners_) e.removed = true;
        if (invoking_ == 0) Compact();
    }
    // Replaces every runtime listener with this one.
    UiListenerId SetListener(Listener listener) {
        RemoveAllListeners();
        return AddListener(std::move(listener));
    }

    // Calls target's registered method `method` (Component::CallByName) on every event; the event's values are
    // not passed on. An unknown name is logged when the event fires.
    void AddCall(Component& target, std::string method) {
        calls_.push_back(std::make_shared<const Call>(Call{Ref<Component>(target), std::move(method)}));
    }
    void RemoveAllCalls() { calls_.clear(); }

    size_t listenerCount() const {
        size_t n = calls_.size();
        for (const auto& e : listeners_) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        std::shared_ptr<bool> alive = alive_;
        ++invoking_;
        const size_t callCount = calls_.size();
        for (size_t i = 0; i < callCount && *alive && i < calls_.size(); ++i) {
            std::shared_ptr<const Call> call = calls_[i];
            detail::CallUiMethod(call->target, call->method);
        }
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && *alive; ++i) {
            if (listeners_[i].removed) continue;
            std::shared_ptr<const Listener> listener = listeners_[i].call;
            (*listener)(args...);
        }
        if (!*alive) return;
        if (--invoking_ == 0) Compact();
    }

    // Calls by name that point inside a copied tree move to the copies.
    void RemapRefs(RefRemap& remap) {
        for (auto& c : calls_) {
            Call copy = *c;
            remap(copy.target);
            c = std::make_shared<const Call>(std::move(copy));
        }
    }

private:
    struct Entry {
        UiListenerId id;
        std::shared_ptr<const Listener> call;
        bool removed;
    };
    struct Call {
        Ref<Component> target;
        std::string method;
    };
    void Compact() {
        std::erase_if(listeners_, [](const Entry& e) { return e.removed; });
    }

    std::vector<Entry> listeners_;
    std::vector<std::shared_ptr<const Call>> calls_;
    int invoking_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
