/*
 * Runs coroutines as tasks that the game resumes frame by frame. A timed or conditional wait is
 * written into the task and control returns to ResumeTask; ResumeRoutines later finds the wait due
 * and resumes the leaf, the innermost routine. Awaiting another routine moves the leaf down to it,
 * and its end moves the leaf back up. The task owns the root frame, and destroying that frame also
 * destroys the inner routines held in it. A running task is only marked to stop, since its frames
 * cannot be destroyed while they execute.
 */
#include "platform/Routine.h"

#include <algorithm>

#include "platform/Game.h"
#include "platform/Trace.h"

namespace ew {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        // The awaiting routine is the innermost again, so its next wait must resume it and not the
        // ended one.
        if (p.task) p.task->leaf = p.parent;
        return p.parent;
    }
    // The root stays suspended at its end, so ResumeTask can still read its exception before
    // destroying the frame.
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
    auto& cp = caller.promise();
    // The inner routine joins the caller's task, so its waits land there; returning its handle
    // starts it at once.
    _h.promise().parent = caller;
    _h.promise().task = cp.task;
    if (cp.task) cp.task->leaf = _h;
    return _h;
}

void Routine::await_resume() {
    // An inner exception surfaces at the caller's co_await, where it can be caught. The handle is
    // empty when an empty Routine was awaited.
    if (_h && _h.promise().exception) std::rethrow_exception(_h.promise().exception);
}

bool RoutineHandle::IsRunning() const {
    auto t = _task.lock();
    // Reads false from the stop request on, even while the body still runs towards its next wait.
    return t && !t->finished && !t->stopRequested;
}

namespace detail {
RoutineTask* CurrentTaskOf(Routine::Handle h) { return h.promise().task; }
Game& GameOf(RoutineTask* t) { return t ? *t->game : Game::Current(); }
void Suspend(RoutineTask* t, RoutineWait w) {
    if (!t) return;
    // The frame stamp keeps ResumeRoutines from resuming the task in the frame it suspended in.
    w.suspendedFrame = t->game->clock().frameCount;
    t->wait = std::move(w);
}
}  // namespace detail

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto* t = detail::CurrentTaskOf(h);
    RoutineWait w;
    w.kind = RoutineWait::Kind::ScaledTime;
    // An absolute clock value: 1.5 seconds awaited at time 12.0 are due at 13.5.
    w.until = detail::GameOf(t).clock().time + seconds;
    detail::Suspend(t, std::move(w));
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
    auto* t = detail::CurrentTaskOf(h);
    RoutineWait w;
    w.kind = RoutineWait::Kind::RealTime;
    w.until = detail::GameOf(t).clock().realTime + seconds;
    detail::Suspend(t, std::move(w));
}

void WaitFrames::await_suspend(Routine::Handle h) const {
    auto* t = detail::CurrentTaskOf(h);
    RoutineWait w;
    w.kind = RoutineWait::Kind::Frames;
    // Three frames awaited in frame 10 end in frame 13; 0 or less ends in frame 11.
    w.untilFrame = detail::GameOf(t).clock().frameCount + std::max(1, frames);
    detail::Suspend(t, std::move(w));
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto* t = detail::CurrentTaskOf(h);
    RoutineWait w;
    w.kind = RoutineWait::Kind::Condition;
    w.condition = std::move(condition);
    // At least 1, because ResumeRoutines takes a remainder by this number.
    w.everyNthFrame = std::max(1, everyNthFrame);
    detail::Suspend(t, std::move(w));
}

BindTo::BindTo(Ref<GameObject> entity) : _binding{Ref<Object>(entity), entity.Get()} {}

BindTo::BindTo(Ref<Component> component)
    : _binding{Ref<Object>(component), component ? &component->gameObject() : nullptr} {}

bool BindTo::await_suspend(Routine::Handle h) {
    auto* t = detail::CurrentTaskOf(h);
    if (!t) return false;
    // The object is tested first: the entity is a plain pointer, usable only while the object's
    // weak handle is not empty.
    if (!_binding.object || !_binding.entity->ActiveInHierarchy()) {
        // Suspended only to be ended: the scheduler frees a stopped task as
        // soon as it suspends, running every frame's destructors.
        t->stopRequested = true;
        return true;
    }
    // Binding again to the same object (a loop that binds each turn) adds nothing.
    const bool known =
        std::ranges::any_of(t->bindings, [&](const RoutineBinding& b) { return b.object == _binding.object; });
    // The binding is kept on the task, so one made in an inner routine still holds after that
    // routine returns.
    if (!known) t->bindings.push_back(std::move(_binding));
    return false;
}

// ---- scheduler (Game) ---------------------------------------------------------

RoutineHandle Game::StartRoutine(Component* owner, Routine routine) {
    // Refused routines have run nothing, since a coroutine starts suspended; its frame goes with
    // the parameter.
    if (!routine.Valid()) return {};
    if (owner && (owner->IsBeingDestroyed() || !owner->gameObject().ActiveInHierarchy())) {
        EngineLog::Warning("routine not started: its owner is inactive or destroyed");
        return {};
    }
    auto task = std::allocate_shared<RoutineTask>(FramePoolAllocator<RoutineTask>{});
    task->game = this;
    task->owner = owner;
    // From here the task alone owns the frame; ResumeTask or StopRoutine destroys it.
    task->root = routine.Release();
    task->leaf = task->root;
    task->root.promise().task = task.get();
    _tasks.push_back(task);
    RoutineHandle handle{task};
    // Like any call, a started routine runs at once up to its first wait.
    ResumeTask(task);
    return handle;
}

