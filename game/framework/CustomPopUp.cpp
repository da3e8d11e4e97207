/*
 * Drives a scale pulse from a normalised timer; Awake stores the rest scale that each frame
 * multiplies, so the pulse never builds on its own result.
 */
#include "game/framework/CustomPopUp.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace game {

namespace {

// Swells to 1.25 at a quarter of the pulse, dips just under 1 and settles at 1.
float DefaultCurve(float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The sine is zero at both ends, so the pulse starts and finishes at the rest scale.
    return 1.f + 0.25f * std::sin(t * 3.14159265f * 2.f) * std::exp(-3.f * t) * 1.6f;
}

}  // namespace

void CustomPopUp::Awake() {
    restScale = transform().localScale();
    if (!curve) curve = DefaultCurve;
}

void CustomPopUp::StartPopUP() {
    timer = 0.f;
    startScale = true;
}

void CustomPopUp::Update() {
    if (!startScale) return;
    // A duration of 2 s advances the timer by 0.25 in half a second; the floor avoids dividing by
    // zero.
    timer += engine::Time::unscaledDeltaTime / std::max(duration, 1e-3f);
    if (timer >= 1.f) {
        timer = 1.f;
        startScale = false;
        transform().SetLocalScale(restScale);
        return;
    }
    transform().SetLocalScale(restScale * curve(timer));
}

}  // namespace game
