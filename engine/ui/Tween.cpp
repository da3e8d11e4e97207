/*
 * Plays animations as coroutines: each step waits for the next frame, adds the unscaled frame time
 * and passes the eased fraction to a callback or to an object's scale. Evaluate shapes the
 * fraction, but the last step passes 1 directly.
 */
#include "engine/ui/Tween.h"

#include <algorithm>

#include "engine/time/Time.h"

namespace engine::ui {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - 2.f * (1.f - t) * (1.f - t);
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.f;
            float u = t - 1.f;
            // u runs from -1 to 0. At t = 0.5 the result is about 1.088, past the goal, and it
            // falls back to 1.
            return 1.f + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

Routine Tween(float duration, std::function<void(float)> apply, Ease ease) {
    float elapsed = 0.f;
    // A duration of zero or less skips the loop, so this one call must deliver the final 1.
    apply(duration > 0.f ? Evaluate(ease, 0.f) : 1.f);
    while (elapsed < duration) {
        co_await NextFrame{};
        elapsed += Time::unscaledDeltaTime;
        apply(elapsed >= duration ? 1.f : Evaluate(ease, elapsed / duration));
    }
}

Routine TweenScale(GameObject* target, Vector3 from, Vector3 to, float duration, Ease ease) {
    // Written out rather than awaiting Tween with a lambda: g++ 12 destroys temporaries of a
    // co_await expression twice.
    Ref<GameObject> ref(target);
    float elapsed = 0.f;
    auto apply = [&](float k) {
        // The target is looked up again at each step because it may be destroyed between frames.
        if (GameObject* go = ref.get()) go->transform().SetLocalScale(from + (to - from) * k);
        return ref.get() != nullptr;
    };
    if (!apply(duration > 0.f ? Evaluate(ease, 0.f) : 1.f)) co_return;
    while (elapsed < duration) {
        co_await NextFrame{};
        elapsed += Time::unscaledDeltaTime;
        if (!apply(elapsed >= duration ? 1.f : Evaluate(ease, elapsed / duration))) co_return;
    }
}

}  // namespace engine::ui
