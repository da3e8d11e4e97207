#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Behaviour attached to a GameObject. Override the hooks you need; the world calls them in the
// order written down in DESIGN.md:
//   Awake once when the object is first active; OnEnable / OnDisable as "enabled and active in
//   hierarchy" turns on and off; Start once before the first Update; FixedUpdate each fixed
//   step; Update and LateUpdate each frame; OnDestroy when destroyed.
class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Starts a routine owned by this component; runs its body at once up to its first wait.
    // Starting on an inactive object starts nothing and logs a warning.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Scheduled calls in scaled time; they go on while disabled and end on destruction.
    int Invoke(std::function<void()> fn, float delay);
    int InvokeRepeating(std::function<void()> fn, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(int id);
    bool IsInvoking() const;

    // Joins an event until this component is disabled or destroyed.
    template <class... A, class F>
    void Subscribe(Event<A...>& event, F&& handler) {
        subscriptions_.push_back(
            event.Connect(std::function<void(A...)>(std::forward<F>(handler))));
    }
    void Unsubscribe() { subscriptions_.clear(); }

  protected:
    friend class GameObject;
    friend class World;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The bodies here note that a component does not override them, so the world takes it off
    // that callback's list after one call and a component without the hook costs nothing.
    virtual void FixedUpdate() { lacks_ |= 1u << 0; }
    virtual void Update() { lacks_ |= 1u << 1; }
    virtual void LateUpdate() { lacks_ |= 1u << 2; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The app went to the background, where it may be closed without another word.
    virtual void OnApplicationPause() {}

  public:
    // Physics callbacks, delivered after the fixed step.
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Engine bookkeeping, not for game code.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enabledInWorld() const { return live_; }

  private:
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    bool pendingStart_ = false;
    uint8_t lacks_ = 0;      // bit k: the base body of frame callback k ran (not overridden)
    uint8_t listed_ = 0;     // bit k: on the world's list of frame callback k
    uint64_t sequence_ = 0;  // creation order in the world: the order callbacks run in
    std::vector<Connection> subscriptions_;
};

}  // namespace engine
