#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/Struck.h"
#include "game/core/Types.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

// The dome over one castle. It is up while its object is shown: showing it pops it in (a 1.2
// overshoot and back) and starts its clock; it hides itself after shieldDuration seconds
// (clearAfter when useGlobals is off). An explosive arrow of the other side that flies into it
// loses its charge there (the arrow's "CastleShield" rule); its own side's arrows pass.
class CastleShield : public StruckDome {
  public:
    bool useGlobals = true;
    float clearAfter = 1.f;
    engine::RoutineHandle timer;
    engine::Vector3 localScale{1.f};
    engine::Vector3 localScalePopValue{1.2f};
    engine::Transform* tr = nullptr;

    // The castle the dome covers; its arrows fly out through it untouched.
    PlayerType side = PlayerType::Player;
    // The look: a flash where an arrow's charge is stopped (may be absent).
    engine::ParticleSystem* hitFlash = nullptr;

    // Seconds until the dome drops: the whole wait while it pops, 0 while it is down.
    float remaining() const;
    // Plays the flash at the world point `at` on the dome.
    void Flash(const engine::Vector3& at) override;
    PlayerType Side() const override { return side; }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Routine ShieldActiveTimer();
    float Wait() const;
    float left_ = 0.f;
};

}  // namespace game
