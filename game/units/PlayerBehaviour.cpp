// Per-kind behaviour of the walking units and their targeting: attackers and giants run to their
// target on the field, stop at their distance, face it and strike on the blow of their fight
// animation; middle archers walk to their stand point and shoot straight volleys; cannoneers
// roll their cannon to 3 units short of their target and fire on their timers. Castle archers
// and middle archers only re-arm their fall check in ControlTarget.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavAgent.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/Cues.h"
#include "game/shooting/Arrow.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

namespace {

// Distances on the field are measured along the ground: a castle's attack point stands above
// it, and a unit reaches it when it stands in front of it.
float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A middle archer this close (along the ground) to its stand point stands there.
constexpr float kStandReach = 1.2f;

// A walking unit that has made no headway toward its target for this long takes another.
constexpr float kStuckSeconds = 1.5f;
constexpr float kStuckSpeed = 0.15f;

}  // namespace

void Player::ControlTarget() {
    if (isDead) return;
    // A unit settled at the match end is disabled in place and stays so.
    const bool walker = character.characterType == CharacterType::Attacker ||
                        character.characterType == CharacterType::Giant;
    if (walker && enabled()) {
        SetNavAgentEnabled(true);
        transform().SetParent(nullptr, true);
        GameManager& gm = GameManager::Get();
        SetTarget(gm.GetTarget(character.playerType, character.characterType));
        plusPosition = Vector3(0.f);
        if (character.characterType == CharacterType::Attacker) {
            // Odd members of the army spread sideways on the castle front.
            const int r = engine::Random::Range(-2, 2);
            const int i = gm.GetMyIndex(this, character.playerType);
            plusPosition = engine::math::kRight *
                           (static_cast<float>(r) * static_cast<float>(std::abs(i) % 2) * 0.5f);
        }
    }
    if (character.characterType == CharacterType::Cannonier && !midArcherTarget) {
        GameManager& gm = GameManager::Get();
        midArcherTarget = gm.GetMiddleArcherTarget(character.playerType, shootToCastle);
        const engine::Transform* before = target;
        SetTarget(gm.GetTarget(character.playerType, character.characterType));
        // The shot timers start again for a new target only: a cannoneer before a castle
        // keeps the same target from run to run and must get to its shot.
        if (target != before) {
            aimDuration = GlobalSettings::Get().middleArcherAimDuration;
            releaseDuration = GlobalSettings::Get().middleArcherWaitDuration;
        }
        stopPlayer = false;
    }
    controlVelocity = true;  // re-arms the fall check
}

void Player::SetTarget(const AttackersContainer& ac) {
    AttackersContainer chosen = ac;  // `ac` may be the match's shared answer
    // A unit found out of reach is not chased again: the other castle instead.
    if (chosen.player && chosen.player == unreachable_ && chosen.tt != TargetType::Castle)
        if (CastleControl* cm = CastleControl::current.get()) {
            const bool player = character.playerType == PlayerType::Player;
            chosen = {cm->AttackersTarget(otherSide()),
                      player ? kEnemyCastleTargetId : kPlayerCastleTargetId, TargetType::Castle};
        }
    if (chosen.player != target) stuckTimer_ = 0.f;  // headway is watched per target
    targetIndex = chosen.id;
    character.targetType = chosen.tt;
    target = chosen.player;
    if (character.characterType == CharacterType::MiddleArcher) {
        stopPlayer = false;
        aimDuration = GlobalSettings::Get().middleArcherAimDuration;
        releaseDuration = GlobalSettings::Get().middleArcherWaitDuration;
    }
    switch (character.characterType) {
        case CharacterType::Archer:
            break;
        case CharacterType::Cannonier:
            stopDistance = chosen.tt == TargetType::Giant ? 2.2f : 3.f;
            break;
        default:
            stopDistance =
                chosen.tt == TargetType::Giant ? 2.2f : GlobalSettings::Get().characterStopDistance;
            break;
    }
}

void Player::UpdateTarget(bool isChecking) {
    if (character.health <= 0.f) return;
    if (IsShield) {
        IsShield = false;
        DisableCharacterShield();
    }
    GameManager& gm = GameManager::Get();
    if (character.characterType == CharacterType::MiddleArcher) {
        if (!midArcherTarget) {
            aimDuration = GlobalSettings::Get().middleArcherAimDuration;
            releaseDuration = GlobalSettings::Get().middleArcherWaitDuration;
            midArcherTarget = gm.GetMiddleArcherTarget(character.playerType, shootToCastle);
            stopPlayer = false;
        }
        return;
    }
    if (!isChecking && gm.CanDamageTarget(character.playerType, targetIndex, character.targetType))
        return;
    SetTarget(gm.GetTarget(character.playerType, character.characterType));
}

void Player::CheckTarget() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanDamageTarget(character.playerType, targetIndex, character.targetType))
        UpdateTarget(true);
}

