#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game {

// A one-second scale pulse: while `startScale` is set, the node's scale is its rest scale times
// the curve at `timer` (0..1), then it rests again. Setting timer = 0 and startScale = true
// (StartPopUP) restarts the pulse. Runs in real time so it also pulses while paused.
class CustomPopUp : public engine::Component {
  public:
    bool startScale = false;
    float timer = 0.f;
    float duration = 1.f;
    // Scale factor by normalised time; the default swells to 1.25 and settles back to 1.
    std::function<float(float)> curve;
    engine::Vector3 restScale{1.f};

    void StartPopUP();

  protected:
    void Awake() override;
    void Update() override;
};

}  // namespace game
