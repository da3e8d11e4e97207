#pragma once

namespace engine {

// An engine service driven by the frame loop (physics, navigation, UI events, rendering).
// Systems are owned by the World and called in the order they were added.
class System {
  public:
    virtual ~System() = default;
    virtual void EarlyUpdate() {}            // after input, before fixed steps
    virtual void FixedStep(float /*dt*/) {}  // after FixedUpdate: step and deliver callbacks
    virtual void AfterUpdate(float /*dt*/) {}
    virtual void Render() {}           // after LateUpdate
    virtual void OnSceneUnloaded() {}  // the old scene's objects are gone
    virtual void OnSceneLoaded() {}    // the new scene is built and awake
    virtual void OnQuit() {}
};

}  // namespace engine
