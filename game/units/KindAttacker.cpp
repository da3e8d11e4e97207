// The army: a group of attackers placed in a slanted line on the side's group anchor, then
// walking at the other side's units and castle; a member stops at its distance, faces its
// target and strikes on the blow of its fight animation (Player::AttackerGiveDamage).
#include <algorithm>
#include <cstdlib>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "game/core/Abilities.h"
#include "game/core/Level.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

// Index of the group members a send would take now (free pool members, at most the group
// size), into `out` (cleared first), which keeps a usual group in place.
void FreeAttackers(const GameManager& gm, PlayerType source, engine::SmallVector<size_t, 8>& out) {
    const auto& list = kAttackerKind.PoolOf(gm, source);
    const int group = std::max(GlobalSettings::Get().attackersGroupCount, 0);
    out.clear();
    for (size_t i = 0; i < list.size() && static_cast<int>(out.size()) < group; ++i)
        if (IsFreeMember(list[i])) out.push_back(i);
}

bool Ready(const GameManager& gm, PlayerType source) {
    if (kAttackerKind.CountOf(gm, source) >= GlobalSettings::Get().attackersMaxCount) return false;
    engine::SmallVector<size_t, 8> free;
    FreeAttackers(gm, source, free);
    return !free.empty();
}

engine::Routine Activate(GameManager& gm, PlayerType source) {
    // The army is heard as it is sent, before it is placed.
    if (const char* cue = AbilityOf(CardType::Army).cue) engine::audio::PlayCue(cue);
    const bool player = source == PlayerType::Player;
    UnitSide side = kAttackerKind.Of(gm, source);
    if (side.count >= GlobalSettings::Get().attackersMaxCount) co_return;
    engine::SmallVector<size_t, 8> members;
    FreeAttackers(gm, source, members);

    engine::Transform* anchor = side.anchor;
    if (!KF_CHECK(anchor != nullptr, "an army is placed on its side's group anchor")) co_return;
    Vector3 spawn = anchor->position();  // the spawn point when no level object gives one
    anchor->SetPosition(Vector3(0.f, -2.f, 0.f));
    anchor->gameObject().SetActive(true);
    anchor->SetRotation(engine::math::LookRotation(Ahead(source)));
    if (Level* level = Level::Find())
        spawn = player ? level->GetPlayerSpawnPosition() : level->GetEnemySpawnPosition();
    spawn.y = 1.f;
    anchor->SetPosition(spawn);

    // A slanted line: k = 0..4 stand from (-1, 0, -0.5) to (1, 0, 0.5) in the anchor's space.
    for (size_t k = 0; k < members.size(); ++k) {
        Player* p = side.pool[members[k]];
        const float d = -1.f + 0.5f * static_cast<float>(k);
        const float c = k % 2 == 0 ? 0.5f : -0.5f;
        p->transform().SetParent(anchor, false);
        p->transform().SetLocalPosition(Vector3(d, 0.f, d * c));
        p->transform().SetLocalRotation(engine::math::kIdentity);
        p->Initialize();
    }
    for (size_t k = 0; k < members.size(); ++k) {
        if (!gm.isGameStarted) co_return;
        co_await engine::WaitForSeconds{0.01f};
        side.pool[members[k]]->Enable(false);
        side.count += 1;
    }
    co_await engine::WaitForSeconds{0.5f};
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        gm.UpdateAttackersTarget(source, kind);
}

// --- Behaviour ---

void Update(Player& p) {
    if (p.isDead) return;
    engine::NavAgent* agent = p.character.navAgent;
    const bool moving = agent && !agent->isStopped();
    if (p.rDistance < p.stopDistance) {
        if (moving) {
            agent->SetStopped(true);
            p.character.attackerState = AttackerState::Fight;
        }
    } else if (p.IsShield) {
        if (moving) {
            agent->SetStopped(true);
            p.character.attackerState = AttackerState::Shield;
        }
    } else if (agent && agent->isStopped()) {
        agent->SetStopped(false);
        p.character.attackerState = AttackerState::Run;
    }
    p.FaceTarget();
    p.SetAnimation(p.character.attackerState);
    if (p.target && agent) {
        Vector3 to = p.target->position();
        if (p.character.targetType == TargetType::Castle) to += p.plusPosition;
        agent->SetDestination(to);
    }
    p.WatchHeadway();
}

void Think(Player& p) {
    if (!p.enabled()) return;  // settled at the match end: disabled in place, and stays so
    p.LeaveGroupForTarget();
    // Odd members of the army spread sideways on the castle front.
    const int r = engine::Random::Range(-2, 2);
    const int i = GameManager::Get().GetMyIndex(&p, p.character.playerType);
    p.plusPosition =
        engine::math::kRight * (static_cast<float>(r) * static_cast<float>(std::abs(i) % 2) * 0.5f);
}

void Disabled(Player& p) {
    p.SetNavAgentEnabled(false);
    if (p.character.animator) p.character.animator->SetInteger("State", 0);
}

void ShieldDown(Player& p) {
    if (p.enabled() && p.character.navAgent) p.character.navAgent->SetStopped(false);
    p.TakeNewTarget();
    if (p.shield) p.shield->gameObject().SetActive(true);
    if (p.character.capsuleCollider) p.character.capsuleCollider->SetEnabled(true);
}

}  // namespace

const UnitKind kAttackerKind{
    .kind = CharacterType::Attacker,
    .name = "attacker",
    .sent = true,
    .card = CardType::Army,
    .activeLimit = 10,
    .poolPerSide = 0,
    .blockIsPoolIndex = false,
    .templates = {&GlobalSettings::playerAttacker, &GlobalSettings::enemyAttacker},
    .templateNames = {"playerAttacker", "enemyAttacker"},
    .pools = {&GameManager::playerAttackers, &GameManager::enemyAttackers},
    .counts = {&GameManager::activeAttackersCountPlayer, &GameManager::activeAttackersCountEnemy},
    .senders = {&GameManager::playerAttackersNumerator, &GameManager::enemyAttackersNumerator},
    .anchors = {&GameManager::attakersPlayerParent, &GameManager::attakersEnemyParent},
    .sentStat = &SideStats::army,
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::runSpeed, &Character::turnSpeed},
    .speedSettings = {&GlobalSettings::runSpeed, &GlobalSettings::turnSpeed},
    .popInHold = 1.f,
    .setUp = [](Player& p) { p.SetUpSwordsman(); },
    .arm = [](Player& p, int gear) { p.ArmSword(gear); },
    .disabled = Disabled,
    .update = Update,
    .think = Think,
    .targetTaken = [](Player& p, TargetType tt) { p.stopDistance = StopDistanceBefore(tt); },
    .shieldUp = [](Player& p) { p.ShieldPose(); },
    .shieldDown = ShieldDown,
};

}  // namespace game
