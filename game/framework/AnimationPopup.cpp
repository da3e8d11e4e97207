/*
 * Animates an element's scale in two phases each time it is enabled. Awake must store the resting
 * scale before OnEnable zeroes it, as both phases take their targets from it.
 */
#include "game/framework/AnimationPopup.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace game::framework {

namespace {
constexpr float kSpeed = 7.5f;
constexpr float kOvershoot = 1.1f;
}  // namespace

void AnimationPopup::Awake() {
    tr = &transform();
    currentScale = tr->localScale();
}

void AnimationPopup::OnEnable() {
    tr->SetLocalScale(engine::Vector3(0.f));
    startAnimation = animationUp = true;
}

// The proportional step alone would slow down forever short of the target; the fixed-speed step
// after it closes the remaining gap, so arrival is reached.
bool AnimationPopup::StepTowards(const engine::Vector3& target) {
    const float dt = engine::Time::unscaledDeltaTime;
    engine::Vector3 s = tr->localScale();
    s = s + (target - s) * std::min(1.f, kSpeed * dt);
    s = engine::math::MoveTowards(s, target, kSpeed * dt);
    tr->SetLocalScale(s);
    return glm::length2(s - target) < 1e-10f;
}

void AnimationPopup::LateUpdate() {
    if (!startAnimation) return;
    if (animationUp) {
        if (StepTowards(currentScale * kOvershoot)) animationUp = false;
    } else if (StepTowards(currentScale)) {
        startAnimation = false;
        animationUp = true;
    }
}

}  // namespace game::framework