void Player::TakeNewTarget() {
    SetTarget(GameManager::Get().GetTarget(character.playerType, character.characterType));
}

void Player::FaceTarget() {
    rDistance = target ? TurnToward(target->position(), 5.f) : 0.f;
}

float Player::TurnToward(const Vector3& at, float rate) {
    const Vector3 to = at - transform().position();
    if (std::hypot(to.x, to.z) > 1e-4f) {
        const engine::Quaternion look = engine::math::LookRotation(Vector3(to.x, 0.f, to.z));
        transform().SetRotation(
            engine::math::Slerp(transform().rotation(), look, rate * engine::Time::deltaTime));
    }
    return GroundDistance(at, transform().position());
}

void Player::WatchHeadway() {
    engine::NavAgent* agent = character.navAgent;
    if (!agent || !target || agent->isStopped() || !agent->enabled()) {
        stuckTimer_ = 0.f;
        return;
    }
    const bool blocked = agent->isPathPartial() ||
                         (!agent->pathPending() && glm::length(agent->velocity()) < kStuckSpeed);
    stuckTimer_ = blocked ? stuckTimer_ + engine::Time::deltaTime : 0.f;
    if (stuckTimer_ < kStuckSeconds) return;
    stuckTimer_ = 0.f;
    if (character.targetType != TargetType::Castle) {
        // Another target, and never this one again in this life.
        unreachable_ = target;
        TakeNewTarget();
        return;
    }
    // Short of the castle front: another place along it.
    plusPosition = engine::math::kRight * (static_cast<float>(engine::Random::Range(-2, 2)) * 0.5f);
}

void Player::ManageAttacker() {
    if (isDead) return;
    engine::NavAgent* agent = character.navAgent;
    const bool moving = agent && !agent->isStopped();
    if (rDistance < stopDistance) {
        if (moving) {
            agent->SetStopped(true);
            character.attackerState = AttackerState::Fight;
        }
    } else if (IsShield) {
        if (moving) {
            agent->SetStopped(true);
            character.attackerState = AttackerState::Shield;
        }
    } else if (agent && agent->isStopped()) {
        agent->SetStopped(false);
        character.attackerState = AttackerState::Run;
    }
    FaceTarget();
    SetAnimation(character.attackerState);
    if (target && agent) {
        Vector3 to = target->position();
        if (character.targetType == TargetType::Castle) to += plusPosition;
        agent->SetDestination(to);
    }
    WatchHeadway();
}

void Player::ManageGiant() {
    if (isDead) return;
    engine::NavAgent* agent = character.navAgent;
    if (rDistance < stopDistance) {
        if (agent && !agent->isStopped()) {
            agent->SetStopped(true);
            character.attackerState = AttackerState::Fight;
        }
    } else if (agent && agent->isStopped()) {
        agent->SetStopped(false);
        character.attackerState = AttackerState::Run;
    }
    FaceTarget();
    SetAnimation(character.attackerState);
    if (target && agent && rDistance != 0.f)
        agent->SetDestination(target->position() + plusPosition);
    WatchHeadway();
}

void Player::ManageMiddleArcher() {
    if (midArcherTarget || shootToCastle) {
        MiddleArcherShooting();
        return;
    }
    // On the way to the stand point.
    engine::NavAgent* agent = character.navAgent;
    rDistance = GroundDistance(targetToStop, transform().position());
    if (rDistance > kStandReach) {
        if (agent && agent->isStopped()) {
            SetAimWeight(0.f);
            agent->SetDestination(targetToStop);
            agent->SetStopped(false);
            character.attackerState = AttackerState::Run;
            SetAnimation(AttackerState::Run);
        }
        TurnToward(targetToStop, 5.f);
        return;
    }
    if (agent && !agent->isStopped()) {
        agent->SetStopped(true);
        SetAimWeight(1.f);
        character.attackerState = AttackerState::Idle;
        SetAnimation(AttackerState::Idle);
    }
    shootToCastle = true;  // standing: from now on it shoots, at the castle when nothing else
}

