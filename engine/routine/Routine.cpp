/*
 * Runs coroutines and delayed calls for components. Start takes over a routine's frame and resumes
 * it at once; each wait then records in the shared RoutineState what it waits for, and Run(phase)
 * resumes the routines that Due finds ready. A routine awaiting another pushes it on the state's
 * stack, whose back is the one to resume and whose front owns the whole chain. Stopped and
 * finished states stay in the list until Compact, which waits until no routine is being resumed.
 * Scheduled calls live in a separate list worked through by RunSchedules.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/time/Time.h"

namespace engine {

// The frame held so far is destroyed before the new one is taken; the self check keeps that from
// destroying the very frame being moved.
Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Returning normally sends the coroutine on to its final suspend, so the exception does not reach
// whoever resumed it.
void Routine::promise_type::unhandled_exception() {
    try {
        // Rethrows the current exception so that its type can be told apart below.
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("routine stopped by an exception");
    }
    if (state) state->status = RoutineStatus::Stopped;
}

// A finished child leaves the stack and control passes straight to its parent. A root has no
// continuation, so the no-op handle returns control to Resume, which finds the stack empty.
coro::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.state && !p.state->stack.empty()) p.state->stack.pop_back();
    if (p.continuation) return p.continuation;
    return coro::noop_coroutine();
}

// The child shares its parent's state and starts at once. If A awaits B, the stack goes from [A]
// to [A, B]; a wait inside B then suspends both, and when B ends the stack is [A] again.
coro::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineState* s = parent.promise().state;
    h_.promise().state = s;
    h_.promise().continuation = parent;
    if (s) s->stack.push_back(h_);
    return h_;
}

namespace detail {
// Records the wait in the state of the whole chain, so one wait is pending however deep the
// nesting. The explicit instantiations below are needed because the header only declares this
// body.
template <WaitKind K>
void WaitBase<K>::Suspend(Routine::Handle h, double wake, std::function<bool()> pred) const {
    RoutineState* s = h.promise().state;
    if (!s) return;
    s->wait = K;
    s->wakeTime = wake;
    s->suspendFrame = Time::frameCount;
    s->predicate = std::move(pred);
}
template struct WaitBase<WaitKind::NextFrame>;
template struct WaitBase<WaitKind::Seconds>;
template struct WaitBase<WaitKind::SecondsRealtime>;
template struct WaitBase<WaitKind::EndOfFrame>;
template struct WaitBase<WaitKind::FixedUpdate>;
template struct WaitBase<WaitKind::Until>;
template struct WaitBase<WaitKind::While>;
}  // namespace detail

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, static_cast<double>(Time::time) + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, static_cast<double>(Time::unscaledTime) + seconds);
}

// The handle does not keep the state alive: once the scheduler has dropped it, a stopped routine
// reads as Finished too.
RoutineStatus RoutineHandle::status() const {
    auto s = state_.lock();
    return s ? s->status : RoutineStatus::Finished;
}

bool RoutineHandle::running() const {
    RoutineStatus st = status();
    return st == RoutineStatus::Created || st == RoutineStatus::Running ||
           st == RoutineStatus::Waiting;
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock()) {
        if (s->status == RoutineStatus::Finished) return;
        s->status = RoutineStatus::Stopped;
        // A routine that stops itself keeps its frame until it suspends; the scheduler frees it.
        if (!s->resuming && !s->stack.empty()) {
            s->stack.front().destroy();
            s->stack.clear();
        }
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& s : states_)
        Destroy(*s);
}

void RoutineScheduler::Destroy(RoutineState& s) {
    if (!s.resuming && !s.stack.empty()) {
        s.stack.front().destroy();  // destroys awaited children with it
        s.stack.clear();
    }
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.valid()) return {};
    auto s = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    s->owner = owner;
    // Release gives up ownership; otherwise the destructor of `routine` would destroy a frame the
    // scheduler still uses.
    Routine::Handle h = routine.Release();
    h.promise().state = s.get();
    s->stack.push_back(h);
    states_.push_back(s);
    // The body runs at once up to its first wait.
    Resume(s);
    return RoutineHandle(s);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
    if (s->stack.empty()) return;
    s->status = RoutineStatus::Running;
    s->wait = WaitKind::None;
    s->resuming = true;
    ++running_;
    // Taken before resuming, because a routine that runs to its end empties the stack while its
    // frame still has to be destroyed.
    Routine::Handle root = s->stack.front();
    s->stack.back().resume();
    --running_;
    s->resuming = false;
    // Tested before the empty stack, so a routine that stopped itself and then ran to its end
    // still counts as Stopped.
    if (s->status == RoutineStatus::Stopped) {
        root.destroy();
        s->stack.clear();
    } else if (s->stack.empty()) {
        s->status = RoutineStatus::Finished;
        root.destroy();
    } else {
        s->status = RoutineStatus::Waiting;
    }
}

static bool Due(const RoutineState& s, RoutineScheduler::Phase phase) {
    using P = RoutineScheduler::Phase;
    switch (s.wait) {
        case WaitKind::NextFrame:
            return phase == P::Update && Time::frameCount > s.suspendFrame;
        case WaitKind::Seconds:
            // The frame check makes even a zero wait last until a later frame. WaitForSeconds(0.5)
            // at time 10 in frame 100 wakes in the first Update pass after frame 100 with time at
            // 10.5; the 1e-6 absorbs rounding.
            return phase == P::Update && Time::frameCount > s.suspendFrame &&
                   static_cast<double>(Time::time) + 1e-6 >= s.wakeTime;
        case WaitKind::SecondsRealtime:
            return phase == P::Update && Time::frameCount > s.suspendFrame &&
                   static_cast<double>(Time::unscaledTime) + 1e-6 >= s.wakeTime;
        case WaitKind::EndOfFrame:
            return phase == P::EndOfFrame;
        case WaitKind::FixedUpdate:
            return phase == P::FixedUpdate;
        case WaitKind::Until:
            // An empty predicate never ends an Until wait, but ends a While wait at the next
            // Update pass.
            return phase == P::Update && s.predicate && s.predicate();
        case WaitKind::While:
            return phase == P::Update && !(s.predicate && s.predicate());
        case WaitKind::None:
            return false;
    }
    return false;
}

void RoutineScheduler::Run(Phase phase) {
    // Routines started during this pass wait for the next one.
    size_t n = states_.size();
    for (size_t i = 0; i < n && i < states_.size(); ++i) {
        // The copy keeps the state alive and reachable if resumed code starts routines and the
        // vector reallocates.
        auto s = states_[i];
        if (s->status != RoutineStatus::Waiting) continue;
        if (Due(*s, phase)) Resume(s);
    }
    // Inside a nested resume, erasing would shift the entries an outer Run is still stepping
    // through.
    if (running_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(states_, [](const std::shared_ptr<RoutineState>& s) {
        return s->status == RoutineStatus::Finished || s->status == RoutineStatus::Stopped;
    });
}

void RoutineScheduler::StopAll(Component* owner) {
    for (auto& s : states_)
        if (s->owner == owner && s->status != RoutineStatus::Finished) RoutineHandle(s).Stop();
    if (running_ == 0) Compact();
}

// The first call comes `delay` after now. The returned id cancels it only together with the same
// owner.
int RoutineScheduler::Schedule(Component* owner, std::function<void()> fn, float delay,
                               float interval) {
    int id = nextCallId_++;
    calls_.push_back({owner, id, std::move(fn), static_cast<double>(Time::time) + delay, interval});
    return id;
}

void RoutineScheduler::Cancel(Component* owner) {
    for (auto& c : calls_)
        if (c.owner == owner) c.cancelled = true;
}

// Cancelling only marks the entry, so it is allowed from inside a scheduled call; RunSchedules
// erases it afterwards.
void RoutineScheduler::Cancel(Component* owner, int id) {
    for (auto& c : calls_)
        if (c.owner == owner && c.id == id) c.cancelled = true;
}

bool RoutineScheduler::IsScheduled(Component* owner) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const ScheduledCall& c) { return c.owner == owner && !c.cancelled; });
}

void RoutineScheduler::RunSchedules() {
    size_t n = calls_.size();
    for (size_t i = 0; i < n && i < calls_.size(); ++i) {
        if (calls_[i].cancelled) continue;
        if (static_cast<double>(Time::time) + 1e-6 < calls_[i].next) continue;
        auto fn = calls_[i].fn;  // the list may grow while it runs
        if (calls_[i].interval < 0) {
            calls_[i].cancelled = true;
        } else {
            // Counting from the planned time keeps the rhythm: due at 2.0 with interval 0.5 but
            // run at 2.3, the next is due at 2.5. Each pass makes at most one call per entry, and
            // the minimum step moves an interval of 0 forward too.
            calls_[i].next += std::max(calls_[i].interval, 1e-4f);
        }
        fn();
    }
    std::erase_if(calls_, [](const ScheduledCall& c) { return c.cancelled; });
}

// A routine still being resumed outlives StopAll until it suspends, so its owner pointer is
// cleared as well.
void RoutineScheduler::ForgetOwner(Component* owner) {
    StopAll(owner);
    Cancel(owner);
    for (auto& s : states_)
        if (s->owner == owner) s->owner = nullptr;
}

}  // namespace engine
