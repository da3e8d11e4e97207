// The giant: one at a time from the side's giant node, walking at the other side's units and
// castle with its sword; it takes three times a hit's damage, and its steps raise dust.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "game/core/Abilities.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

// The side's gate is asked first, so a free giant in the pool does not count while CanSendGiants
// refuses. Activate looks for its member with the same IsFreeMember test.
bool Ready(const GameManager& gm, PlayerType source) {
    if (!gm.CanSendGiants(source)) return false;
    const auto& list = kGiantKind.PoolOf(gm, source);
    return std::any_of(list.begin(), list.end(), IsFreeMember);
}

// There is no wait anywhere in this routine, unlike the archers' and cannoneers' sends: once it
// runs, the giant is picked, placed, counted and enabled in one go. With no free member it ends
// before anything is changed.
engine::Routine Activate(GameManager& gm, PlayerType source) {
    const bool player = source == PlayerType::Player;
    UnitSide side = kGiantKind.Of(gm, source);
    auto it = std::find_if(side.pool.begin(), side.pool.end(), IsFreeMember);
    if (it == side.pool.end()) co_return;
    Player* giant = *it;
    giant->SetEnabled(false);
    engine::Transform* parent = side.anchor;
    if (!KF_CHECK(parent != nullptr, "a giant starts at its side's giant node")) co_return;
    // Only the height is forced. A node at (4, 0, 10) is itself moved to (4, 1, 10), and the giant
    // and the cue then use that same point.
    Vector3 at = parent->position();
    at.y = 1.f;
    parent->SetPosition(at);
    giant->transform().SetPosition(at);
    // The opponent's giant faces along its node; the player's keeps the facing it had.
    if (!player) giant->transform().SetRotation(parent->rotation());
    giant->Initialize();
    side.count += 1;
    giant->Enable(false);
    if (const char* cue = AbilityOf(CardType::Giant).cue) engine::audio::PlayCueAt(cue, at);
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        gm.UpdateAttackersTarget(source, kind);
    co_return;
}

// --- Behaviour ---

void Update(Player& p) {
    if (p.isDead) return;
    engine::NavAgent* agent = p.character.navAgent;
    // Each branch acts only when the agent's stopped flag has to change, so the state is written
    // once per crossing and kept in between. With a stop distance of 3, a distance of 2.9 halts a
    // walking giant and sets Fight; exactly 3 already counts as out of reach and sets Run again.
    if (p.rDistance < p.stopDistance) {
        if (agent && !agent->isStopped()) {
            agent->SetStopped(true);
            p.character.attackerState = AttackerState::Fight;
        }
    } else if (agent && agent->isStopped()) {
        agent->SetStopped(false);
        p.character.attackerState = AttackerState::Run;
    }
    p.FaceTarget();
    p.SetAnimation(p.character.attackerState);
    // The destination is renewed on every update because the target may move. A distance of
    // exactly 0 sends no destination.
    if (p.target && agent && p.rDistance != 0.f)
        agent->SetDestination(p.target->position() + p.plusPosition);
    p.WatchHeadway();
}

void Disabled(Player& p) {
    p.SetNavAgentEnabled(false);
    if (p.character.animator) p.character.animator->SetInteger("State", 0);
}

void ShieldUp(Player& p) {
    if (p.character.animator) p.character.animator->SetInteger("State", 5);
    // An empty target: the giant stands still behind its shield.
    p.target = nullptr;
    // Index and type are overwritten together with the pointer, so neither still describes the
    // target just given up.
    p.targetIndex = kShieldTargetId;
    p.character.targetType = TargetType::Character;
    if (p.character.navAgent) p.character.navAgent->SetStopped(true);
    if (p.shield) p.shield->gameObject().SetActive(true);
    if (p.sword) p.sword->SetActive(false);
}

void ShieldDown(Player& p) {
    // A disabled giant's agent is left as it is; only an enabled one may walk on.
    if (p.enabled() && p.character.navAgent) p.character.navAgent->SetStopped(false);
    if (p.shield) p.shield->gameObject().SetActive(true);
    // ShieldUp cleared the target, and Update sets no destination without one, so a new one is
    // taken here.
    p.TakeNewTarget();
}

}  // namespace

// In the paired entries the player's side comes first and the enemy's second. The speed entries
// pair by position instead: runSpeed goes with giantRunSpeed, turnSpeed with giantTurnSpeed, so
// both lists must keep the same order.
const UnitKind kGiantKind{
    .kind = CharacterType::Giant,
    .name = "giant",
    .sent = true,
    .card = CardType::Giant,
    .activeLimit = 2,
    .poolPerSide = 3,
    .blockIsPoolIndex = true,
    .templates = {&GlobalSettings::playerGiant, &GlobalSettings::enemyGiant},
    .templateNames = {"playerGiant", "enemyGiant"},
    .pools = {&GameManager::playerGiants, &GameManager::enemyGiants},
    .counts = {&GameManager::activeGiantCountPlayer, &GameManager::activeGiantCountEnemy},
    .senders = {&GameManager::playerGiantSender, &GameManager::enemyGiantSender},
    .anchors = {&GameManager::giantPlayerParent, &GameManager::giantEnemyParent},
    .sentStat = &SideStats::giant,
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::runSpeed, &Character::turnSpeed},
    .speedSettings = {&GlobalSettings::giantRunSpeed, &GlobalSettings::giantTurnSpeed},
    .damageTaken = 3.f,
    .stepsRaiseDust = true,
    .setUp = [](Player& p) { p.SetUpSwordsman(); },
    .arm = [](Player& p, int gear) { p.ArmSword(gear); },
    .disabled = Disabled,
    .update = Update,
    .think =
        [](Player& p) {
            // A giant that is not enabled keeps its group and target untouched.
            if (p.enabled()) p.LeaveGroupForTarget();
        },
    .targetTaken = [](Player& p, TargetType tt) { p.stopDistance = StopDistanceBefore(tt); },
    .shieldUp = ShieldUp,
    .shieldDown = ShieldDown,
};

}  // namespace game
