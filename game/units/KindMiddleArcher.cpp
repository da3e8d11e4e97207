// The middle archers: two at a time rise out of the ground at the side's anchor, walk to their
// stand slots on the stop line and shoot straight volleys at the other side's units and castle
// from there.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/time/Time.h"
#include "game/framework/Cues.h"
#include "game/shooting/Arrow.h"
#include "game/units/HealthBar.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

// A send takes two members of the side's pool.
constexpr size_t kSentTogether = 2;

// A middle archer this close (along the ground) to its stand point stands there.
constexpr float kStandReach = 1.2f;

bool Ready(const GameManager& gm, PlayerType source) {
    const auto& list = kMiddleArcherKind.PoolOf(gm, source);
    return std::any_of(list.begin(), list.end(), IsFreeMember);
}

engine::Routine Activate(GameManager& gm, PlayerType source) {
    const bool player = source == PlayerType::Player;
    UnitSide side = kMiddleArcherKind.Of(gm, source);
    const std::vector<Player*>& list = side.pool;
    // One member looked at per frame, from the start of the pool.
    engine::SmallVector<Player*, kSentTogether> members;
    for (size_t i = 0; i < list.size() && members.size() < kSentTogether; ++i) {
        if (IsFreeMember(list[i])) members.push_back(list[i]);
        co_await engine::NextFrame{};
    }
    engine::Transform* anchor = side.anchor;
    GameManager::MatchSide match = gm.Side(source);
    engine::Transform* stop = match.standLine;
    if (!KF_CHECK(anchor != nullptr && stop != nullptr,
                  "middle archers rise at their side's anchor and stand at its stop line"))
        co_return;
    anchor->SetRotation(engine::math::LookRotation(Ahead(source)));
    Vector3 at = anchor->position();
    at.y = -2.f;
    anchor->SetPosition(at);

    auto& slots = match.standSlots;
    const float standLine = stop->position().z;
    for (Player* p : members) {
        p->SetEnabled(false);
        p->transform().SetParent(anchor, false);
        // A free archer stands nowhere: a slot still marked with it was taken by a send that
        // was stopped before its archers came out.
        for (PositionsContainer& s : slots)
            if (s.index == p->myBlock) s.index = 99;
        auto slot = std::find_if(slots.begin(), slots.end(),
                                 [](const PositionsContainer& s) { return s.index == 99; });
        if (slot != slots.end()) {
            p->transform().SetLocalPosition(slot->position);
            const float x = player ? slot->position.x : -slot->position.x;
            p->targetToStop = Vector3(x, slot->position.y, standLine);
            slot->index = p->myBlock;
        }
        p->transform().SetLocalRotation(engine::math::kIdentity);
        p->Initialize();
    }
    // The group rises out of the ground (still hidden) to the field's height.
    while (anchor->position().y < 1.f) {
        anchor->Translate(Vector3(0.f, 2.5f * engine::Time::deltaTime, 0.f));
        co_await engine::NextFrame{};
    }
    for (Player* p : members) {
        p->transform().SetParent(nullptr, true);
        p->Enable(false);
        side.count += 1;
    }
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        gm.UpdateAttackersTarget(source, kind);
}

// --- Behaviour ---

void ResetShotTimers(Player& p) {
    p.aimDuration = GlobalSettings::Get().middleArcherAimDuration;
    p.releaseDuration = GlobalSettings::Get().middleArcherWaitDuration;
}

void StandAndAim(Player& p) {
    p.character.navAgent->SetStopped(true);
    p.SetAimWeight(1.f);
    p.character.attackerState = AttackerState::Idle;
    p.SetAnimation(AttackerState::Idle);
}

// The volley cycle (wait, then aim and loose) once it has something to shoot.
void Shoot(Player& p) {
    const GlobalSettings& gs = GlobalSettings::Get();
    const float dt = engine::Time::deltaTime;
    engine::NavAgent* agent = p.character.navAgent;
    if (agent && !agent->isStopped()) StandAndAim(p);
    if (p.releaseDuration > 0.f) {
        // Between volleys; at the end of the wait the next target is taken and the arrows drawn.
        p.releaseDuration -= dt;
        if (p.releaseDuration > 0.f) return;
        p.aimDuration = gs.middleArcherAimDuration;
        GameManager& gm = GameManager::Get();
        p.midArcherTarget = gm.GetMiddleArcherTarget(p.character.playerType, p.shootToCastle);
        p.isMyTurn = true;
        p.timer = 0.f;
        if (p.bow && !p.bow->activeSelf()) p.bow->SetActive(true);
        p.NockProjectiles(p.midArcherTarget != nullptr);
        return;
    }
    // Aiming: the marker `target` follows what is shot at, the draw is held at its end.
    if (p.midArcherTarget && p.target) p.rDistance = p.TurnToward(p.target->position(), 5.f);
    p.aimDuration -= dt;
    if (!p.midArcherTarget) p.UpdateMiddleCharacterTarget();
    if (p.midArcherTarget && p.target) p.target->SetPosition(p.midArcherTarget->position());
    p.InputDrag(0.f, 0.f);
    if (p.aimDuration > 0.f) return;
    p.releaseDuration = gs.middleArcherWaitDuration;
    const Vector3 at = p.target->position() + Vector3(0.f, 0.5f, 0.f);
    bool loosed = false;
    for (Arrow* a : p.test)
        if (a && a->gameObject().activeInHierarchy()) {
            a->DirectShot(at, a->transform().position());
            loosed = true;
        }
    if (loosed) engine::audio::PlayCueAt(cues::kBowRelease, p.transform().position());
    if (p.character.animator) p.character.animator->SetInteger("State", 0);
    p.isMyTurn = false;
    p.SetAimWeight(0.f);
    p.timer = 0.f;
}

