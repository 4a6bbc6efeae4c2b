#pragma once
// Deferred calls by registered method name, on scaled game time. They keep running while their component is
// disabled or its object inactive, until cancelled or the component is destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class InvokeScheduler {
public:
    void Add(Component& target, std::string_view method, float delay, float repeatRate);
    // An empty method name cancels all of the component's calls.
    void Cancel(const Component& target, std::string_view method);
    bool IsInvoking(const Component& target, std::string_view method) const;
    // Runs every call that is due at the current game time.
    void RunDue(double now);
    size_t pendingCount() const;

private:
    struct Entry {
        Ref<Component> target;
        std::string method;
        double due;
        float repeat;  // < 0: once
        bool cancelled;
        uint64_t order;
    };
    std::vector<Entry> entries_;
    std::vector<size_t> dueScratch_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
