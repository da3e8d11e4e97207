/*
 * Shows or hides an object by switching it active, with a routine that changes its scale a step
 * each frame for the animated case. The resting scale is captured once and every new call starts
 * again from it, so cutting an animation short doesn't alter the object's final size.
 */
#include "game/framework/PopUpAnimator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace game {

void PopUpAnimator::Awake() {
    if (!restKnown_) {
        restScale = transform().localScale();
        restKnown_ = true;
    }
}

void PopUpAnimator::Enabled(bool show, bool animated) {
    // A call may arrive before Awake, and the scale has to be known before it is set to zero
    // below.
    if (!restKnown_) {
        restScale = transform().localScale();
        restKnown_ = true;
    }
    // Two pops running at once would both write the scale.
    StopRoutine(routine_);
    if (!show) {
        gameObject().SetActive(false);
        transform().SetLocalScale(restScale);
        return;
    }
    if (!animated) {
        transform().SetLocalScale(restScale);
        gameObject().SetActive(true);
        return;
    }
    // Shown at its rest scale first: what wakes under it (bricks recording their places) sees
    // the object where it will stand.
    transform().SetLocalScale(restScale);
    gameObject().SetActive(true);
    transform().SetLocalScale(engine::Vector3(0.f));
    routine_ = StartRoutine(Pop());
}

engine::Routine PopUpAnimator::Pop() {
    const float rest = glm::length(restScale);
    const engine::Vector3 peak = restScale * overshoot;
    // Grow past the rest size, then settle back onto it.
    while (glm::length(transform().localScale()) < rest * (overshoot - 0.01f)) {
        float k = std::clamp(speed * engine::Time::deltaTime, 0.f, 1.f);
        engine::Vector3 s = transform().localScale();
        // Each step covers a share of what remains, so it slows near its target. With an overshoot
        // of 1.15 it aims at about 1.16 times rest and stops at 1.14, without crawling to the end.
        transform().SetLocalScale(s + (peak * 1.01f - s) * k);
        co_await engine::NextFrame{};
    }
    while (glm::length(transform().localScale()) > rest * 1.002f) {
        float k = std::clamp(speed * engine::Time::deltaTime, 0.f, 1.f);
        engine::Vector3 s = transform().localScale();
        // Aiming just under the rest size makes sure the 1.002 limit is crossed; the exact scale
        // is set after the loop.
        transform().SetLocalScale(s + (restScale * 0.995f - s) * k);
        co_await engine::NextFrame{};
    }
    transform().SetLocalScale(restScale);
}

}  // namespace game
