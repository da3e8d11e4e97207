/*
 * Carries a pooled character through one life and back to its pool. Initialize resets body,
 * speeds, material and arms; Enable then shows the figure, at once or through PopIn and Poper,
 * which switch the component on last. While it is on, Update watches for a deadly fall and runs
 * the kind's own hook, and GetHit takes health. Die switches the component off and starts
 * DieRoutine, which shrinks the figure, reports it to GameManager and restores the built scale for
 * the next send. The enabled flag is the shared gate: a disabled character takes neither damage
 * from GetHit nor healing.
 */
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraints.h"
#include "engine/audio/AudioSystem.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/MatchStats.h"
#include "game/framework/Cues.h"
#include "game/shooting/ArrowsParent.h"
#include "game/units/HealthBar.h"

namespace game {

using engine::Vector3;

namespace {

// Long enough to catch the eye, short enough that a volley's hits read one by one.
constexpr float kHitFlashSeconds = 0.15f;

bool MatchRunning() {
    GameManager& gm = GameManager::Get();
    return gm.isGameStarted;
}

Vector3 Lerp(Vector3 a, Vector3 b, float k) {
    return a + (b - a) * k;
}

}  // namespace

PlayerType Player::otherSide() const {
    return Opposite(character.playerType);
}

void Player::Awake() {
    if (!myObject) myObject = &gameObject();
    // The scale as built: pooled units are disabled before they ever start, and a giant's
    // figure is scaled up, so its rest scale must be known before its first death.
    startScale = transform().localScale();
    // Room for a level's arrows from the start: a pooled unit takes its own at its first send.
    test.reserve(ArrowsParent::kPerLevel);
}

void Player::Start() {
    started_ = true;
}

// --- Initialisation --------------------------------------------------------------------------

void Player::Initialize() {
    // A death still running from the last life would go on shrinking the reused figure and then
    // hide it.
    StopRoutine(dieRoutine);
    unreachable_ = nullptr;
    const GlobalSettings* gs = &GlobalSettings::Get();
    if (!myObject) myObject = &gameObject();
    myObject->layer = layer::ObjectsOf(character.playerType);

    if (!character.rigidbody) character.rigidbody = GetComponent<engine::Rigidbody>();
    if (!character.capsuleCollider)
        character.capsuleCollider = GetComponent<engine::CapsuleCollider>();
    if (!character.animator) character.animator = GetComponent<engine::Animator>();
    if (character.rigidbody) character.rigidbody->SetKinematic(true);
    if (engine::Animator* an = character.animator) {
        // The procedural rig binds its bones again when the animator comes back on.
        an->SetEnabled(false);
        an->SetEnabled(true);
        an->Rebind();
    }

    // The kind's row pairs pointers to members: entry i of speedFields is filled from entry i of
    // speedSettings, and an empty field entry is skipped.
    const UnitKind& kind = UnitKindOf(character.characterType);
    for (size_t i = 0; i < kind.speedFields.size(); ++i)
        if (kind.speedFields[i]) character.*(kind.speedFields[i]) = gs->*(kind.speedSettings[i]);

    // Takes off the death material that Die put on in the previous life.
    if (character.skinnedMesh && myMaterial) character.skinnedMesh->SetSharedMaterial(myMaterial);
    // Must come after the speeds are copied: a set-up that goes through NavigationSetUp hands
    // runSpeed and turnSpeed on to the agent.
    if (kind.setUp) kind.setUp(*this);

    // DieRoutine switched the collider off, so a reused character needs it back on.
    if (character.capsuleCollider) character.capsuleCollider->SetEnabled(true);
    SetCharacterWeapons();
    ragdoll.EnableRagdoll(false);
}

float Player::MaxHealth() const {
    // The shop's health track is the player's: the opponent's units keep the base health.
    if (character.playerType != PlayerType::Player) return 1.f;
    GameManager& gm = GameManager::Get();
    return gm.charactersHealth;
}

void Player::NavigationSetUp() {
    // Health goes back to full here, so calling this on a wounded unit also heals it.
    character.health = MaxHealth();
    if (!character.navAgent) character.navAgent = GetComponent<engine::NavAgent>();
    if (engine::NavAgent* agent = character.navAgent) {
        agent->SetSpeed(character.runSpeed);
        agent->SetAngularSpeed(character.turnSpeed);
        agent->SetAcceleration(GlobalSettings::Get().acceleration);
    }
}

void Player::PrepareToWalk() {
    NavigationSetUp();
    if (character.animator && character.navAgent)
        character.animator->SetFloat("RunSpeed", character.navAgent->speed() * 0.5f);
}

void Player::SetUpSwordsman() {
    // Fills character.health, which the health bar below is initialised with, so it has to come
    // first.
    PrepareToWalk();
    target = nullptr;
    fieldWaitDuration = GlobalSettings::Get().fieldWaitDuration;
    if (character.healthBar) {
        character.healthBar->Initialize(character.health);
        character.healthBar->gameObject().SetActive(false);  // until the first hit
    }
}

void Player::SetNavAgentEnabled(bool on) {
    if (character.navAgent) character.navAgent->SetEnabled(on);
}

void Player::SetAimWeight(float w) {
    if (aimConstraint) aimConstraint->weight = w;
}

// --- Showing ---------------------------------------------------------------------------------

void Player::Enable(bool OnlyEnable) {
    // Poper grows the figure to this scale, so it is read before the scale is set to zero below.
    localScale = transform().localScale();
    // A pop-in cut short leaves the scale at zero; the rest scale is the one to grow to.
    if (glm::length(localScale) == 0.f) localScale = startScale;
    if (OnlyEnable) {
        myObject->SetActive(true);
        SetEnabled(true);
        return;
    }
    // Zero scale before the object is shown, so that the figure does not appear at full size ahead
    // of the pop-in.
    transform().SetLocalScale(Vector3(0.f));
    SetNavAgentEnabled(false);
    myObject->SetActive(true);
    StartRoutine(PopIn());
    // A member brought onto the field by a send.
    if (!isCastleArcher()) MatchStats::current.of(character.playerType).unitsSent += 1;
}

engine::Routine Player::PopIn() {
    co_await engine::WaitForEndOfFrame{};
    co_await Poper();
}

engine::Routine Player::Poper() {
    // Sizes are compared by the length of the scale vector: a rest scale of (1, 1, 1) gives about
    // 1.73, and the first loop runs until about 2.24. Its lerp aims at 1.305 times rest, just past
    // the 1.295 limit, because a lerp only creeps up on its goal and might never reach a limit
    // equal to it. The second loop then shrinks the figure to within 1% of rest.
    const float target = glm::length(localScale);
    while (glm::length(transform().localScale()) < 1.295f * target) {
        // A 0.02 s frame gives k = 0.2, so the first step goes from 0 to 0.261 of the rest scale
        // and the second to about 0.47. The clamp makes a long frame land on the goal instead of
        // shooting past it.
        float k = std::clamp(10.f * engine::Time::deltaTime, 0.f, 1.f);
        transform().SetLocalScale(Lerp(transform().localScale(), localScale * 1.305f, k));
        co_await engine::NextFrame{};
    }
    while (glm::length(transform().localScale()) > 1.01f * target) {
        float k = std::clamp(5.f * engine::Time::deltaTime, 0.f, 1.f);
        transform().SetLocalScale(Lerp(transform().localScale(), localScale, k));
        co_await engine::NextFrame{};
    }
    if (const float hold = UnitKindOf(character.characterType).popInHold; hold > 0.f)
        co_await engine::WaitForSeconds{hold};
    // The agent was off while the figure grew. The component follows it, and from then on GetHit
    // and IsAvailableToGetAttacked treat the unit as in play.
    SetNavAgentEnabled(true);
    SetEnabled(true);
}

void Player::OnEnable() {
    isDead = false;
    const UnitKind& kind = UnitKindOf(character.characterType);
    if (kind.idlesWhenEnabled) SetAnimation(AttackerState::Idle);
    if (kind.enabled) kind.enabled(*this);
    // Never cancelled; each enabling adds one.
    InvokeRepeating([this] { ControlTarget(); }, 0.f, 2.f);
    // Arms the fall check in Update again, which a fall in an earlier life may have switched off.
    controlVelocity = true;
}

void Player::OnDisable() {
    if (const auto disabled = UnitKindOf(character.characterType).disabled) disabled(*this);
}

void Player::Update() {
    // A kinematic body only follows its transform (a block popping in carries its archers up),
    // so only a body left to physics can fall.
    engine::Rigidbody* rb = character.rigidbody;
    // Speed counts in either direction: a blast that throws the body up at 2 kills it just as a
    // drop at 2 does, while 1.75 exactly does not.
    if (controlVelocity && rb && !rb->isKinematic() &&
        std::abs(rb->velocity().y) > kFallDeathSpeed) {
        // A fall costs the character's own castle two bricks' worth of health.
        if (CastleControl* cm = CastleControl::current.get()) cm->SetCastleHealth(otherSide(), 2.f);
        engine::audio::PlayCueAt(cues::kFigureFall, transform().position());
        // Calls Die directly, because GetHit returns early for a castle archer during a match.
        Die(false);
        // Disarmed so that one fall is charged to the castle once, however long the body keeps its
        // speed.
        controlVelocity = false;
        return;
    }
    if (const auto update = UnitKindOf(character.characterType).update) update(*this);
}

// --- Animation -------------------------------------------------------------------------------

void Player::SetAnimation(AttackerState state) {
    // The order of the tests sets the priority. A raised shield gives 5 whatever state is asked
    // for, then a missing target gives 0, and only with a target does the state choose. Run, for
    // instance, gives 2 with a target and 0 without one.
    if (!character.animator) return;
    int value = 0;
    if (IsShield) {
        value = 5;
    } else if (!target) {
        value = 0;
    } else {
        switch (state) {
            case AttackerState::Idle:
                value = 0;
                break;
            case AttackerState::Run:
                value = 2;
                break;
            case AttackerState::Shield:
                value = 5;
                break;
            case AttackerState::Fight:
                value = 1;
                break;
            case AttackerState::Die:
                value = 4;
                break;
        }
    }
    character.animator->SetInteger("State", value);
}

// --- Hits ------------------------------------------------------------------------------------

engine::Transform* Player::GetHit(float damage, bool IgnoreShield) {
    // Every path returns a node, so the hitting arrow has something to attach to even when the hit
    // itself is ignored.
    engine::Transform* anchor = arrowParent ? arrowParent : &transform();
    if (!enabled()) return anchor;
    // During a match castle archers die only by falling or with their block.
    if (isCastleArcher() && MatchRunning()) return anchor;
    // The shield stops hits only while the match runs and only if the caller does not ask to
    // ignore it; the arrow then sticks in the shield.
    if (MatchRunning() && IsShield && !IgnoreShield) return shield ? &shield->transform() : anchor;
    GlobalSettings::Edit().PlayHaptic();
    if (character.skinnedMesh) character.skinnedMesh->Flash(kHitFlashSeconds);

    const UnitKind& kind = UnitKindOf(character.characterType);
    // The kind's factor scales the blow before it is taken: with health 1, a blow of 2 at a factor
    // of 0.25 leaves 0.5, and at 0.5 it kills.
    damage *= kind.damageTaken;
    character.health -= damage;
    const bool dead = character.health <= 0.f;
    // Switched off before the bar, the kind's hook and Die run, so a further hit returns at the
    // top and cannot kill the unit twice.
    if (dead) {
        character.health = 0.f;
        SetEnabled(false);
        SetNavAgentEnabled(false);
    }
    // SetHealth is given the scaled loss here, not the health that is left.
    if (kind.barShowsHits && character.healthBar) character.healthBar->SetHealth(damage);
    if (dead) {
        if (kind.fallen) kind.fallen(*this);
        Die(false);
    }
    return anchor;
}

void Player::GetBrickDamage(const Vector3& pos) {
    if (!enabled() || character.health <= 0.f) return;
    // The push comes before the hit and does not depend on it. A castle archer loses no health to
    // a brick during a match, but its body is now physical, so the fall check in Update can still
    // kill it.
    if (engine::Rigidbody* rb = character.rigidbody) {
        rb->SetKinematic(false);
        const GlobalSettings& gs = GlobalSettings::Get();
        rb->AddExplosionForce(gs.explosionForce, pos, gs.explosionRadius);
    }
    GetHit(1.f, false);
}

void Player::GetExposionDamage(float force, const Vector3& pos, float radius) {
    // Despite the name it takes no health; any death comes later from the fall check. There is no
    // enabled test, so a body that is already dying is thrown too.
    if (engine::Rigidbody* rb = character.rigidbody) {
        rb->SetKinematic(false);
        rb->AddExplosionForce(force, pos, radius);
    }
}

void Player::GetPushForce(float force, const Vector3& dir) {
    if (engine::Rigidbody* rb = character.rigidbody) {
        rb->SetKinematic(false);
        rb->AddForce(dir * force, engine::ForceMode::Force);
    }
}

void Player::EnableRigidbody(bool isEnabled) {
    if (character.rigidbody) character.rigidbody->SetKinematic(!isEnabled);
    if (character.capsuleCollider) character.capsuleCollider->SetTrigger(!isEnabled);
}

// --- Death -----------------------------------------------------------------------------------

void Player::Die(bool isEnd) {
    // A hidden object is already back in its pool, so it earns no coins and adds to no count.
    if (!myObject || !myObject->activeInHierarchy()) return;
    SetEnabled(false);
    if (character.playerType == PlayerType::AI && !isEnd)
        GameManager::Get().IncreaseCoins(CoinsResource::Kill);
    // Units lost: the side's field units (not its castle archers) killed while the match runs;
    // the losers settled at the match end are not counted.
    if (!isEnd && !isCastleArcher()) MatchStats::current.of(character.playerType).unitsLost += 1;
    // Archers lost: those that fell while the match ran, not the fallen castle's at its end.
    if (const GameManager* gm = GameManager::Find();
        gm && gm->isGameStarted && !isEnd && isCastleArcher())
        MatchStats::current.of(character.playerType).archersLost += 1;
    if (isCastleArcher()) SetProjectilesEnabled(false);
    // Seconds the body lies before it starts to vanish; kinds that sink begin at once. The value
    // reaches DieRoutine through the shared settings, so it is written before the routine starts.
    float wait = 2.f;
    if (UnitKindOf(character.characterType).sinksWhenDead) {
        wait = 0.f;
        EnableRigidbody(true);
    }
    GlobalSettings::Edit().disappearDuration = wait;
    SetAnimation(AttackerState::Die);
    if (character.skinnedMesh && GlobalSettings::Get().deathStickmenMaterial)
        character.skinnedMesh->SetSharedMaterial(GlobalSettings::Get().deathStickmenMaterial);
    isDead = true;
    // Has to come before the death routine is started, or it would stop that one too. It also cuts
    // off a pop-in, which would otherwise switch the agent and the component back on.
    StopAllRoutines();
    dieRoutine = StartRoutine(DieRoutine());
}

engine::Routine Player::DieRoutine() {
    const GlobalSettings& gs = GlobalSettings::Get();
    co_await engine::WaitForSeconds{gs.disappearDuration};
    // With the collider off and the body kinematic, physics no longer holds or moves the figure,
    // and the steps below can sink and shrink it freely.
    if (character.capsuleCollider) character.capsuleCollider->SetEnabled(false);
    if (character.rigidbody) character.rigidbody->SetKinematic(true);
    if (UnitKindOf(character.characterType).sinksWhenDead) {
        const float speed = gs.disappearSpeed;
        while (transform().position().y > 0.f) {
            transform().Translate(Vector3(0.f, -speed * engine::Time::deltaTime, 0.f));
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSeconds{0.5f};
    }
    // Each axis loses one unit of scale per second, so a figure of scale 1 is gone in about 1 s
    // and one of scale 2 in about 2 s.
    while (transform().localScale().y > 0.f) {
        transform().SetLocalScale(transform().localScale() - Vector3(engine::Time::deltaTime));
        co_await engine::NextFrame{};
    }
    GameManager::Get().ClearAttacker(character.playerType, character.characterType, myBlock);
    myObject->SetActive(false);
    // Restored only once the object is hidden, so the full size is not seen; the next Enable reads
    // it as the scale to grow to.
    transform().SetLocalScale(startScale);
}

void Player::DisableCharacter() {
    // Health is left alone: the unit is frozen, not killed, and no death routine starts.
    if (UnitKindOf(character.characterType).agentOffWhenFrozen) SetNavAgentEnabled(false);
    SetEnabled(false);
    target = nullptr;
}

void Player::RemoveFromBlock() {
    if (CastleControl* cm = CastleControl::current.get()) cm->RemoveBlockArcher(this);
}

bool Player::IsAvailableToGetAttacked() const {
    // Health alone is not enough: a unit still popping in can have full health while its component
    // is off.
    return character.health > 0.f && enabled();
}

// --- Healing ---------------------------------------------------------------------------------

void Player::GetHealed(float amount) {
    if (!enabled() || isCastleArcher()) return;
    if (healEffect) {
        healEffect->transform().SetLocalPosition(Vector3(0.f));
        healEffect->Play();
    }
    IncreaseHealth(amount);
}

void Player::IncreaseHealth(float amount) {
    // Tested again because this can be called without GetHealed.
    if (!enabled() || isCastleArcher()) return;
    const float maxHealth = MaxHealth();
    // Healing stops at full: health 0.4 plus 2 with a maximum of 1 gives 1.
    character.health = std::clamp(character.health + amount, 0.f, maxHealth);
    if (character.healthBar) character.healthBar->IncreaseHealth(character.health, maxHealth);
}

// --- Shields ---------------------------------------------------------------------------------

void Player::ShieldPose() {
    if (shield) shield->gameObject().SetActive(true);
    // Written directly instead of through SetAnimation, which could give 0 here for want of a
    // target if IsShield were not set.
    if (character.animator) character.animator->SetInteger("State", 5);
    if (bow) bow->SetActive(false);
    SetAimWeight(0.f);
}

void Player::BowPose() {
    // The aim weight that ShieldPose set to zero is not raised again here.
    if (character.animator) character.animator->SetInteger("State", 0);
    if (bow) bow->SetActive(true);
    if (shield) shield->gameObject().SetActive(false);
}

void Player::SetCharacterShield(bool enable) {
    // Set before the kind's hook runs, so that code called from the hook already sees the new
    // state.
    IsShield = enable;
    if (!enable) {
        DisableCharacterShield();
        return;
    }
    if (const auto up = UnitKindOf(character.characterType).shieldUp) up(*this);
}

void Player::DisableCharacterShield() {
    // Runs only the kind's hook; IsShield stays as it was unless the call came through
    // SetCharacterShield.
    if (const auto down = UnitKindOf(character.characterType).shieldDown) down(*this);
}

bool Player::CanUseShield() const {
    return enabled() && !IsShield && !isMyTurn;
}

// --- Gear, effects, unused fall check --------------------------------------------------------

void Player::UpgradeGear() {
    if (gearUpgradePs) gearUpgradePs->Play();
    Initialize();
}

void Player::CheckFallVelocity() {
    engine::Rigidbody* rb = character.rigidbody;
    if (!rb) return;
    collisionTimer += engine::Time::deltaTime;
    max = std::max(max, glm::length(rb->velocity()));
    if (collisionTimer >= 2.f || max > maxForceToDieWithFall) {
        if (max >= maxForceToDieWithFall) {
            GetHit(1.f, true);
            if (character.capsuleCollider) character.capsuleCollider->SetEnabled(false);
        } else {
            EnableRigidbody(false);
            collisionTimer = 0.f;
            max = 0.f;
        }
    }
}

void Player::PlayWalkingEffect(int foot) {
    if (!UnitKindOf(character.characterType).stepsRaiseDust || !giantWalkingEffect) return;
    // A negative index is refused before the cast, which would turn it into a huge number; an
    // index past the list or an empty entry is refused as well.
    if (foot < 0 || static_cast<size_t>(foot) >= foots.size() || !foots[static_cast<size_t>(foot)])
        return;
    // Taken off its parent so that the dust stays where the foot came down while the giant walks
    // on. One effect serves all the feet and is moved at each step.
    giantWalkingEffect->transform().SetParent(nullptr);
    giantWalkingEffect->transform().SetPosition(foots[static_cast<size_t>(foot)]->position());
    giantWalkingEffect->Play();
}

}  // namespace game