// The caller must pass a reference held outside _tasks, because the erase at the end would
// otherwise drop the task while it is in use.
void Game::ResumeTask(const std::shared_ptr<RoutineTask>& task) {
    // Cleared before resuming, since the body writes its next wait during the resume.
    task->wait = {};
    task->running = true;
    task->leaf.resume();
    task->running = false;
    if (!task->finished && task->root.done()) task->finished = true;
    if (task->finished) {
        // The exception is logged and goes no further, so one failing routine does not stop the
        // others.
        auto& p = task->root.promise();
        if (p.exception) {
            try {
                std::rethrow_exception(p.exception);
            } catch (const std::exception& e) {
                EngineLog::Error("routine ended by an exception: {}", e.what());
            } catch (...) {
                EngineLog::Error("routine ended by an unknown exception");
            }
        }
    }
    // Covers a normal end, a routine that stopped itself and a BindTo whose object was already
    // gone.
    if (task->finished || task->stopRequested) {
        if (task->root) task->root.destroy();
        task->root = {};
        task->leaf = {};
        task->finished = true;
        std::erase(_tasks, task);
    }
}

void Game::StopRoutine(RoutineHandle& handle) {
    // The strong reference keeps the task alive through the erase below.
    auto task = handle.Task().lock();
    handle.Reset();
    if (!task || task->finished) return;
    task->stopRequested = true;
    // A routine that stops itself is freed once it next suspends.
    if (task->running) return;
    if (task->root) task->root.destroy();
    task->root = {};
    task->finished = true;
    std::erase(_tasks, task);
}

void Game::StopRoutinesOf(const Component* owner) {
    // One at a time, in start order, without a list: nothing new of a dying or
    // inactive owner can start meanwhile, and one that is stopping itself is
    // left to end at its next wait.
    for (;;) {
        // Skipping tasks already asked to stop ends the loop: a running one stays in the list and
        // would be found again forever.
        auto it = std::ranges::find_if(
            _tasks, [&](const auto& t) { return t->owner == owner && !t->finished && !t->stopRequested; });
        if (it == _tasks.end()) return;
        RoutineHandle h{*it};
        StopRoutine(h);
    }
}

void Game::StopRoutinesBoundTo(const GameObject& entity) {
    // The weak handle is checked too, so a new entity at a freed one's address does not match an
    // old binding.
    StopRoutinesBoundWhere([&](const RoutineBinding& b) { return b.object && b.entity == &entity; });
}

void Game::StopRoutinesBoundToDying() {
    StopRoutinesBoundWhere([](const RoutineBinding& b) { return !b.object || b.object->IsBeingDestroyed(); });
}

void Game::StopRoutinesBoundWhere(const std::function<bool(const RoutineBinding&)>& gone) {
    auto ends = [&](const auto& t) { return !t->finished && std::ranges::any_of(t->bindings, gone); };
    if (std::ranges::none_of(_tasks, ends)) return;
    // Collected first because StopRoutine erases from _tasks. A task that ends meanwhile stays
    // valid here and StopRoutine passes over it.
    std::vector<std::shared_ptr<RoutineTask>> ending;
    for (auto& t : _tasks)
        if (!t->finished && std::ranges::any_of(t->bindings, gone)) ending.push_back(t);
    for (auto& t : ending) {
        RoutineHandle h{t};
        StopRoutine(h);
    }
}

void Game::ResumeRoutines() {
    // Routines started during this pass wait for the next frame.
    auto& snapshot = _tasksScratch;
    // The copy also keeps the pass valid and its tasks alive while resumed routines end or stop
    // others and so change _tasks.
    snapshot.assign(_tasks.begin(), _tasks.end());
    const auto frame = _clock.frameCount;
    for (auto& task : snapshot) {
        if (task->finished || task->stopRequested || task->running) continue;
        const auto& w = task->wait;
        // A wait of 0 seconds made in frame 10 is due by the clock at once, yet resumes in frame
        // 11 at the earliest.
        if (frame <= w.suspendedFrame) continue;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::ScaledTime: ready = _clock.time >= w.until; break;
            case RoutineWait::Kind::RealTime: ready = _clock.realTime >= w.until; break;
            case RoutineWait::Kind::Frames: ready = frame >= w.untilFrame; break;
            case RoutineWait::Kind::Condition:
                // Suspended in frame 100 with every third frame, the condition is checked in
                // frames 103, 106 and so on.
                ready = (frame - w.suspendedFrame) % w.everyNthFrame == 0 && w.condition && w.condition();
                break;
        }
        // Tested again because the condition is outside code and may have stopped this very task.
        if (ready && !task->finished && !task->stopRequested) ResumeTask(task);
    }
    // Lets go of the extra references, so tasks that ended in this pass are not held until the
    // next.
    snapshot.clear();
}

}  // namespace ew