void Player::MiddleArcherShooting() {
    const GlobalSettings& gs = GlobalSettings::Get();
    const float dt = engine::Time::deltaTime;
    engine::NavAgent* agent = character.navAgent;
    if (agent && !agent->isStopped()) {
        agent->SetStopped(true);
        SetAimWeight(1.f);
        character.attackerState = AttackerState::Idle;
        SetAnimation(AttackerState::Idle);
    }
    if (releaseDuration > 0.f) {
        // Between volleys; at the end of the wait the next target is taken and the arrows drawn.
        releaseDuration -= dt;
        if (releaseDuration > 0.f) return;
        aimDuration = gs.middleArcherAimDuration;
        GameManager& gm = GameManager::Get();
        midArcherTarget = gm.GetMiddleArcherTarget(character.playerType, shootToCastle);
        isMyTurn = true;
        timer = 0.f;
        if (bow && !bow->activeSelf()) bow->SetActive(true);
        NockProjectiles(midArcherTarget != nullptr);
        return;
    }
    // Aiming: the marker `target` follows what is shot at, the draw is held at its end.
    if (midArcherTarget && target) rDistance = TurnToward(target->position(), 5.f);
    aimDuration -= dt;
    if (!midArcherTarget) UpdateMiddleCharacterTarget();
    if (midArcherTarget && target) target->SetPosition(midArcherTarget->position());
    InputDrag(0.f, 0.f);
    if (aimDuration > 0.f) return;
    releaseDuration = gs.middleArcherWaitDuration;
    const Vector3 at = target->position() + Vector3(0.f, 0.5f, 0.f);
    bool loosed = false;
    for (Arrow* a : test)
        if (a && a->gameObject().activeInHierarchy()) {
            a->DirectShot(at, a->transform().position());
            loosed = true;
        }
    if (loosed) engine::audio::PlayCueAt(cues::kBowRelease, transform().position());
    if (character.animator) character.animator->SetInteger("State", 0);
    isMyTurn = false;
    SetAimWeight(0.f);
    timer = 0.f;
}

void Player::UpdateMiddleCharacterTarget() {
    if (midArcherTarget) return;
    midArcherTarget = GameManager::Get().GetMiddleArcherTarget(character.playerType, shootToCastle);
    stopPlayer = false;
}

void Player::ManageCannoneer() {
    engine::NavAgent* agent = character.navAgent;
    if (rDistance < stopDistance) {
        if (agent && !agent->isStopped()) agent->SetStopped(true);
        CannoneerShootingManager();
    } else if (agent && agent->isStopped()) {
        agent->SetStopped(false);
    }
    if (!target) {  // given up while aiming: walks again with the next target
        rDistance = 0.f;
        return;
    }
    FaceTarget();
    // The figure behind the cannon walks while the cannon rolls and stands while it fires.
    const bool rolling = agent && agent->enabled() && !agent->isStopped();
    character.attackerState = rolling ? AttackerState::Run : AttackerState::Idle;
    SetAnimation(character.attackerState);
    if (agent) {
        Vector3 to = target->position();
        if (character.targetType == TargetType::Castle) to += plusPosition;
        agent->SetDestination(to);
    }
}

void Player::CannoneerShootingManager() {
    const GlobalSettings& gs = GlobalSettings::Get();
    const float dt = engine::Time::deltaTime;
    if (releaseDuration > 0.f) {
        // Reloading; at its end a ball goes into the muzzle (only when there is a target).
        releaseDuration -= dt;
        if (releaseDuration > 0.f) return;
        hasPlayedAnim = false;
        aimDuration = gs.middleArcherAimDuration;
        NockProjectiles(target != nullptr);
        return;
    }
    if (!target) return;
    // A unit shot at that died: the shot is given up and the cannoneer walks to the next.
    if (Player* aimedAt = target->gameObject().GetComponent<Player>(); aimedAt && aimedAt->isDead) {
        target = nullptr;
        if (character.navAgent) character.navAgent->SetStopped(false);
        UpdateTarget(false);
        return;
    }
    rDistance = TurnToward(target->position(), 2.f);
    aimDuration -= dt;
    if (weaponParent) weaponParent->LookAt(target->position() + Vector3(0.f, 0.5f, 0.f));
    if (aimDuration < 0.25f && !hasPlayedAnim) {
        if (extraAnimator) extraAnimator->SetTrigger("ShotCannon");
        if (character.animator) character.animator->SetTrigger("ShotCannon");
        if (giantWalkingEffect && giantWalkingEffect->isPlaying()) giantWalkingEffect->Stop(true);
        hasPlayedAnim = true;
    }
    if (aimDuration > 0.f) return;
    releaseDuration = gs.middleArcherWaitDuration;
    const Vector3 at = target->position() + Vector3(0.f, 0.5f, 0.f);
    for (Arrow* a : test)
        if (a && a->gameObject().activeInHierarchy()) a->DirectShot(at, a->transform().position());
    if (giantWalkingEffect) giantWalkingEffect->Play();
    engine::audio::PlayCueAt(cues::kCannon, transform().position());
}

void Player::AttackerGiveDamage() {
    if (!target || !enabled()) return;
    if (character.navAgent && !character.navAgent->isStopped()) return;
    engine::audio::PlayCueAt(cues::kSwordClash, transform().position());
    if (character.targetType == TargetType::Castle) {
        // A blow at a castle goes straight to its health.
        if (CastleControl* cm = CastleControl::current.get())
            cm->SetHealth(otherSide(), -swordCastleDamage);
        return;
    }
    GameManager& gm = GameManager::Get();
    if (gm.CanDamageTarget(character.playerType, targetIndex, character.targetType))
        gm.DamageTarget(character.playerType, targetIndex, swordCharacterDamage,
                        character.targetType);
    else
        SetTarget(gm.GetTarget(character.playerType, character.characterType));
}

}  // namespace game
