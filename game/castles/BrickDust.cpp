#include "game/castles/BrickDust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"

namespace game {

void BrickDust::Awake() {
    if (!instance) instance = this;
}

void BrickDust::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void BrickDust::Puff(const engine::Vector3& at, float strength) {
    if (puffs.empty()) return;
    engine::ParticleSystem* ps = puffs[next_];
    next_ = (next_ + 1) % puffs.size();
    if (!ps) return;
    // Emitted in world space, so moving the emitter leaves the last puff where it settled.
    ps->transform().SetPosition(at);
    const float s = std::clamp(strength, 0.f, 1.f);
    ps->Emit(minParticles +
             static_cast<int>(std::lround(s * static_cast<float>(maxParticles - minParticles))));
}

}  // namespace game
