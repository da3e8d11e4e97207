#pragma once

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

namespace engine::ui {

enum class Ease { Linear, OutQuad, InOutQuad, OutBack };

// Eased progress for t in 0..1 (OutBack overshoots a little before settling at 1).
float Evaluate(Ease ease, float t);

// A routine that calls `apply` with the eased progress each frame for `duration` seconds of
// real time (it plays while the game is paused), first with 0 and last with exactly 1.
// Start it on the component that owns the animated element:
//   StartRoutine(ui::Tween(0.25f, [this](float k) { ... }, ui::Ease::OutBack));
// It stops with that component's object, like any routine.
Routine Tween(float duration, std::function<void(float)> apply, Ease ease = Ease::OutQuad);
// Scales `target` from `from` to `to`; ends early if the target is destroyed.
Routine TweenScale(GameObject* target, Vector3 from, Vector3 to, float duration,
                   Ease ease = Ease::OutQuad);

}  // namespace engine::ui
