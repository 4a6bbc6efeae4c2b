/*
 * Runs coroutines as tasks that wait across frames. Start takes over a routine's frame, stores it
 * in a RoutineTask and runs it to its first wait; WaitAwaiter then writes the wait into that task,
 * and RunDue resumes task.current once the wait is over. A routine awaiting another passes its
 * task down, so current points at the innermost one, and the final awaiter hands control back up.
 * Finished tasks stay in tasks_ until the end of RunDue, which lets routines start or stop others
 * during the pass. Frames and task records are both recycled.
 */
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

// The child shares its parent's task, so a wait inside the child is recorded where the scheduler
// looks. Returning the handle transfers control directly, without nesting another resume call on
// the stack.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    handle_.promise().task = task;
    handle_.promise().continuation = parent;
    if (task) task->current = handle_;
    return handle_;  // run the child now, until its first wait
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // The finished child's frame is not freed here; the Routine object that holds its handle does
    // that. A root has no continuation, so the no-op coroutine returns control to the resume()
    // call in Resume.
    auto& p = h.promise();
    if (p.continuation) {
        if (p.task) p.task->current = p.continuation;
        return p.continuation;  // back to the routine that awaited this one
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

namespace {

// Free lists of routine frames by size, 64 bytes a step. Routines run on the thread of their engine, so each
// thread keeps its own lists; a frame bigger than the largest step goes straight to the heap.
class FramePool {
public:
    static constexpr std::size_t kStep = 64;
    static constexpr std::size_t kClasses = 32;

    ~FramePool() {
        for (FreeFrame*& head : free_)
            while (head) {
                FreeFrame* next = head->next;
                ::operator delete(head);
                head = next;
            }
    }
    void* Take(std::size_t size) {
        // Take and Give must get the same size, since it alone picks the list. A 200-byte frame
        // has class (200 - 1) / 64 = 3 and gets a 256-byte block; 2048 bytes is the last pooled
        // size, with class 31.
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) return ::operator new(size);
        if (FreeFrame* frame = free_[c]) {
            free_[c] = frame->next;
            return frame;
        }
        return ::operator new((c + 1) * kStep);
    }
    void Give(void* frame, std::size_t size) noexcept {
        const std::size_t c = ClassOf(size);
        if (c >= kClasses) {
            ::operator delete(frame);
            return;
        }
        // The list link is written into the dead frame's own memory, so keeping it costs no extra
        // storage.
        auto* f = static_cast<FreeFrame*>(frame);
        f->next = free_[c];
        free_[c] = f;
    }

private:
    struct FreeFrame {
        FreeFrame* next;
    };
    static std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kStep; }
    FreeFrame* free_[kClasses] = {};
};

FramePool& Frames() {
    thread_local FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().Take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().Give(frame, size);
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
    // The earliest resume is one frame on, whatever the wait: WaitSeconds(0) in frame 10 resumes
    // in frame 11 at the soonest, and a predicate is first tested then.
    task->readyFrame = Time::frameCount() + 1;
    switch (kind) {
        case WaitKind::GameSeconds:
            task->until = Time::time() + seconds;
            break;
        case WaitKind::RealSeconds:
            task->until = Time::realtimeSinceStartup() + seconds;
            break;
        default:
            task->until = 0;
            break;
    }
}

RoutineScheduler::~RoutineScheduler() {
    // The tasks own their root frames since Release, so nothing else would free them.
    for (auto& t : tasks_)
        if (t->root) t->root.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    std::unique_ptr<RoutineTask> task;
    if (spare_.empty()) {
        task = std::make_unique<RoutineTask>();
    } else {  // a finished routine's record, cleared when it finished
        task = std::move(spare_.back());
        spare_.pop_back();
    }
    // Ids start at 1 and are not reused with the record, so an old handle doesn't match a new
    // routine in the same record. Id 0 is the empty handle returned for an invalid routine.
    task->handle = {nextId_++};
    task->owner = Ref<Component>(&owner);
    task->root = routine.Release();
    task->current = task->root;
    // Must be set before the first resume: WaitAwaiter and child routines read the task from the
    // promise.
    task->root.promise().task = task.get();
    RoutineTask& ref = *task;
    tasks_.push_back(std::move(task));
    RoutineHandle h = ref.handle;
    Resume(ref);  // the part before the first wait runs at once
    return h;
}

void RoutineScheduler::Resume(RoutineTask& task) {
    task.current.resume();
    // finished is tested first because a finished task may have had its root cleared, and done()
    // needs a real handle.
    if (task.finished || task.root.done()) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    task.finished = true;
    if (task.root) {
        // Destroying the root frame also destroys the child Routine objects living in it, and
        // their destructors free the frames below. The record itself stays in tasks_, so this can
        // be called while RunDue walks the list.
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
    // The clocks are read once, so the whole pass judges waits against the same moment.
    const uint64_t frame = Time::frameCount();
    const double now = Time::time();
    const double real = Time::realtimeSinceStartup();
    // Routines started during this pass wait for their own turn; index loop over a snapshot of the count.
    const size_t count = tasks_.size();
    for (size_t i = 0; i < count; ++i) {
        // The reference stays good if a resumed routine starts another: tasks_ may reallocate, but
        // the record is held by pointer.
        RoutineTask& t = *tasks_[i];
        if (t.finished) continue;
        if (!t.owner) {  // its component is gone
            Finish(t);
            continue;
        }
        if (frame < t.readyFrame || t.owner->destroyPending()) continue;
        bool due = false;
        switch (t.kind) {
            case WaitKind::NextFrame:
                due = true;
                break;
            case WaitKind::GameSeconds:
                due = now >= t.until;
                break;
            case WaitKind::RealSeconds:
                due = real >= t.until;
                break;
            case WaitKind::Until:
                due = !t.predicate || t.predicate();
                break;
        }
        if (due) Resume(t);
    }
    // Finished records are cleared and kept for the next routine started, so starting one allocates nothing.
    size_t kept = 0;
    for (auto& t : tasks_) {
        if (t->finished) {
            *t = RoutineTask{};
            spare_.push_back(std::move(t));
        } else {
            // Live records slide down in order over the gaps left by finished ones; resize then
            // drops the emptied tail.
            if (&tasks_[kept] != &t) tasks_[kept] = std::move(t);
            ++kept;
        }
    }
    tasks_.resize(kept);
}

}  // namespace engine