void Update(Player& p) {
    if (p.stopPlayer || !p.target || p.IsShield) return;
    if (p.midArcherTarget || p.shootToCastle) {
        Shoot(p);
        return;
    }
    // On the way to the stand point.
    engine::NavAgent* agent = p.character.navAgent;
    p.rDistance = p.GroundDistanceTo(p.targetToStop);
    if (p.rDistance > kStandReach) {
        if (agent && agent->isStopped()) {
            p.SetAimWeight(0.f);
            agent->SetDestination(p.targetToStop);
            agent->SetStopped(false);
            p.character.attackerState = AttackerState::Run;
            p.SetAnimation(AttackerState::Run);
        }
        p.TurnToward(p.targetToStop, 5.f);
        return;
    }
    if (agent && !agent->isStopped()) StandAndAim(p);
    p.shootToCastle = true;  // standing: from now on it shoots, at the castle when nothing else
}

void SetUp(Player& p) {
    p.PrepareToWalk();
    p.SetAimSettings();
    p.shootToCastle = false;
    p.InitializeProjectiles();
    if (p.character.healthBar) p.character.healthBar->Initialize(p.character.health);
}

void Enabled(Player& p) {
    ResetShotTimers(p);
    GameManager& gm = GameManager::Get();
    p.midArcherTarget = gm.GetMiddleArcherTarget(p.character.playerType, p.shootToCastle);
    if (!p.midArcherTarget && p.character.navAgent) {
        // Nothing to shoot at yet: to the stand point first.
        p.character.navAgent->SetDestination(p.targetToStop);
        p.character.navAgent->SetStopped(false);
        p.character.attackerState = AttackerState::Run;
        p.SetAnimation(AttackerState::Run);
        p.SetAimWeight(0.f);
    }
    p.stopPlayer = false;
}

void TargetTaken(Player& p, TargetType tt) {
    p.stopPlayer = false;
    ResetShotTimers(p);
    p.stopDistance = StopDistanceBefore(tt);
}

void Retarget(Player& p) {
    if (p.midArcherTarget) return;
    ResetShotTimers(p);
    GameManager& gm = GameManager::Get();
    p.midArcherTarget = gm.GetMiddleArcherTarget(p.character.playerType, p.shootToCastle);
    p.stopPlayer = false;
}

// The stand slot a member held is free again.
void FreeSlot(GameManager& gm, PlayerType side, int member) {
    auto& slots = gm.Side(side).standSlots;
    if (member >= 0 && static_cast<size_t>(member) < slots.size())
        slots[static_cast<size_t>(member)].index = 99;
}

void Fallen(Player& p) {
    p.SetAimWeight(0.f);
    p.SetProjectilesEnabled(false);
    p.SetNavAgentEnabled(false);
}

void ShieldUp(Player& p) {
    p.ShieldPose();
    if (p.character.navAgent) p.character.navAgent->SetStopped(true);
}

void ShieldDown(Player& p) {
    p.BowPose();
    if (p.character.navAgent) p.character.navAgent->SetStopped(false);
}

}  // namespace

void Player::UpdateMiddleCharacterTarget() {
    if (midArcherTarget) return;
    midArcherTarget = GameManager::Get().GetMiddleArcherTarget(character.playerType, shootToCastle);
    stopPlayer = false;
}

const UnitKind kMiddleArcherKind{
    .kind = CharacterType::MiddleArcher,
    .name = "middle archer",
    .sent = true,
    .card = CardType::Archers,
    .activeLimit = 5,
    .poolPerSide = 6,
    .blockIsPoolIndex = true,
    .templates = {&GlobalSettings::playerArcher, &GlobalSettings::enemyArcher},
    .templateNames = {"playerArcher", "enemyArcher"},
    .pools = {&GameManager::playerArchers, &GameManager::enemyArchers},
    .counts = {&GameManager::activeMiddleArchersCountPlayer,
               &GameManager::activeMiddleArchersCountEnemy},
    .senders = {&GameManager::playerArchersSender, &GameManager::enemyArchersSender},
    .anchors = {&GameManager::archersPlayerParent, &GameManager::archersEnemyParent},
    .sentStat = &SideStats::archers,
    .backInPool = FreeSlot,
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::runSpeed, &Character::turnSpeed},
    .speedSettings = {&GlobalSettings::MiddleArcherRunSpeed,
                      &GlobalSettings::MiddleArcherTurnSpeed},
    .agentOffWhenFrozen = false,
    .setUp = SetUp,
    .arm = [](Player& p, int gear) { p.ArmBow(gear); },
    .enabled = Enabled,
    .update = Update,
    .targetTaken = TargetTaken,
    .retarget = Retarget,
    .fallen = Fallen,
    .shieldUp = ShieldUp,
    .shieldDown = ShieldDown,
};

}  // namespace game
