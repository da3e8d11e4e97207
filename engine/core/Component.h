#pragma once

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
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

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
    std::vector<Connection> subscriptions_;
};

}  // namespace engine
