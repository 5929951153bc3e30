#pragma once
// Timed sequences as C++20 coroutines. A routine reads top to bottom (wait, act,
// wait) and is resumed by the engine once per frame, after the per-frame updates.
//
//   Routine Boss::Enter() {
//       co_await WaitSeconds(1.5f);
//       Roar();
//       co_await WaitUntil([this] { return _ready; });
//   }
//   _corout_enter = StartRoutine(Enter());
//
// A routine can await another routine; the inner one runs as part of the outer.
// A routine that drives an object it does not own binds to it, so it dies with
// that object as it dies with its owner:
//
//   co_await BindTo(boss);
//   co_await WaitSeconds(2);   // never resumes once the boss is gone
//   boss->Roar();
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/FramePool.h"
#include "platform/Ref.h"

namespace ew {

class Object;
class Component;
class GameObject;
class Game;

// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, ScaledTime, RealTime, Frames, Condition };
    Kind kind = Kind::None;
    double until = 0;               // clock value for the two time kinds
    std::int64_t untilFrame = 0;    // frame count for Frames
    std::int64_t suspendedFrame = 0;
    int everyNthFrame = 1;
    std::function<bool()> condition;
};

// An object a running routine is tied to besides its owner.
struct RoutineBinding {
    Ref<Object> object;                  // the bound GameObject or Component
    const GameObject* entity = nullptr;  // whose place in the active scene counts
};

struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
        // Frames come from the pool: starting a routine allocates nothing once play has warmed up.
        static void* operator new(std::size_t bytes) { return FramePool::Allocate(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept { FramePool::Free(frame, bytes); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    ~Routine() {
        if (_h) _h.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool Valid() const { return static_cast<bool>(_h); }
    Handle Release() { return std::exchange(_h, {}); }

    // Awaiting a routine runs it inside the caller's task until it finishes.
    bool await_ready() const noexcept { return !_h || _h.done(); }
    std::coroutine_handle<> await_suspend(Handle caller) noexcept;
    void await_resume();

private:
    Handle _h;
};

// One running top-level routine, owned by the engine's scheduler.
struct RoutineTask {
    Game* game = nullptr;
    Component* owner = nullptr;
    Routine::Handle root;
    Routine::Handle leaf;  // innermost routine currently suspended
    RoutineWait wait;
    // From the pool too: a routine that binds to the boss it brings in allocates nothing.
    std::vector<RoutineBinding, FramePoolAllocator<RoutineBinding>> bindings;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

// Weak handle to a started routine; reads empty once it has finished or stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : _task(std::move(t)) {}
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Reset() { _task.reset(); }
    std::weak_ptr<RoutineTask> Task() const { return _task; }

private:
    std::weak_ptr<RoutineTask> _task;
};

// ---- awaitables -------------------------------------------------------------

namespace detail {
RoutineTask* CurrentTaskOf(Routine::Handle h);
Game& GameOf(RoutineTask* t);
void Suspend(RoutineTask* t, RoutineWait w);
}  // namespace detail

struct EveryNthFrame {
    int n = 1;
};

// Waits `seconds` of scaled game time (frozen while the time scale is 0).
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
    double seconds;
    explicit WaitRealSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

// Resumes `n` frames later (n <= 0 behaves as 1).
struct WaitFrames {
    int frames;
    explicit WaitFrames(int n) : frames(n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

struct NextFrame : WaitFrames {
    NextFrame() : WaitFrames(1) {}
};

// Goes on at once when the condition already holds, otherwise checks it on the
// following frames (every nth frame when asked to).
struct WaitUntil {
    std::function<bool()> condition;
    int everyNthFrame = 1;
    explicit WaitUntil(std::function<bool()> c, EveryNthFrame n = {}) : condition(std::move(c)), everyNthFrame(n.n) {}
    bool await_ready() const { return condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

// Ties the rest of the routine to an object it drives but does not own: from
// here on the whole task (every routine awaiting this one included) ends when
// that object is destroyed or deactivated, at the moments its owner's routines
// would end — at once on deactivation, with the object when it is freed at the
// end of the frame. An object already gone (freed, or out of the active scene)
// ends the routine right here; one whose destroy is pending is still there
// until the end of the frame.
struct BindTo {
    explicit BindTo(Ref<GameObject> entity);
    explicit BindTo(Ref<Component> component);
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}

private:
    RoutineBinding _binding;
};

}  // namespace ew
