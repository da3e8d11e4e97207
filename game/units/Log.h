#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/Types.h"

namespace engine {
class Animator;
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

// A side's rolling log: launched from the side's start point, it grows in, rolls straight
// across the field toward the other castle, hurts the other side's characters it rolls
// through, stops at the first giant, and at the foot of the other castle blasts the bricks and
// characters around it and takes a fixed share of that castle's health. One per side, made at
// match set-up and reused.
//
// States: hidden (after set-up or a stop) -> growing (object shown, component disabled) ->
// rolling (component enabled, `move`) -> stopped by a giant or by the castle's base (hidden).
class Log : public engine::Component {
  public:
    bool move = false;
    float rotationSpeed = 10.f;  // the roll's look comes from the model's animation
    float moveSpeed = 10.f;
    engine::Transform* logTransform = nullptr;  // the visible model, which grows and rolls
    engine::Animator* anim = nullptr;           // bool "Start": the rolling animation
    PlayerType source = PlayerType::Player;
    engine::Vector3 scale{1.f};  // the model's scale as made
    float speed = 0.f;           // kept between launches
    engine::Vector3 dir{0.f, 0.f, 1.f};
    uint32_t overlapLayer = 0;  // the other side's objects
    // Dust where the log rolls and where it stops; objects of their own, so that the dust
    // settles after the log is hidden.
    engine::ParticleSystem* rollDust = nullptr;
    engine::ParticleSystem* blastDust = nullptr;

    // Height of the log's object at the start point.
    static constexpr float kStartHeight = 1.2f;
    // Damage to each character the log rolls through or blasts (a giant takes it three times).
    static constexpr float kHitDamage = 2.f;
    // Castle health the blast at a castle's base takes, in bricks.
    static constexpr float kCastleHitBricks = 12.f;

    // Sets the log up for side `t`: hidden model, rolling direction, the layer it blasts.
    void Initialize(PlayerType t);
    // Shows the log where it stands and grows it in; it rolls once grown. A launch while it
    // rolls restarts the growth from the model's current scale.
    void Launch();
    // Ends the run: hidden, component disabled, not rolling.
    void Stop();
    // Shown: growing or rolling.
    bool launched() const;

  protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    engine::Routine Launcher();
    // The blast at the other castle's base.
    void HitCastle();
    void Dust(engine::ParticleSystem* ps, int count) const;

    engine::RoutineHandle launcher_;
    float rumbleTimer_ = 0.f;
};

}  // namespace game
