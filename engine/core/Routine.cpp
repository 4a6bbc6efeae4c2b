#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    handle_.promise().task = task;
    handle_.promise().continuation = parent;
    if (task) task->current = handle_;
    return handle_;  // run the child now, until its first wait
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->current = p.continuation;
        return p.continuation;  // back to the routine that awaited this one
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("A routine stopped on an error: ") + e.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error");
    }
    if (task) task->finished = true;
}

void WaitAwaiter::await_suspend(Routine::Handle h) noexcept {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->current = h;
    task->kind = kind;
    task->predicate = std::move(predicate);
    task->readyFrame = Time::frameCount() + 1;
    switch (kind) {
        case WaitKind::GameSeconds: task->until = Time::time() + seconds; break;
        case WaitKind::RealSeconds: task->until = Time::realtimeSinceStartup() + seconds; break;
        default: task->until = 0; break;
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto task = std::make_unique<RoutineTask>();
    task->handle = {nextId_++};
    task->owner = Ref<Component>(&owner);
    task->root = routine.Release();
    task->current = task->root;
    task->root.promise().task = task.get();
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle h = ref.handle;
    Resume(ref);  // the part before the first wait runs at once
    return h;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.current.resume();
    if (task.finished || task.root.done()) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    task.finished = true;
    if (task.root) {
        task.root.destroy();
        task.root = {};
        task.current = {};
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (auto& t : tasks_)
        if (t->handle == handle && !t->finished) Finish(*t);
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& t : tasks_)
        if (!t->finished && t->owner.get() == &owner) Finish(*t);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& t : tasks_)
        if (t->handle == handle) return !t->finished;
    return false;
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (const auto& t : tasks_)
        if (!t->finished) ++n;
    return n;
}

void RoutineScheduler::RunDue() {
    const uint64_t frame = Time::frameCount();
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
    // Routines started during this pass wait for their own turn; index loop over a snapshot of the count.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.finished) continue;
        if (!t.owner) {  // its component is gone
            Finish(t);
            continue;
        }
        if (frame < t.readyFrame || t.owner->destroyPending()) continue;
        bool due = false;
        switch (t.kind) {
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::GameSeconds: due = now >= t.until; break;
            case WaitKind::RealSeconds: due = real >= t.until; break;
            case WaitKind::Until: due = !t.predicate || t.predicate(); break;
        }
        if (due) Resume(t);
    }
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->finished; }),
                 tasks_.end());
}

}  // namespace engine
