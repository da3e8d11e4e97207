#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"

namespace game {

// Shows and hides an object (a castle block) with a pop: grows from zero past its size and
// settles back. Enabled(true, false) shows it at once.
class PopUpAnimator : public engine::Component {
  public:
    float overshoot = 1.15f;  // peak scale, times the rest scale
    float speed = 8.f;        // fraction of the remaining way per second
    engine::Vector3 restScale{1.f};

    void Enabled(bool show, bool animated);
    bool animating() const { return routine_.running(); }

  protected:
    void Awake() override;

  private:
    engine::Routine Pop();
    engine::RoutineHandle routine_;
    bool restKnown_ = false;
};

}  // namespace game
