#include "engine/core/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void InvokeScheduler::Add(Component& target, std::string_view method, float delay, float repeatRate) {
    if (delay < 0) delay = 0;
    entries_.push_back(
        {Ref<Component>(&target), std::string(method), Time::time() + delay, repeatRate, false, nextOrder_++});
}

void InvokeScheduler::Cancel(const Component& target, std::string_view method) {
    for (auto& e : entries_)
        if (e.target.get() == &target && (method.empty() || e.method == method)) e.cancelled = true;
}

bool InvokeScheduler::IsInvoking(const Component& target, std::string_view method) const {
    for (const auto& e : entries_)
        if (!e.cancelled && e.target.get() == &target && (method.empty() || e.method == method)) return true;
    return false;
}

size_t InvokeScheduler::pendingCount() const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (!e.cancelled && e.target) ++n;
    return n;
}

void InvokeScheduler::RunDue(double now) {
    // Collect what is due now, earliest first (ties in the order they were asked for); calls made from inside a
    // call are due no earlier than the next frame.
    dueScratch_.clear();
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.cancelled && e.target && e.due <= now) dueScratch_.push_back(i);
    }
    std::sort(dueScratch_.begin(), dueScratch_.end(), [this](size_t a, size_t b) {
        const Entry& ea = entries_[a];
        const Entry& eb = entries_[b];
        return ea.due != eb.due ? ea.due < eb.due : ea.order < eb.order;
    });
    for (size_t idx : dueScratch_) {
        // The vector may grow inside a call; take what we need by index each time.
        if (entries_[idx].cancelled) continue;
        Component* target = entries_[idx].target.get();
        if (!target || target->destroyPending()) continue;
        if (entries_[idx].repeat < 0)
            entries_[idx].cancelled = true;
        else
            entries_[idx].due += std::max(entries_[idx].repeat, 1e-4f);
        std::string method = entries_[idx].method;  // the call may cancel or add entries
        target->CallByName(method);
    }
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled || !e.target; }),
        entries_.end());
}

}  // namespace engine
