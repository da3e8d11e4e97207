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
    return character.playerType == PlayerType::Player ? PlayerType::AI : PlayerType::Player;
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
    StopRoutine(dieRoutine);
    unreachable_ = nullptr;
    const GlobalSettings* gs = &GlobalSettings::Get();
    const bool player = character.playerType == PlayerType::Player;
    if (!myObject) myObject = &gameObject();
    myObject->layer = layer::ObjectsOf(character.playerType);

    if (isCastleArcher()) {
        if (CastleControl* cm = CastleControl::current.get()) {
            engine::GameObject* aim = cm->AimPoint(player ? PlayerType::Player : PlayerType::AI);
            if (aim) target = &aim->transform();
        }
    }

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

    const UnitKind& kind = UnitKindOf(character.characterType);
    for (size_t i = 0; i < kind.speedFields.size(); ++i)
        if (kind.speedFields[i]) character.*(kind.speedFields[i]) = gs->*(kind.speedSettings[i]);

    if (character.skinnedMesh && myMaterial) character.skinnedMesh->SetSharedMaterial(myMaterial);

    switch (character.characterType) {
        case CharacterType::Archer:
            if (character.rigidbody) character.rigidbody->SetKinematic(true);
            if (character.capsuleCollider) character.capsuleCollider->SetTrigger(true);
            character.health = 1.f;
            myBlock = transform().GetSiblingIndex();
            SetAimSettings();
            maxForceToDieWithFall = gs->maxForceToDieWithFall;
            maxForceToDamageWithFall = gs->maxForceToDamagewithFall;
            InitializeProjectiles();
            break;
        case CharacterType::Attacker:
        case CharacterType::Giant:
            NavigationSetUp();
            if (character.animator && character.navAgent)
                character.animator->SetFloat("RunSpeed", character.navAgent->speed() * 0.5f);
            target = nullptr;
            fieldWaitDuration = gs->fieldWaitDuration;
            if (character.healthBar) {
                character.healthBar->Initialize(character.health);
                character.healthBar->gameObject().SetActive(false);  // until the first hit
            }
            break;
        case CharacterType::MiddleArcher:
            NavigationSetUp();
            if (character.animator && character.navAgent)
                character.animator->SetFloat("RunSpeed", character.navAgent->speed() * 0.5f);
            SetAimSettings();
            shootToCastle = false;
            InitializeProjectiles();
            if (character.healthBar) character.healthBar->Initialize(character.health);
            break;
        case CharacterType::Cannonier:
            if (propeller) propeller->SetActive(true);
            if (extraAnimator) extraAnimator->gameObject().SetActive(true);
            // A cannoneer sent again looks for its targets afresh.
            target = nullptr;
            midArcherTarget = nullptr;
            NavigationSetUp();
            if (character.healthBar) character.healthBar->Initialize(character.health);
            break;
    }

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
    character.health = MaxHealth();
    if (!character.navAgent) character.navAgent = GetComponent<engine::NavAgent>();
    if (engine::NavAgent* agent = character.navAgent) {
        agent->SetSpeed(character.runSpeed);
        agent->SetAngularSpeed(character.turnSpeed);
        agent->SetAcceleration(GlobalSettings::Get().acceleration);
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
    localScale = transform().localScale();
    // A pop-in cut short leaves the scale at zero; the rest scale is the one to grow to.
    if (glm::length(localScale) == 0.f) localScale = startScale;
    if (OnlyEnable) {
        myObject->SetActive(true);
        SetEnabled(true);
        return;
    }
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
    const float target = glm::length(localScale);
    while (glm::length(transform().localScale()) < 1.295f * target) {
        float k = std::clamp(10.f * engine::Time::deltaTime, 0.f, 1.f);
        transform().SetLocalScale(Lerp(transform().localScale(), localScale * 1.305f, k));
        co_await engine::NextFrame{};
    }
    while (glm::length(transform().localScale()) > 1.01f * target) {
        float k = std::clamp(5.f * engine::Time::deltaTime, 0.f, 1.f);
        transform().SetLocalScale(Lerp(transform().localScale(), localScale, k));
        co_await engine::NextFrame{};
    }
    if (character.characterType == CharacterType::Attacker) co_await engine::WaitForSeconds{1.f};
    SetNavAgentEnabled(true);
    SetEnabled(true);
}

