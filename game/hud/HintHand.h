#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// Moves a hint's hand over and over along `travel` (reference units) from where it rests, in
// real time so that it moves while the match is paused: a tap bobs back and forth, a swipe
// slides one way and starts again.
class HintHand : public engine::Component {
  public:
    engine::Vector2 travel{0.f, -30.f};
    float period = 1.f;  // seconds of one movement
    bool slide = false;  // one way and back to the start (a swipe), else back and forth (a tap)
    // A whole stroke when not zero: along `travel`, then along `then`, then the hand lifts off
    // the glass (it shrinks a little) before it starts again.
    engine::Vector2 then{0.f, 0.f};

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    engine::Vector2 rest_{0.f};
    float clock_ = 0.f;
    bool resting_ = true;
    engine::Vector3 baseScale_{1.f};
    bool scaleKnown_ = false;
};

}  // namespace game
