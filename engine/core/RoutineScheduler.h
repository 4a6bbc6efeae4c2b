#pragma once
// Runs the waiting routines started on components: resumes each one when what it waits for has come.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

struct RoutineTask {
    RoutineHandle handle;
    Ref<Component> owner;
    Routine::Handle root;
    Routine::Handle current;  // innermost routine, the one that is waiting
    WaitKind kind = WaitKind::NextFrame;
    double until = 0;
    uint64_t readyFrame = 0;
    std::function<bool()> predicate;
    bool finished = false;
};

class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    // Resumes every routine whose wait is over.
    void RunDue();
    size_t runningCount() const;

private:
    void Resume(RoutineTask& task);
    void Finish(RoutineTask& task);
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<std::unique_ptr<RoutineTask>> spare_;  // finished records, ready for reuse
    uint64_t nextId_ = 1;
};

}  // namespace engine
