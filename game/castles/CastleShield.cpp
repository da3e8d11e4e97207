#include "game/castles/CastleShield.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/core/GlobalSettings.h"

namespace game {

using engine::Vector3;

namespace {
Vector3 Interpolate(const Vector3& a, const Vector3& b, float k) {
    return a + (b - a) * k;
}
}  // namespace

void CastleShield::Awake() {
    localScale = transform().localScale();
    localScalePopValue = localScale * 1.2f;
    tr = &transform();
}

void CastleShield::OnEnable() {
    // Only a hidden dome that is shown starts afresh; hiding it ended the last clock.
    StopRoutine(timer);
    // A dome hidden mid-pop pops from its resting size again, like any raise.
    if (tr) tr->SetLocalScale(localScale);
    left_ = Wait();
    timer = StartRoutine(ShieldActiveTimer());
}

float CastleShield::Wait() const {
    return useGlobals ? GlobalSettings::Get().shieldDuration : clearAfter;
}

float CastleShield::remaining() const {
    return gameObject().activeInHierarchy() ? std::max(left_, 0.f) : 0.f;
}

engine::Routine CastleShield::ShieldActiveTimer() {
    auto step = [] {
        return std::clamp(GlobalSettings::Get().popUpSpeed * engine::Time::deltaTime, 0.f, 1.f);
    };
    while (glm::length(tr->localScale()) < glm::length(localScalePopValue) - 0.1f) {
        tr->SetLocalScale(Interpolate(tr->localScale(), localScalePopValue, step()));
        co_await engine::NextFrame{};
    }
    while (glm::length(tr->localScale()) > glm::length(localScale) + 0.1f) {
        tr->SetLocalScale(Interpolate(tr->localScale(), localScale, step()));
        co_await engine::NextFrame{};
    }
    // The wait counts down here so that the HUD can show what is left of it.
    left_ = Wait();
    while (left_ > 0.f) {
        co_await engine::NextFrame{};
        left_ -= engine::Time::deltaTime;
    }
    left_ = 0.f;
    gameObject().SetActive(false);
}

void CastleShield::Flash(const Vector3& at) {
    if (!hitFlash) return;
    hitFlash->transform().SetPosition(at);
    hitFlash->Emit(24);
}

}  // namespace game