void Player::OnEnable() {
    isDead = false;
    if (character.characterType != CharacterType::Cannonier) SetAnimation(AttackerState::Idle);
    if (character.characterType == CharacterType::MiddleArcher) {
        aimDuration = GlobalSettings::Get().middleArcherAimDuration;
        releaseDuration = GlobalSettings::Get().middleArcherWaitDuration;
        GameManager& gm = GameManager::Get();
        midArcherTarget = gm.GetMiddleArcherTarget(character.playerType, shootToCastle);
        if (!midArcherTarget && character.navAgent) {
            // Nothing to shoot at yet: to the stand point first.
            character.navAgent->SetDestination(targetToStop);
            character.navAgent->SetStopped(false);
            character.attackerState = AttackerState::Run;
            SetAnimation(AttackerState::Run);
            SetAimWeight(0.f);
        }
        stopPlayer = false;
    }
    if (isCastleArcher()) SubscribeInput();
    // Never cancelled; each enabling adds one.
    InvokeRepeating([this] { ControlTarget(); }, 0.f, 2.f);
    controlVelocity = true;
}

void Player::OnDisable() {
    if (isCastleArcher()) UnsubscribeInput();
    if (character.characterType == CharacterType::Attacker ||
        character.characterType == CharacterType::Giant) {
        SetNavAgentEnabled(false);
        if (character.animator) character.animator->SetInteger("State", 0);
    }
}

void Player::Update() {
    // A kinematic body only follows its transform (a block popping in carries its archers up),
    // so only a body left to physics can fall.
    engine::Rigidbody* rb = character.rigidbody;
    if (controlVelocity && rb && !rb->isKinematic() &&
        std::abs(rb->velocity().y) > kFallDeathSpeed) {
        // A fall costs the character's own castle two bricks' worth of health.
        if (CastleControl* cm = CastleControl::current.get()) cm->SetCastleHealth(otherSide(), 2.f);
        engine::audio::PlayCueAt(cues::kFigureFall, transform().position());
        Die(false);
        controlVelocity = false;
        return;
    }
    if (const auto update = UnitKindOf(character.characterType).update) update(*this);
}

// --- Animation -------------------------------------------------------------------------------

void Player::SetAnimation(AttackerState state) {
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
    engine::Transform* anchor = arrowParent ? arrowParent : &transform();
    if (!enabled()) return anchor;
    // During a match castle archers die only by falling or with their block.
    if (isCastleArcher() && MatchRunning()) return anchor;
    if (MatchRunning() && IsShield && !IgnoreShield) return shield ? &shield->transform() : anchor;
    GlobalSettings::Edit().PlayHaptic();
    if (character.skinnedMesh) character.skinnedMesh->Flash(kHitFlashSeconds);

    if (character.characterType == CharacterType::Giant) damage *= 3.f;
    character.health -= damage;
    const bool dead = character.health <= 0.f;
    if (dead) {
        character.health = 0.f;
        SetEnabled(false);
        SetNavAgentEnabled(false);
    }

    switch (character.characterType) {
        case CharacterType::MiddleArcher:
            if (character.healthBar) character.healthBar->SetHealth(damage);
            if (dead) {
                SetAimWeight(0.f);
                SetProjectilesEnabled(false);
                SetNavAgentEnabled(false);
                Die(false);
            }
            break;
        case CharacterType::Giant:
        case CharacterType::Attacker:
            if (character.healthBar) character.healthBar->SetHealth(damage);
            if (dead) Die(false);
            break;
        case CharacterType::Archer:
            if (dead) {
                if (MatchRunning()) RemoveFromBlock();
                Die(false);
            }
            break;
        case CharacterType::Cannonier:
            if (character.healthBar) character.healthBar->SetHealth(damage);
            if (dead) {
                SetProjectilesEnabled(false);
                if (propeller) propeller->SetActive(false);
                if (extraAnimator) extraAnimator->gameObject().SetActive(false);
                SetNavAgentEnabled(false);
                Die(false);
            }
            break;
    }
    return anchor;
}

void Player::GetBrickDamage(const Vector3& pos) {
    if (!enabled() || character.health <= 0.f) return;
    if (engine::Rigidbody* rb = character.rigidbody) {
        rb->SetKinematic(false);
        const GlobalSettings& gs = GlobalSettings::Get();
        rb->AddExplosionForce(gs.explosionForce, pos, gs.explosionRadius);
    }
    GetHit(1.f, false);
}

void Player::GetExposionDamage(float force, const Vector3& pos, float radius) {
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
    float wait = 2.f;
    if (character.characterType == CharacterType::Cannonier) {
        wait = 0.f;
        EnableRigidbody(true);
    }
    GlobalSettings::Edit().disappearDuration = wait;
    SetAnimation(AttackerState::Die);
    if (character.skinnedMesh && GlobalSettings::Get().deathStickmenMaterial)
        character.skinnedMesh->SetSharedMaterial(GlobalSettings::Get().deathStickmenMaterial);
    isDead = true;
    StopAllRoutines();
    dieRoutine = StartRoutine(DieRoutine());
}

