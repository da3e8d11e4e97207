#pragma once

// The only engine header that names the coroutine library. The C++ library of the browser
// build still has it as <experimental/coroutine>; `coro` names whichever is there.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
}  // namespace engine::coro
#endif
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/BlockPool.h"

namespace engine {

class Component;
struct RoutineState;

enum class RoutineStatus { Created, Running, Waiting, Finished, Stopped };

// A resumable routine: write a member function returning Routine and co_await the waits below.
//   Routine Fade() { while (a > 0) { a -= Time::deltaTime; co_await NextFrame{}; } }
// Start it with Component::StartRoutine. Awaiting another Routine runs it to its end first.
class Routine {
  public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;
        coro::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the pool: routines are started and finished all through a match.
        static void* operator new(size_t bytes) { return BlockPool::Allocate(bytes); }
        static void operator delete(void* frame) noexcept { BlockPool::Free(frame); }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

    // Awaiting a routine from inside another runs it in place.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    coro::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

  private:
    Handle h_;
};

enum class WaitKind {
    None,
    NextFrame,
    Seconds,
    SecondsRealtime,
    EndOfFrame,
    FixedUpdate,
    Until,
    While
};

struct RoutineState {
    Component* owner = nullptr;
    // stack[0] is owned; the rest are awaited children.
    std::vector<Routine::Handle, PoolAllocator<Routine::Handle>> stack;
    RoutineStatus status = RoutineStatus::Created;
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;
    int suspendFrame = 0;
    std::function<bool()> predicate;
    bool resuming = false;
};

// Held in fields that the game calls "routine handle"; empty when nothing was started.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    RoutineStatus status() const;
    // True while the routine can still run (created, running or waiting).
    bool running() const;
    explicit operator bool() const { return !state_.expired(); }
    void Stop();
    void Reset() { state_.reset(); }

  private:
    std::weak_ptr<RoutineState> state_;
};

namespace detail {
template <WaitKind K>
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void Suspend(Routine::Handle h, double wake, std::function<bool()> pred = {}) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume in the next frame, after Update.
struct NextFrame : detail::WaitBase<WaitKind::NextFrame> {
    void await_suspend(Routine::Handle h) const { Suspend(h, 0); }
};
// Seconds of scaled game time: frozen while the time scale is 0.
struct WaitForSeconds : detail::WaitBase<WaitKind::Seconds> {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
// Seconds of real time: goes on while the game is paused.
struct WaitForSecondsRealtime : detail::WaitBase<WaitKind::SecondsRealtime> {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    void await_suspend(Routine::Handle h) const;
};
// The end of this frame, after rendering.
struct WaitForEndOfFrame : detail::WaitBase<WaitKind::EndOfFrame> {
    void await_suspend(Routine::Handle h) const { Suspend(h, 0); }
};
// After the next fixed step (physics).
struct WaitForFixedUpdate : detail::WaitBase<WaitKind::FixedUpdate> {
    void await_suspend(Routine::Handle h) const { Suspend(h, 0); }
};
// Until the predicate holds; checked once a frame after Update.
struct WaitUntil : detail::WaitBase<WaitKind::Until> {
    explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    void await_suspend(Routine::Handle h) const { Suspend(h, 0, pred); }
};
// While the predicate holds.
struct WaitWhile : detail::WaitBase<WaitKind::While> {
    explicit WaitWhile(std::function<bool()> p) : pred(std::move(p)) {}
    std::function<bool()> pred;
    void await_suspend(Routine::Handle h) const { Suspend(h, 0, pred); }
};

// Runs every routine and scheduled call of one world.
class RoutineScheduler {
  public:
    enum class Phase { FixedUpdate, Update, EndOfFrame };

    ~RoutineScheduler();
    RoutineHandle Start(Component* owner, Routine routine);
    void StopAll(Component* owner);
    // Runs the routines whose wait is over in this phase.
    void Run(Phase phase);
    size_t liveCount() const { return states_.size(); }

    // Scheduled member calls, in scaled time. interval < 0: once.
    int Schedule(Component* owner, std::function<void()> fn, float delay, float interval);
    void Cancel(Component* owner);          // every schedule of the owner
    void Cancel(Component* owner, int id);  // one schedule
    bool IsScheduled(Component* owner) const;
    void RunSchedules();
    // Drops everything of an owner that is being destroyed.
    void ForgetOwner(Component* owner);

  private:
    void Resume(const std::shared_ptr<RoutineState>& s);
    void Destroy(RoutineState& s);
    void Compact();

    struct ScheduledCall {
        Component* owner;
        int id;
        std::function<void()> fn;
        double next;
        float interval;
        bool cancelled = false;
    };
    std::vector<std::shared_ptr<RoutineState>> states_;
    std::vector<ScheduledCall> calls_;
    int nextCallId_ = 1;
    int running_ = 0;  // nesting depth of Run / Start resumption
};

}  // namespace engine
