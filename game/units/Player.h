#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "game/core/Struck.h"
#include "game/core/Types.h"
#include "game/units/BowsParent.h"
#include "game/units/Character.h"

namespace engine {
class AimConstraint;
class ParticleSystem;
}  // namespace engine

namespace game {

class Arrow;
struct AttackersContainer;

// The combat character of every unit kind on both sides: castle archers, sword attackers,
// giants, middle archers and cannoneers. Characters are pooled: a dead one vanishes, goes back
// to its pool (object hidden, component disabled) and can be sent again.
//
// Player holds what every kind shares; what a kind does of its own (set-up, arming, each frame,
// targeting, hits, shields) is in its file game/units/Kind*.cpp, reached through the hooks of its
// row in UnitKinds.h.
//
// Files: Player.cpp (life cycle, hits, death, healing, shields), PlayerWeapons.cpp (arming,
// aim rig, projectiles, explosives), PlayerArcher.cpp (the shot handlers of castle archers),
// PlayerBehaviour.cpp (targeting and the steps the walking kinds share).
class Player : public StruckUnit {
  public:
    Character character;
    RagDoll ragdoll;
    engine::Transform* weaponParent = nullptr;
    engine::Transform* weaponArrowParent = nullptr;
    std::vector<Arrow*> test;  // this character's own projectiles
    engine::GameObject* bow = nullptr;
    engine::GameObject* sword = nullptr;
    engine::GameObject* myObject = nullptr;
    BowsParent* shield = nullptr;
    engine::Transform* target = nullptr;  // scene nodes live as long as the scene
    engine::Transform* spin = nullptr;
    engine::Vector3 pp{0.f};
    engine::Vector3 plusPosition{0.f};
    engine::Transform* arrowParent = nullptr;
    float timer = 0.f;
    engine::AimConstraint* aimConstraint = nullptr;
    int difficulty = 0;
    float swordCharacterDamage = 0.f;
    float swordCastleDamage = 0.f;
    int targetIndex = 0;
    engine::ParticleSystem* gearUpgradePs = nullptr;
    float timeToAttack = 5.f;
    int myBlock = 0;
    float stopDistance = 0.f;
    engine::ParticleSystem* healEffect = nullptr;
    bool hasTarget = false;
    bool IsShield = false;
    bool isAttacked = false;
    float fieldWaitDuration = 0.f;
    engine::Animator* extraAnimator = nullptr;
    engine::Material* myMaterial = nullptr;
    bool isMyTurn = false;
    float collisionTimer = 0.f;
    float maxForceToDieWithFall = 0.f;
    float maxForceToDamageWithFall = 0.f;
    float max = 0.f;
    engine::ParticleSystem* giantWalkingEffect = nullptr;
    std::vector<engine::Transform*> foots;
    float aimDuration = 0.f;
    float releaseDuration = 0.f;
    engine::Transform* midArcherTarget = nullptr;
    bool stopPlayer = false;
    engine::Vector3 localScale{1.f};
    engine::Vector3 targetToStop{0.f};
    engine::GameObject* propeller = nullptr;
    engine::Vector3 startScale{1.f};
    bool controlVelocity = true;
    bool targetIsDead = false;
    float rDistance = 0.f;
    engine::Vector3 lookPos{0.f};
    engine::Quaternion rotation{1, 0, 0, 0};
    bool shootToCastle = false;
    bool hasPlayedAnim = false;
    engine::RoutineHandle dieRoutine;
    bool isDead = false;

    // Vertical speed above which a character dies of its fall.
    static constexpr float kFallDeathSpeed = 1.75f;

    // --- Life cycle (Player.cpp) ---

    // Prepares the character for use (layer, bodies, speeds, material, per-kind set-up, arms).
    // Called on pool creation, on every spawn and by UpgradeGear; leaves the object as it is.
    void Initialize();
    // Shows the character. OnlyEnable: at once; otherwise at zero scale with the pop-in, the
    // component being enabled only when the pop-in is over.
    void Enable(bool OnlyEnable);
    // Sets "State" from the state, the shield and the target (see the rules in Player.cpp).
    void SetAnimation(AttackerState state);
    // Applies damage; returns the node the hitting arrow attaches to (the shield's when the
    // shield stopped it). Ignored by disabled characters and by castle archers mid-match.
    engine::Transform* GetHit(float damage, bool IgnoreShield) override;
    bool Shielded() const override { return IsShield; }
    // A loose brick struck the character at `pos`: explosion push and 1 damage.
    void GetBrickDamage(const engine::Vector3& pos);
    // Makes the body physical and applies an explosion force.
    void GetExposionDamage(float force, const engine::Vector3& pos, float radius);
    // Makes the body physical and pushes it by dir * force.
    void GetPushForce(float force, const engine::Vector3& dir);
    // true: physical body, solid collider; false: kinematic body, trigger collider.
    void EnableRigidbody(bool isEnabled);
    // Starts the death (nothing when the object is hidden). isEnd: the match is over and no kill
    // coins are paid.
    void Die(bool isEnd);
    // Freezes a living unit in place (winning side at the end of a match).
    void DisableCharacter();
    // Takes this castle archer off its block's list.
    void RemoveFromBlock();
    // Health above 0 and component enabled.
    bool IsAvailableToGetAttacked() const;
    void GetHealed(float amount);
    void IncreaseHealth(float amount);
    void SetCharacterShield(bool enable);
    void DisableCharacterShield();
    bool CanUseShield() const;
    // Plays the upgrade effect and initialises again (new arrows level).
    void UpgradeGear();
    // Unused fall check kept for the scene to bind (see Player.cpp).
    void CheckFallVelocity();
    // Giants: plays the footstep dust at foot `foot`.
    void PlayWalkingEffect(int foot);

