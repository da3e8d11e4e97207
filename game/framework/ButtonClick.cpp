/*
 * Turns pointer events into button calls and a press animation. The pointer handlers only set
 * flags and, when the press counts, go through CallFunction; LateUpdate does the scaling from
 * those flags. Disable relies on that same animation to bring the button back to size before the
 * component switches off. RefusedPress watches the same pointer events and answers for presses the
 * button would not take.
 */
#include "game/framework/ButtonClick.h"

#include <glm/gtx/norm.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/framework/Cues.h"
#include "game/framework/SA.h"

namespace game::framework {

namespace {
constexpr float kPressedScale = 0.875f;
constexpr float kScaleSpeed = 3.f;  // units of scale per second of real time
}  // namespace

void ButtonClick::Start() {
    tr = &transform();
    originalScale = tr->localScale();
}

void ButtonClick::OnEnable() {
    firstDown = false;
    disabled = false;
}

void ButtonClick::OnPointerDown(const engine::ui::PointerEventData&) {
    if (disabled) return;
    if (!tr) tr = &transform();
    // The resting scale is taken only on the first press after enabling. A quick second press
    // could otherwise catch the button still squashed and make that its new rest.
    if (!firstDown) {
        currentScale = tr->localScale();
        firstDown = true;
    }
    startAnimate = true;
    animateUp = false;
    if (callOnHold) CallFunction();
}

void ButtonClick::OnPointerUp(const engine::ui::PointerEventData&) {
    animateUp = true;
}

void ButtonClick::OnPointerClick(const engine::ui::PointerEventData&) {
    // A click counts only after the release has set animateUp, and a button that calls on hold has
    // already run at the press.
    if (disabled || callOnHold || !animateUp) return;
    CallFunction();
}

void ButtonClick::CallFunction() {
    if (singleClick) {
        if (_clickedOnce) return;
        // Set before the handlers run, so a handler that triggers the button again is turned away.
        _clickedOnce = true;
        onClick.Invoke();
    } else {
        onClick.Invoke();
        if (extraFunction) {
            extraFunction = false;
            // The queued callback is moved out and cleared before it runs, so it can queue another
            // one for the next call.
            auto extra = std::move(action);
            action = nullptr;
            if (extra) extra();
        }
    }
    SA::PlayHaptic(SA::HapticTypes::LightImpact);
    if (cue) engine::audio::PlayCue(cue);
}

// Only one callback is held; queuing a second replaces the first.
void ButtonClick::CallFunction(std::function<void()> extra) {
    if (!extra) return;
    action = std::move(extra);
    extraFunction = true;
}

void ButtonClick::AddListener(std::function<void()> handler) {
    listeners_.push_back(onClick.Connect(std::move(handler)));
}

void ButtonClick::LateUpdate() {
    if (!startAnimate || !tr) return;
    const float step = kScaleSpeed * engine::Time::unscaledDeltaTime;
    if (!animateUp) {
        tr->SetLocalScale(
            engine::math::MoveTowards(tr->localScale(), currentScale * kPressedScale, step));
        return;
    }
    tr->SetLocalScale(engine::math::MoveTowards(tr->localScale(), currentScale, step));
    if (glm::length2(tr->localScale() - currentScale) < 1e-10f) {
        startAnimate = false;
        animateUp = false;
    }
}

void ButtonClick::Disable() {
    // An active button stays enabled while it grows back, since LateUpdate does the growing. An
    // inactive one is set to its size at once.
    if (gameObject().activeInHierarchy()) {
        disabled = true;
        StopRoutine(RescallerNumerator);
        RescallerNumerator = StartRoutine(Rescaller());
        return;
    }
    if (!tr) tr = &transform();
    // A zero originalScale means Start has not run yet, so the present scale is taken as the rest.
    if (glm::length2(originalScale) < 1e-10f) originalScale = tr->localScale();
    tr->SetLocalScale(originalScale);
    SetEnabled(false);
}

engine::Routine ButtonClick::Rescaller() {
    // A press in progress is let go so the button grows back before it switches off.
    animateUp = true;
    while (glm::length(tr ? tr->localScale() : originalScale) < glm::length(originalScale))
        co_await engine::NextFrame{};
    SetEnabled(false);
}

void RefusedPress::OnPointerDown(const engine::ui::PointerEventData&) {
    // Judged at the press: a button that takes the click may grey itself before it ends.
    refusedAtDown_ = !button || !button->isActiveAndEnabled() || button->disabled;
}

void RefusedPress::OnPointerClick(const engine::ui::PointerEventData&) {
    if (refusedAtDown_ && onRefused) onRefused();
    refusedAtDown_ = false;
}

}  // namespace game::framework
