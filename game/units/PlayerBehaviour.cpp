// Targeting, and the steps the walking kinds share: facing and measuring along the ground,
// watching for headway, leaving the group for a target, the sword blow. Each kind's own
// behaviour is in its file (Kind*.cpp).
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/core/CastleControl.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/Cues.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

// Distances on the field are measured along the ground: a castle's attack point stands above
// it, and a unit reaches it when it stands in front of it.
float GroundDistance(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// A walking unit that has made no headway toward its target for this long takes another.
constexpr float kStuckSeconds = 1.5f;
constexpr float kStuckSpeed = 0.15f;

}  // namespace

void Player::ControlTarget() {
    if (isDead) return;
    if (const auto think = UnitKindOf(character.characterType).think) think(*this);
    controlVelocity = true;  // re-arms the fall check
}

void Player::LeaveGroupForTarget() {
    SetNavAgentEnabled(true);
    transform().SetParent(nullptr, true);
    SetTarget(GameManager::Get().GetTarget(character.playerType, character.characterType));
    plusPosition = Vector3(0.f);
}

void Player::SetTarget(const AttackersContainer& ac) {
    AttackersContainer chosen = ac;  // `ac` may be the match's shared answer
    // A unit found out of reach is not chased again: the other castle instead.
    if (chosen.player && chosen.player == unreachable_ && chosen.tt != TargetType::Castle)
        if (CastleControl* cm = CastleControl::current.get()) {
            chosen = {cm->AttackersTarget(otherSide()), CastleTargetId(otherSide()),
                      TargetType::Castle};
        }
    if (chosen.player != target) stuckTimer_ = 0.f;  // headway is watched per target
    targetIndex = chosen.id;
    character.targetType = chosen.tt;
    target = chosen.player;
    if (const auto taken = UnitKindOf(character.characterType).targetTaken) taken(*this, chosen.tt);
}

void Player::UpdateTarget(bool isChecking) {
    if (character.health <= 0.f) return;
    if (IsShield) {
        IsShield = false;
        DisableCharacterShield();
    }
    if (const auto own = UnitKindOf(character.characterType).retarget) {
        own(*this);
        return;
    }
    GameManager& gm = GameManager::Get();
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
    return GroundDistanceTo(at);
}

float Player::GroundDistanceTo(const Vector3& at) const {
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
