/*
 * Plays procedural clips on a rig of named bones. Each LateUpdate runs Evaluate, which binds the
 * bones if needed, lets the controller's selector change the state, advances the normalised time
 * and fires the events it crossed. It then samples the pose, blends it with the previous state's
 * pose during a fade, and writes it to the bones. bones_, rest_ and the pose rotations share one
 * index, the order of the controller's boneNames.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
// Depth-first search that includes the root itself; where names repeat, the first match in child
// order wins.
Transform* FindDeep(Transform& root, const std::string& name) {
    if (root.gameObject().name == name) return &root;
    for (Transform* c : root.children())
        if (Transform* t = FindDeep(*c, name)) return t;
    return nullptr;
}
}  // namespace

// Like the other getters, reads a parameter that was never set as its zero value, so a selector
// may ask for names nobody has written.
int Animator::GetInteger(const std::string& n) const {
    auto it = ints_.find(n);
    return it == ints_.end() ? 0 : it->second;
}
float Animator::GetFloat(const std::string& n) const {
    auto it = floats_.find(n);
    return it == floats_.end() ? 0.f : it->second;
}
bool Animator::GetBool(const std::string& n) const {
    auto it = bools_.find(n);
    return it != bools_.end() && it->second;
}
bool Animator::IsTriggerSet(const std::string& n) const {
    auto it = triggers_.find(n);
    return it != triggers_.end() && it->second;
}
bool Animator::ConsumeTrigger(const std::string& n) {
    auto it = triggers_.find(n);
    if (it == triggers_.end() || !it->second) return false;
    it->second = false;
    return true;
}

void Animator::Awake() {
    Bind();
}

void Animator::Rebind() {
    bound_ = false;
    Bind();
}

void Animator::Bind() {
    // Without a controller bound_ stays false, so Evaluate tries again once one has been assigned.
    if (bound_ || !controller) return;
    bones_.clear();
    rest_.clear();
    for (const std::string& n : controller->boneNames) {
        Transform* t = FindDeep(transform(), n);
        // A bone that isn't found is stored as null to keep the indices aligned; the writes in
        // Evaluate skip it.
        bones_.push_back(t);
        rest_.push_back(t ? t->localRotation() : math::kIdentity);
    }
    if (!bones_.empty() && bones_[0]) rootRest_ = bones_[0]->localPosition();
    // Both poses sized now: the first cross-fade comes in the middle of a match.
    pose_.rotations.reserve(rest_.size());
    fadePose_.rotations.reserve(rest_.size());
    // A state chosen by Play before binding, or kept through Rebind, is not reset to the default.
    if (state_.empty()) state_ = controller->defaultState;
    bound_ = true;
}

void Animator::Play(const std::string& state, int, float normalizedTime) {
    if (!controller || !controller->states.count(state)) return;
    if (state != state_) {
        previous_ = state_;
        previousTime_ = time_;
        fade_ = 0.f;  // a direct play cuts without blending
        state_ = state;
    }
    time_ = normalizedTime;
    // Spares the given time from the next advance only. Evaluate clears the flag, so a caller who
    // wants to hold a pose calls Play again before each Evaluate.
    held_ = true;
}

void Animator::Sample(const std::string& state, float t, Pose& pose) const {
    // Starts from the rest pose, so bones the clip doesn't write return to rest instead of keeping
    // values from an earlier sample.
    pose.rotations = rest_;
    pose.rootOffset = Vector3(0.f);
    auto it = controller->states.find(state);
    if (it != controller->states.end() && it->second.sample) it->second.sample(pose, t);
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
    if (!onEvent) return;
    for (auto& e : clip.events) {
        // The start is excluded and the end included, so an event on the border of two steps fires
        // once. When a loop wraps, say from 0.9 to 0.1, events above 0.9 or up to 0.1 count as
        // crossed.
        bool crossed = from <= to ? (e.normalizedTime > from && e.normalizedTime <= to)
                                  : (e.normalizedTime > from || e.normalizedTime <= to);
        if (crossed) onEvent(e.name);
    }
}

void Animator::LateUpdate() {
    Evaluate(unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
}

void Animator::Evaluate(float dt) {
    if (!controller) return;
    ProfileScope scope(ProfileSection::Animation);
    Bind();
    if (controller->selectState) {
        std::string next = controller->selectState(*this);
        if (!next.empty() && next != state_ && controller->states.count(next)) {
            // The old state and its time are saved before being overwritten, since the fade keeps
            // sampling that frozen moment.
            previous_ = state_;
            previousTime_ = time_;
            fade_ = controller->crossFade;
            state_ = next;
            time_ = 0.f;
            held_ = false;
        }
    }
    auto it = controller->states.find(state_);
    if (it == controller->states.end()) return;
    const AnimationClip& clip = it->second;
    if (!held_) {
        // Converts seconds to a share of the clip: 0.1 s at speed 1 in a 0.5 s clip is a step of
        // 0.2. The lower bound avoids dividing by a zero length.
        float step = dt * speed / std::max(clip.length, 1e-3f);
        float from = time_;
        float to = time_ + step;
        if (clip.loop) {
            to = to - std::floor(to);
        } else {
            to = std::min(to, 1.f);
        }
        if (step > 0) FireEvents(clip, from, to);
        time_ = to;
    }
    held_ = false;

    Pose& pose = pose_;
    Sample(state_, time_, pose);
    if (fade_ > 0.f && !previous_.empty()) {
        Pose& old = fadePose_;
        Sample(previous_, previousTime_, old);
        // Weight of the new pose. With a crossFade of 0.12 and dt of 0.03 it goes 0, 0.25, 0.5,
        // 0.75, and then the fade is over.
        float w = 1.f - fade_ / std::max(controller->crossFade, 1e-3f);
        for (size_t i = 0; i < pose.rotations.size(); ++i)
            pose.rotations[i] = math::Slerp(old.rotations[i], pose.rotations[i], w);
        pose.rootOffset = math::Lerp(old.rootOffset, pose.rootOffset, w);
        fade_ -= dt;
    }
    for (size_t i = 0; i < bones_.size(); ++i)
        if (bones_[i]) bones_[i]->SetLocalRotation(pose.rotations[i]);
    // The offset is added to the bound rest position, not to the current one, so it doesn't build
    // up over frames.
    if (!bones_.empty() && bones_[0]) bones_[0]->SetLocalPosition(rootRest_ + pose.rootOffset);
}

}  // namespace engine
