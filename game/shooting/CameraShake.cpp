/*
 * Shake only records a strength and a remaining time; LateUpdate turns them into an offset along
 * the camera's own right and up axes. Each offset has to be removed before the next is added, or
 * the camera would drift: the end-of-frame routine does this, and OnDisable covers a shake cut
 * short.
 */
#include "game/shooting/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"

namespace game {

void CameraShake::Awake() {
    if (!instance) instance = this;
}

void CameraShake::Shake(float share) {
    if (!(share > 0.f)) return;
    // A share of 0.1 with the default maximum of 0.35 gives 0.14; shares from 0.25 up reach the
    // maximum.
    const float a = std::clamp(share * maxAmplitude * 4.f, minAmplitude, maxAmplitude);
    // Half-way through, a shake of 0.2 counts as 0.1 here, so a new 0.14 replaces it.
    if (left_ > 0.f && duration > 0.f && amplitude_ * (left_ / duration) >= a) return;
    amplitude_ = a;
    left_ = duration;
}

void CameraShake::LateUpdate() {
    if (left_ <= 0.f) return;
    const float dt = engine::Time::deltaTime;
    if (dt <= 0.f) return;  // paused: the picture rests
    left_ = std::max(0.f, left_ - dt);
    phase_ += dt;
    const float fade = duration > 0.f ? left_ / duration : 0.f;
    const float a = amplitude_ * fade * fade;
    // Two unrelated frequencies across and up give a rattle, not a sway.
    const engine::Vector3 local(std::sin(phase_ * 83.f) * a, std::sin(phase_ * 61.f + 1.3f) * a,
                                0.f);
    engine::Transform& t = transform();
    applied_ = t.right() * local.x + t.up() * local.y;
    t.SetPosition(t.position() + applied_);
}

void CameraShake::OnEnable() {
    if (!restorer_.running()) restorer_ = StartRoutine(RestoreAfterEachFrame());
}

engine::Routine CameraShake::RestoreAfterEachFrame() {
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        Restore();
    }
}

void CameraShake::Restore() {
    if (applied_ == engine::Vector3(0.f)) return;
    transform().SetPosition(transform().position() - applied_);
    applied_ = engine::Vector3(0.f);
}

void CameraShake::OnDisable() {
    Restore();
    left_ = 0.f;
}

}  // namespace game
