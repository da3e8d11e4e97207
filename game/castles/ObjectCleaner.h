#pragma once

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace game {

// A loose object that only needs to vanish after it lands: two seconds after its collider
// touches the ground it drops what the flags name (its collider, so that it sinks; its body's
// kinematic hold; its animation controller), and a second later it is hidden. A disabled
// cleaner ignores ground contact.
class ObjectCleaner : public engine::Component {
  public:
    bool hasCollider = false;
    bool hasRigidbody = false;
    bool hasAnimator = false;

    // Starts the clean-up `cleanAfter` seconds from now, when the component is enabled.
    void CleanObject(float cleanAfter);

    // Seconds from ground contact to the clean-up.
    static constexpr float kAfterLanding = 2.f;

  protected:
    void OnCollisionEnter(const engine::Collision& collision) override;

  private:
    engine::Routine Cleaner(float cleanAfter);
    engine::RoutineHandle cleaner_;
};

}  // namespace game
