#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace game::framework {

// Pops its element in whenever it is shown: from nothing up to 1.1 of its resting scale, then
// back to rest, in real time.
class AnimationPopup : public engine::Component {
  public:
    engine::Transform* tr = nullptr;
    engine::Vector3 currentScale{1.f};
    bool startAnimation = false;
    bool animationUp = true;

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    // One step towards `target`; true on arrival.
    bool StepTowards(const engine::Vector3& target);
};

}  // namespace game::framework
