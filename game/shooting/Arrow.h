#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/Types.h"

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace game {

class StruckUnit;

// The projectile of the game: castle archers' arrows (Shot), middle archers' arrows and cannon
// balls (DirectShot). It does not fly by physics: each frame it is placed on a quadratic curve
// from its start to its landing point, facing along its path, and its trigger volume decides
// what it hit from the other collider's tag and layer. Arrows are pooled per character: a
// stopped arrow shrinks away and goes back to the hand for the next draw.
//
// States: in hand -> flying (isShooted) -> stopped (child of what it hit, or loose) ->
// shrinking (after 0.5 s) -> back in hand, hidden.
class Arrow : public engine::Component {
  public:
    // Brings down a roof hit by an armed arrow (the castles' builder connects it).
    static inline std::function<void(engine::GameObject& roof)> activateRoof;
    // The scene's pool of wood splinters, thrown back toward the shooter where a plain arrow
    // sticks in a brick (none when unset).
    static inline engine::Ref<engine::ParticleSystem> splinters;
    // The scene's dust raised on the ground where a cannon ball goes off.
    static inline engine::Ref<engine::ParticleSystem> blastDust;

    PlayerType source = PlayerType::Player;
    bool IsExplosive = false;
    engine::ParticleSystem* explosionPs = nullptr;
    engine::ParticleSystem* firePs = nullptr;  // may be absent
    engine::Vector3 scale{1.f};                // normal local scale
    float damage = 990.f;
    engine::Collider* arrowCollider = nullptr;
    float explosionForce = 1.f;
    float xAccurecy = 0.f, zAccurecy = 0.f;  // 1 = full spread, 0 = none
    engine::Vector3 target{0.f};
    engine::RoutineHandle arrowScaler;
    engine::WaitForEndOfFrame wfeof;
    bool isShooted = false;
    bool isBomb = false;  // a cannon ball
    engine::Vector3 startP{0.f}, curveHeight{0.f}, midPoint{0.f}, randomTargetPoint{0.f};
    float maxTime = 1.5f;
    float flyTime = 0.f;
    float directShotTime = 0.2f;
    bool directShot = false;
    engine::Transform* parentHand = nullptr;
    float dmgVal = 0.f;
    int playerFirstStartLevel = 1, enemyFirstStartLevel = 1;

    // Share of the flight after which a player's arrow tints the landing marker.
    static constexpr float kMarkerWarnShare = 0.8f;

    // Prepares the arrow for side `t`: damage, spread and blast force of the match.
    void Initilize(PlayerType t);
    // Shoots at `t` from `start` (castle archers). hitTarget: no spread. isOther: unused by the
    // flight.
    void Shot(const engine::Vector3& t, const engine::Vector3& start, bool hitTarget, bool isOther);
    // A fast shot exactly at `targetPos` in directShotTime (middle archers, cannoneers).
    void DirectShot(const engine::Vector3& targetPos, const engine::Vector3& start);
    void SetArrow(bool s);
    // Back in the hand: parented to `parent` at the given local pose, normal scale, explosion
    // effect back on the arrow. Stops a shrink still running from the last shot.
    void SetArrowToHand(engine::Transform* parent, const engine::Vector3& localPos,
                        const engine::Quaternion& localRot);
    void ActivateExplosive(bool isActive);
    // Shows or hides the arrow and its fire.
    void Enabled(bool isEnabled);
    // Started by the shooter at each draw: lights the fire of an armed arrow once it shows.
    engine::Routine EnableDisableParticeEffect();

    void StopArrow();
    // An explosion at the arrow: for an armed arrow the haptic, the disarming and the effect;
    // in every case the side hit loses one brick unit.
    void Explode(const engine::Vector3& point);
    void PlayExplosionEffect();
    void ResetExplosionEffect();
    void ResetScale();
    // Castle damage of one hit in brick units, truncated toward zero, at least one.
    int FindDamageValue(PlayerType type);

    // The hand pose an arrow rests in: -75 degrees about the vertical axis.
    static engine::Quaternion HandRotation();
    // In the air: shot and not yet stopped. A hidden arrow is not (it no longer moves).
    bool IsFlying() const { return isShooted && gameObject().activeInHierarchy(); }
    // Resting in the hand it was last put in, ready to be loosed.
    bool IsInHand() const { return !isShooted && parentHand && transform().parent() == parentHand; }

    // The side opposite to the shooter, whose castle a hit costs.
    PlayerType sideHit() const { return Opposite(source); }

  protected:
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

  private:
    void Move();
    engine::Routine ScaleAnimator();
    void AttachTo(engine::Transform* parent, bool atOrigin);
    void ExplodeArmed(bool armed);
    void ThrowSplinters();
    // An armed arrow's blast where it went off: the other side's bricks and characters within
    // explosionRadius (`spared` was struck by the arrow itself).
    void Blast(const StruckUnit* spared);
    // A cannon ball's hit: what it struck directly (a character or a castle) pays as a plain
    // arrow's hit, then the ball goes off (see Detonate).
    void BombHit(engine::GameObject& other, bool layerPair);
    // A cannon ball goes off where it is: the explosion, dust on the ground below, and the blast
    // on the other side's intact bricks and walking characters within explosionRadius (all but
    // `spared`, struck directly); then the ball is hidden until its cannon reloads.
    void Detonate(const StruckUnit* spared);
    bool inScaler_ = false;
};

}  // namespace game
