/*
 * Keeps health values that change at once and a fill that follows them frame by frame. Each hit or
 * heal stops the running routine before starting another, so two never pull the fill in opposite
 * directions.
 */
#include "game/units/HealthBar.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/core/GlobalSettings.h"

namespace game {

float HealthBar::fill() const {
    return healthBar ? healthBar->fillAmount : 0.f;
}

void HealthBar::SetFill(float f) {
    if (healthBar) healthBar->fillAmount = f;
}

void HealthBar::Awake() {
    SetFill(health);
}

void HealthBar::Initialize(float maxH) {
    health = maxHealth = maxH;
    SetFill(1.f);
}

void HealthBar::SetHealth(float value) {
    healthBarControllingSpeed = GlobalSettings::Get().characterHealthBarDecreaseSpeed;
    // A hidden bar must be active again before the hierarchy test below, or its routine would not
    // start.
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
    health -= value;
    // A remainder of 0.02 or less counts as empty, so a rounding leftover cannot keep the bar
    // visible.
    if (health <= 0.02f) health = 0.f;
    StopRoutine(healthNumerator);
    if (gameObject().activeInHierarchy()) healthNumerator = StartRoutine(Decrease());
}

void HealthBar::IncreaseHealth(float amount, float maxH) {
    // The amount replaces the old health rather than adding to it. The fill speed stays as the
    // last hit set it.
    health = amount;
    maxHealth = maxH;
    StopRoutine(healthNumerator);
    if (gameObject().activeInHierarchy()) healthNumerator = StartRoutine(Increase());
}

engine::Routine HealthBar::Decrease() {
    // 30 of 40 gives a target of 0.75; a zero maximum gives 0 instead of dividing.
    const float target = maxHealth > 0.f ? health / maxHealth : 0.f;
    while (healthBar && fill() > target) {
        SetFill(engine::math::MoveTowards(fill(), target,
                                          healthBarControllingSpeed * engine::Time::deltaTime));
        co_await engine::NextFrame{};
    }
    // Hiding comes after the loop, so the fill is seen running out first.
    if (health <= 0.f) gameObject().SetActive(false);
}

engine::Routine HealthBar::Increase() {
    const float target = maxHealth > 0.f ? health / maxHealth : 0.f;
    while (healthBar && fill() < target) {
        SetFill(engine::math::MoveTowards(fill(), target,
                                          healthBarControllingSpeed * engine::Time::deltaTime));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
