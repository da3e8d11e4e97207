/*
 * Eases the camera toward the pair of objects belonging to the current mode, covering a share of
 * the remaining distance and turn in each LateUpdate. Awake places it at the before-game framing
 * at once, and Start reads the speeds. SetMode clears stop to begin a glide; arrival sets it
 * again, and LateUpdate then returns early until the next SetMode.
 */
#include "game/shooting/CameraController.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "game/core/GlobalSettings.h"

namespace game {

using engine::Vector3;

namespace {

engine::Quaternion LookAlong(const Vector3& d, const engine::Quaternion& fallback) {
    // A direction of almost no length gives no usable rotation, so the caller's fallback is kept.
    return glm::length(d) > 1e-6f ? engine::math::LookRotation(d) : fallback;
}

}  // namespace

void CameraController::Awake() {
    if (!instance) instance = this;
    tr = &transform();
    if (beforGamePosition) tr->SetPosition(beforGamePosition->transform().position());
    if (beforGameLookAt) {
        dir = beforGameLookAt->transform().position() - tr->position();
        quat = LookAlong(dir, tr->rotation());
        tr->SetRotation(quat);
    }
}

void CameraController::Start() {
    lookSpeed = GlobalSettings::Get().lookSpeed;
    followSpeed = GlobalSettings::Get().followSpeed;
}

void CameraController::SetMode(CameraMode mode) {
    cameraMode = mode;
    stop = false;
}

void CameraController::EndGame() {
    if (UICamera) UICamera->SetActive(false);
    SetEnabled(false);
}

void CameraController::LateUpdate() {
    if (stop || !tr) return;
    const bool inGame = cameraMode == CameraMode::InGame;
    engine::GameObject* p = inGame ? inGamePosition : beforGamePosition;
    engine::GameObject* l = inGame ? inGameLookAt : beforGameLookAt;
    if (!p || !l) return;
    const float dt = engine::Time::deltaTime;
    const Vector3 goal = p->transform().position();
    // With followSpeed 2 and a 0.02 s frame the step is 0.04 of the gap; the clamp keeps a long
    // frame from overshooting.
    tr->SetPosition(
        engine::math::Lerp(tr->position(), goal, std::clamp(followSpeed * dt, 0.f, 1.f)));
    dir = l->transform().position() - tr->position();
    quat = LookAlong(dir, tr->rotation());
    tr->SetRotation(
        engine::math::Nlerp(tr->rotation(), quat, std::clamp(lookSpeed * dt, 0.f, 1.f)));
    if (glm::length(tr->position() - goal) < kStopDistance) {
        // Arrived: the framing exactly, with no leftover offset or tilt from the glide.
        tr->SetPosition(goal);
        tr->SetRotation(LookAlong(l->transform().position() - goal, tr->rotation()));
        stop = true;
    }
}

}  // namespace game
