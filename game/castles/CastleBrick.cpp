#include "game/castles/CastleBrick.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/castles/BrickDust.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/Cues.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

void CastleBrick::OnEnable() {
    const GlobalSettings& gs = GlobalSettings::Get();
    // A brick laid below the minimum height takes no part in the match.
    if (transform().position().y < gs.minimunBrickHeight) {
        SetEnabled(false);
        return;
    }
    if (tr) return;  // the pose is recorded once
    startPosition = transform().position();
    ++posesRecorded;
    rotation = transform().rotation();
    tr = &transform();
    rb = GetComponent<engine::Rigidbody>();
    col = GetComponent<engine::Collider>();
    minVelocityToInteractWithPlayer = gs.minVeloctiyToDamagePlayer;
    myLayer = gameObject().layer;
    originalScale = transform().localScale();
}

void CastleBrick::Release() {
    // Only the first release of a brick is heard; a loose brick pushed again stays quiet.
    if (rb->isKinematic()) engine::audio::PlayCueAt(cues::kBrickLoose, transform().position());
    rb->SetKinematic(false);
    col->SetTrigger(false);
    if (look && brokenMaterial) look->material = brokenMaterial;
}

void CastleBrick::EnableBrick(float force) {
    if (!rb || !col) return;
    Release();
    if (isConnector) return;  // connectors drop straight down
    float a = engine::Random::Range(0.3f, 0.9f);
    float b = engine::Random::Range(-0.5f, 0.5f);
    float c = engine::Random::Range(-0.5f, 0.5f);
    Vector3 push =
        (engine::math::kUp * a + engine::math::kRight * b - engine::math::kForward * c) * force;
    rb->AddForce(push, engine::ForceMode::Force);
}

void CastleBrick::Loosen() {
    if (!rb || !col) return;
    Release();
}

void CastleBrick::GetExplosionDamage(float force, const Vector3& /*pos*/, float /*radius*/) {
    if (!rb || !col) return;
    Release();
    rb->AddForce(engine::math::kUp * force * 10.f, engine::ForceMode::Force);
    StopRoutine(hitCheckRoutine_);
    hitCheckRoutine_ = StartRoutine(HitPlayerChecker(5.f));
}

engine::Routine CastleBrick::HitPlayerChecker(float t) {
    for (;;) {
        if (!(t > 0.f)) {
            StartClearing();
            co_return;
        }
        float speed = rb ? glm::length(rb->velocity()) : 0.f;
        checkForEnemyHitting = speed > minVelocityToInteractWithPlayer;
        // A brick that came to rest after its first second ends the check early.
        if (t < 4.f && speed == 0.f) t = 0.f;
        t -= engine::Time::deltaTime;
        co_await engine::NextFrame{};
    }
}

void CastleBrick::StartClearing() {
    // Ground contact and the end of the hit check may both clear a brick; the steps repeat
    // harmlessly, so a second clearing runs beside the first.
    if (!clearRoutine_.running())
        clearRoutine_ = StartRoutine(ClearBrick());
    else if (!clearRoutine2_.running())
        clearRoutine2_ = StartRoutine(ClearBrick());
}

engine::Routine CastleBrick::ClearBrick() {
    if (!col) col = GetComponent<engine::Collider>();
    if (!rb) rb = GetComponent<engine::Rigidbody>();
    gameObject().tag = "Untagged";
    co_await wfs;
    // Sink through the ground.
    if (col) col->SetEnabled(false);
    if (rb) rb->SetKinematic(false);
    co_await wfs;
    SetEnabled(false);
    gameObject().SetActive(false);
}

void CastleBrick::OnTriggerEnter(engine::Collider& other) {
    if (!checkForEnemyHitting || !other.gameObject().CompareTag("Player")) return;
    if (Player* p = other.GetComponent<Player>()) p->GetBrickDamage(transform().position());
}

void CastleBrick::OnCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject) return;
    const bool ground = collision.gameObject->CompareTag("Ground");
    // A loose brick coming down on the field or on its castle's base is heard and puffs dust,
    // once; a bigger fall lands harder. Only the field clears it away.
    const float speed = glm::length(collision.relativeVelocity);
    if ((ground || collision.gameObject->CompareTag("Base")) && !landed_ && rb &&
        !rb->isKinematic() && speed > kSoftestLanding) {
        landed_ = true;
        const float impact = std::clamp(speed / kHardLanding, 0.f, 1.f);
        CastlesManager* cm = CastlesManager::Find();
        if (!cm || cm->BrickLandHeard())
            engine::audio::PlayCueAt(cues::kBrickLand, transform().position(),
                                     0.25f + 0.75f * impact);
        if (BrickDust* dust = BrickDust::Find()) dust->Puff(transform().position(), impact);
    }
    if (!ground) return;
    SetEnabled(false);
    StartClearing();
}

void CastleBrick::Reset() {
    if (!tr || !rb || !col) return;  // never initialised (inert)
    StopRoutine(hitCheckRoutine_);
    StopRoutine(clearRoutine_);
    StopRoutine(clearRoutine2_);
    StopRoutine(popRoutine_);
    landed_ = false;
    rb->SetKinematic(true);
    if (look && intactMaterial) look->material = intactMaterial;
    transform().SetPosition(startPosition);
    checkForEnemyHitting = false;
    col->SetTrigger(false);
    col->SetEnabled(true);
    transform().SetLocalScale(Vector3(0.f));
    gameObject().SetActive(true);
    transform().SetRotation(rotation);
    SetEnabled(true);
    gameObject().tag = "Brick";
    popRoutine_ = StartRoutine(Poper());
}

engine::Routine CastleBrick::Poper() {
    const GlobalSettings& gs = GlobalSettings::Get();
    const float popUpValue = gs.popUpValue;
    const float s = gs.popUpSpeed;
    const Vector3 u = originalScale * popUpValue;
    auto lerp = [](Vector3 a, Vector3 b, float k) { return a + (b - a) * k; };
    while (glm::length(transform().localScale()) < glm::length(u)) {
        float k = std::clamp(s * 1.2f * engine::Time::deltaTime, 0.f, 1.f);
        transform().SetLocalScale(lerp(transform().localScale(), u * 1.01f, k));
        co_await engine::NextFrame{};
    }
    while (glm::length(transform().localScale()) > glm::length(originalScale)) {
        float k = std::clamp(s * engine::Time::deltaTime, 0.f, 1.f);
        transform().SetLocalScale(lerp(transform().localScale(), originalScale * 0.99f, k));
        co_await engine::NextFrame{};
    }
}

}  // namespace game
