/*
 * Turns pointer events into a tint, a squash and a click. The handlers only set flags and the
 * tint, while Update moves the scale towards its target frame by frame. A click fires when the
 * button could be used both at the press and at the release.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool Button::IsInteractable() const {
    return interactable && GroupsAllowInteraction(transform());
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    restScale_ = transform().localScale();
}

void Button::OnPointerDown(const PointerEventData&) {
    accepted_ = IsInteractable();
    if (!accepted_) return;
    // The resting scale is taken when a press starts from rest, so a pop-in that ran since
    // Awake is respected.
    if (!animating_) restScale_ = transform().localScale();
    // Both flags start together, but animating_ outlasts the press until the scale is back at
    // rest.
    pressed_ = animating_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Checked again because the button may have been turned off while held.
    if (accepted_ && IsInteractable()) onClick.Invoke();
    accepted_ = false;
}

void Button::ApplyTint() {
    if (!targetGraphic) return;
    // Disabled wins over pressed.
    targetGraphic->SetTint(!IsInteractable() ? disabledColor
                           : pressed_        ? pressedColor
                                             : normalColor);
}

void Button::Update() {
    ApplyTint();
    if (!animating_) return;
    Vector3 target = pressed_ ? restScale_ * pressedScale : restScale_;
    // The distance between rest and squashed scale: for a rest scale of 1 on each axis and 0.9
    // pressed, 1.732 * 0.1 = 0.173, covered in 0.08 s at about 2.17 per second.
    float span = glm::length(restScale_) * std::abs(1.f - pressedScale);
    float speed = squashTime > 0 ? span / squashTime : 1e9f;
    Vector3 s =
        math::MoveTowards(transform().localScale(), target, speed * Time::unscaledDeltaTime);
    transform().SetLocalScale(s);
    if (!pressed_ && glm::length(s - restScale_) < 1e-5f) animating_ = false;
}

void Button::OnDisable() {
    // Otherwise a button disabled in mid-squash would come back at the wrong size.
    if (animating_) transform().SetLocalScale(restScale_);
    pressed_ = animating_ = accepted_ = false;
    if (targetGraphic) targetGraphic->SetTint(colors::white);
}

}  // namespace engine::ui