    // --- Weapons, aim rig and castle-archer input (PlayerWeapons.cpp) ---

    void SetCharacterWeapons();
    void SetAimSettings();
    void ActivateExplosive(bool isActive);
    bool HasExplosive() const;
    void DisableExplosivesEffect();
    // Shows (true) or hides every projectile in `test`.
    void SetProjectilesEnabled(bool enabled);
    // Prepares every projectile in `test` for this character's side.
    void InitializeProjectiles();
    // The player's events (castle archers of side Player).
    void InputDown(float x, float y);
    void InputDrag(float x, float y);
    void InputEnded(float x, float y);
    void InputCanceled(float x, float y);
    // The opponent's events (castle archers of side AI).
    void InputDownAI(float x, float y);
    void InputDragAI(float x, float y);
    void InputUpAI(float x, float y);
    // The release of either side: the drawn arrows fly at `aim`'s position (none without it).
    void LooseDrawnArrows(engine::GameObject* aim);
    // Joins / leaves the side's input events (castle archers only).
    void SubscribeInput();
    void UnsubscribeInput();

    // --- Targeting (PlayerBehaviour.cpp) ---

    // Every 2 s while the unit lives: the kind's own check, then the fall check is armed again.
    void ControlTarget();
    // Takes the target of `ac` (copied at once) and the stop distance it calls for.
    void SetTarget(const AttackersContainer& ac);
    // Re-chooses when the target can no longer be hurt (always with isChecking); drops a shield.
    void UpdateTarget(bool isChecking);
    void CheckTarget();
    // A walking unit's next target from the match controller (after a shield drops).
    void TakeNewTarget();
    // The sword blow of attackers and giants, on the blow of their fight animation.
    void AttackerGiveDamage();
    // The middle archer's shot animation calls it at the release: a target that was lost
    // (none) is looked for again (KindMiddleArcher.cpp).
    void UpdateMiddleCharacterTarget();
    // Puts every projectile of `test` back in the hand, collider off, shown or hidden by `show`,
    // and restarts its fire effect (the draw of archers, middle archers and cannoneers).
    void NockProjectiles(bool show);
    void NockLanded();

    // --- Steps the kinds' files build on ---

    // A walking unit leaves its group (off the anchor, agent on) and takes the match's target.
    void LeaveGroupForTarget();
    // Turns toward the target and measures rDistance to it (0 without one).
    void FaceTarget();
    // Turns toward `at` along the ground by the share rate * frame time; returns the ground
    // distance to it.
    float TurnToward(const engine::Vector3& at, float rate);
    // Distance along the ground from this unit to `at`.
    float GroundDistanceTo(const engine::Vector3& at) const;
    // A unit that cannot get on toward its target (no path to it, or jammed) takes another.
    void WatchHeadway();
    // Health from the match, and the agent's speeds from the character's.
    void NavigationSetUp();
    // NavigationSetUp, and the run animation paced to the agent.
    void PrepareToWalk();
    // Attackers and giants: ready to walk, no target yet, health bar hidden until the first hit.
    void SetUpSwordsman();
    // Arms with a sword, or a bow and its arrows; each with the shield of model index `gear`.
    void ArmSword(int gear);
    void ArmBow(int gear);
    // Takes this character's projectiles of model level `level` from its hand pool into `test`.
    void BuildProjectiles(int level);
    // Puts every projectile in `test` on layer `layer`, so that it meets the other side.
    void ProjectilesOnLayer(int layer);
    // The shield pose (shield shown, bow hidden, no aim) and back to the bow.
    void ShieldPose();
    void BowPose();
    void SetNavAgentEnabled(bool on);
    void SetAimWeight(float w);

    // The side opposite to this character's.
    PlayerType otherSide() const;
    // Full health of a unit of this character's side.
    float MaxHealth() const;
    bool isCastleArcher() const override {
        return character.characterType == CharacterType::Archer;
    }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    engine::Routine PopIn();
    engine::Routine Poper();
    engine::Routine DieRoutine();

    bool started_ = false;
    int controlTargetSchedule_ = 0;
    float stuckTimer_ = 0.f;
    engine::Transform* unreachable_ = nullptr;  // a target found out of reach in this life
};

}  // namespace game
