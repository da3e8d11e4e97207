/*
 * Gives components short access to their game object and to its world's scheduler, which runs
 * routines and delayed calls with the component as owner. gameObject_ is used without a null
 * check, so it must be set before these calls.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(const std::string& t) const {
    return gameObject_->tag == t;
}

void Component::SetEnabled(bool on) {
    gameObject_->world().SetEnabled(this, on);
}

// The component's own flag isn't enough: an inactive object makes this false too.
bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ isn't consulted, so a disabled component on an active object can still start
    // routines. A refusal returns an empty handle.
    if (!gameObject_->activeInHierarchy() || destroyed_) {
        Log::Warning("routine not started: \"" + gameObject_->name + "\" is inactive");
        return {};
    }
    return gameObject_->world().scheduler().Start(this, std::move(routine));
}

// Also empties the caller's handle, so it no longer refers to the stopped routine.
void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
    handle.Reset();
}

void Component::StopAllRoutines() {
    gameObject_->world().scheduler().StopAll(this);
}

int Component::Invoke(std::function<void()> fn, float delay) {
    // The -1 stands where InvokeRepeating passes its interval.
    return gameObject_->world().scheduler().Schedule(this, std::move(fn), delay, -1.f);
}

int Component::InvokeRepeating(std::function<void()> fn, float delay, float interval) {
    return gameObject_->world().scheduler().Schedule(this, std::move(fn), delay, interval);
}

void Component::CancelInvoke() {
    gameObject_->world().scheduler().Cancel(this);
}
void Component::CancelInvoke(int id) {
    gameObject_->world().scheduler().Cancel(this, id);
}
bool Component::IsInvoking() const {
    return gameObject_->world().scheduler().IsScheduled(const_cast<Component*>(this));
}

}  // namespace engine