engine::Routine Player::DieRoutine() {
    const GlobalSettings& gs = GlobalSettings::Get();
    co_await engine::WaitForSeconds{gs.disappearDuration};
    if (character.capsuleCollider) character.capsuleCollider->SetEnabled(false);
    if (character.rigidbody) character.rigidbody->SetKinematic(true);
    if (character.characterType == CharacterType::Cannonier) {
        const float speed = gs.disappearSpeed;
        while (transform().position().y > 0.f) {
            transform().Translate(Vector3(0.f, -speed * engine::Time::deltaTime, 0.f));
            co_await engine::NextFrame{};
        }
        co_await engine::WaitForSeconds{0.5f};
    }
    while (transform().localScale().y > 0.f) {
        transform().SetLocalScale(transform().localScale() - Vector3(engine::Time::deltaTime));
        co_await engine::NextFrame{};
    }
    GameManager::Get().ClearAttacker(character.playerType, character.characterType, myBlock);
    myObject->SetActive(false);
    transform().SetLocalScale(startScale);
}

void Player::DisableCharacter() {
    if (character.characterType == CharacterType::Attacker ||
        character.characterType == CharacterType::Giant ||
        character.characterType == CharacterType::Cannonier)
        SetNavAgentEnabled(false);
    SetEnabled(false);
    target = nullptr;
}

void Player::RemoveFromBlock() {
    if (CastleControl* cm = CastleControl::current.get()) cm->RemoveBlockArcher(this);
}

bool Player::IsAvailableToGetAttacked() const {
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
    if (!enabled() || isCastleArcher()) return;
    const float maxHealth = MaxHealth();
    character.health = std::clamp(character.health + amount, 0.f, maxHealth);
    if (character.healthBar) character.healthBar->IncreaseHealth(character.health, maxHealth);
}

// --- Shields ---------------------------------------------------------------------------------

void Player::ShieldPose() {
    if (shield) shield->gameObject().SetActive(true);
    if (character.animator) character.animator->SetInteger("State", 5);
    if (bow) bow->SetActive(false);
    SetAimWeight(0.f);
}

void Player::SetCharacterShield(bool enable) {
    IsShield = enable;
    if (!enable) {
        DisableCharacterShield();
        return;
    }
    switch (character.characterType) {
        case CharacterType::Archer:
            if (timer == 0.f) ShieldPose();  // not in the middle of an aim
            break;
        case CharacterType::Attacker:
            ShieldPose();
            break;
        case CharacterType::Giant:
            if (character.animator) character.animator->SetInteger("State", 5);
            // An empty target: the giant stands still behind its shield.
            target = nullptr;
            targetIndex = 108;
            character.targetType = TargetType::Character;
            if (character.navAgent) character.navAgent->SetStopped(true);
            if (shield) shield->gameObject().SetActive(true);
            if (sword) sword->SetActive(false);
            break;
        case CharacterType::MiddleArcher:
            ShieldPose();
            if (character.navAgent) character.navAgent->SetStopped(true);
            break;
        case CharacterType::Cannonier:
            break;
    }
}

void Player::DisableCharacterShield() {
    switch (character.characterType) {
        case CharacterType::Archer:
            if (character.animator) character.animator->SetInteger("State", 0);
            if (bow) bow->SetActive(true);
            if (shield) shield->gameObject().SetActive(false);
            EnableRigidbody(false);
            break;
        case CharacterType::Attacker:
            if (enabled() && character.navAgent) character.navAgent->SetStopped(false);
            TakeNewTarget();
            if (shield) shield->gameObject().SetActive(true);
            if (character.capsuleCollider) character.capsuleCollider->SetEnabled(true);
            break;
        case CharacterType::Giant:
            if (enabled() && character.navAgent) character.navAgent->SetStopped(false);
            if (shield) shield->gameObject().SetActive(true);
            TakeNewTarget();
            break;
        case CharacterType::MiddleArcher:
            if (character.animator) character.animator->SetInteger("State", 0);
            if (bow) bow->SetActive(true);
            if (shield) shield->gameObject().SetActive(false);
            if (character.navAgent) character.navAgent->SetStopped(false);
            break;
        case CharacterType::Cannonier:
            break;
    }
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
    if (character.characterType != CharacterType::Giant || !giantWalkingEffect) return;
    if (foot < 0 || static_cast<size_t>(foot) >= foots.size() || !foots[static_cast<size_t>(foot)])
        return;
    giantWalkingEffect->transform().SetParent(nullptr);
    giantWalkingEffect->transform().SetPosition(foots[static_cast<size_t>(foot)]->position());
    giantWalkingEffect->Play();
}

}  // namespace game
