// The cannoneers: two at a time either side of the side's spawn point, rolling their cannon to
// 3 units short of the other side's units and castle and firing on their timers. Their count
// only rises: at most five are ever sent. A dead one sinks into the ground with its cannon.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/fx/ParticleSystem.h"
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

bool Ready(const GameManager& gm, PlayerType source) {
    const auto& list = kCannoneerKind.PoolOf(gm, source);
    return std::any_of(list.begin(), list.end(), IsFreeMember);
}

engine::Routine Activate(GameManager& gm, PlayerType source) {
    UnitSide side = kCannoneerKind.Of(gm, source);
    const std::vector<Player*>& list = side.pool;
    engine::SmallVector<Player*, kSentTogether> members;
    for (size_t i = 0; i < list.size() && members.size() < kSentTogether; ++i) {
        if (IsFreeMember(list[i])) members.push_back(list[i]);
        co_await engine::NextFrame{};
    }
    engine::Transform* spawn = side.anchor;
    if (!KF_CHECK(spawn != nullptr, "cannoneers start at their side's spawn point")) co_return;
    // The first one a unit to the right of the spawn point, the second a unit to its left.
    float a = 1.f;
    for (Player* p : members) {
        p->SetEnabled(false);
        p->transform().SetLocalRotation(engine::math::kIdentity);
        p->transform().SetPosition(spawn->position() + a * engine::math::kRight);
        p->Initialize();
        a = -a;
    }
    co_await engine::WaitForSeconds{0.3f};
    for (Player* p : members) {
        p->transform().SetParent(nullptr, true);
        p->Enable(false);
        side.count += 1;
    }
    for (CharacterType kind :
         {CharacterType::MiddleArcher, CharacterType::Cannonier, CharacterType::Giant})
        gm.UpdateAttackersTarget(source, kind);
}

// --- Behaviour ---

// Within its stop distance: reloads, aims the barrel, fires on its timers.
void Shoot(Player& p) {
    const GlobalSettings& gs = GlobalSettings::Get();
    const float dt = engine::Time::deltaTime;
    if (p.releaseDuration > 0.f) {
        // Reloading; at its end a ball goes into the muzzle (only when there is a target).
        p.releaseDuration -= dt;
        if (p.releaseDuration > 0.f) return;
        p.hasPlayedAnim = false;
        p.aimDuration = gs.middleArcherAimDuration;
        p.NockProjectiles(p.target != nullptr);
        return;
    }
    if (!p.target) return;
    // A unit shot at that died: the shot is given up and the cannoneer walks to the next.
    if (Player* aimedAt = p.target->gameObject().GetComponent<Player>();
        aimedAt && aimedAt->isDead) {
        p.target = nullptr;
        if (p.character.navAgent) p.character.navAgent->SetStopped(false);
        p.UpdateTarget(false);
        return;
    }
    p.rDistance = p.TurnToward(p.target->position(), 2.f);
    p.aimDuration -= dt;
    if (p.weaponParent) p.weaponParent->LookAt(p.target->position() + Vector3(0.f, 0.5f, 0.f));
    engine::ParticleSystem* smoke = p.giantWalkingEffect;  // the muzzle's
    if (p.aimDuration < 0.25f && !p.hasPlayedAnim) {
        if (p.extraAnimator) p.extraAnimator->SetTrigger("ShotCannon");
        if (p.character.animator) p.character.animator->SetTrigger("ShotCannon");
        if (smoke && smoke->isPlaying()) smoke->Stop(true);
        p.hasPlayedAnim = true;
    }
    if (p.aimDuration > 0.f) return;
    p.releaseDuration = gs.middleArcherWaitDuration;
    const Vector3 at = p.target->position() + Vector3(0.f, 0.5f, 0.f);
    for (Arrow* a : p.test)
        if (a && a->gameObject().activeInHierarchy()) a->DirectShot(at, a->transform().position());
    if (smoke) smoke->Play();
    engine::audio::PlayCueAt(cues::kCannon, p.transform().position());
}

void Update(Player& p) {
    if (p.stopPlayer || !p.target) return;
    engine::NavAgent* agent = p.character.navAgent;
    if (p.rDistance < p.stopDistance) {
        if (agent && !agent->isStopped()) agent->SetStopped(true);
        Shoot(p);
    } else if (agent && agent->isStopped()) {
        agent->SetStopped(false);
    }
    if (!p.target) {  // given up while aiming: walks again with the next target
        p.rDistance = 0.f;
        return;
    }
    p.FaceTarget();
    // The figure behind the cannon walks while the cannon rolls and stands while it fires.
    const bool rolling = agent && agent->enabled() && !agent->isStopped();
    p.character.attackerState = rolling ? AttackerState::Run : AttackerState::Idle;
    p.SetAnimation(p.character.attackerState);
    if (agent) {
        Vector3 to = p.target->position();
        if (p.character.targetType == TargetType::Castle) to += p.plusPosition;
        agent->SetDestination(to);
    }
}

void Think(Player& p) {
    if (p.midArcherTarget) return;
    GameManager& gm = GameManager::Get();
    p.midArcherTarget = gm.GetMiddleArcherTarget(p.character.playerType, p.shootToCastle);
    const engine::Transform* before = p.target;
    p.SetTarget(gm.GetTarget(p.character.playerType, p.character.characterType));
    // The shot timers start again for a new target only: a cannoneer before a castle keeps the
    // same target from run to run and must get to its shot.
    if (p.target != before) {
        p.aimDuration = GlobalSettings::Get().middleArcherAimDuration;
        p.releaseDuration = GlobalSettings::Get().middleArcherWaitDuration;
    }
    p.stopPlayer = false;
}

// The cannon shown (or hidden) with the figure: its wheels and its own animator's object.
void ShowCannon(Player& p, bool on) {
    if (p.propeller) p.propeller->SetActive(on);
    if (p.extraAnimator) p.extraAnimator->gameObject().SetActive(on);
}

void SetUp(Player& p) {
    ShowCannon(p, true);
    // A cannoneer sent again looks for its targets afresh.
    p.target = nullptr;
    p.midArcherTarget = nullptr;
    p.NavigationSetUp();
    if (p.character.healthBar) p.character.healthBar->Initialize(p.character.health);
}

void Arm(Player& p, int gear) {
    p.BuildProjectiles(gear);
    // The balls fly on the side's weapons layer, so that they meet the other side's characters
    // and bricks as arrows do.
    p.ProjectilesOnLayer(layer::WeaponsOf(p.character.playerType));
}

void Fallen(Player& p) {
    p.SetProjectilesEnabled(false);
    ShowCannon(p, false);
    p.SetNavAgentEnabled(false);
}

}  // namespace

const UnitKind kCannoneerKind{
    .kind = CharacterType::Cannonier,
    .name = "cannoneer",
    .sent = true,
    .card = CardType::Cannoneer,
    .activeLimit = 5,
    .poolPerSide = 6,
    .blockIsPoolIndex = true,
    .templates = {&GlobalSettings::playerCannoneer, &GlobalSettings::enemyCannoneer},
    .templateNames = {"playerCannoneer", "enemyCannoneer"},
    .pools = {&GameManager::playerCannoneers, &GameManager::enemyCannoneers},
    .counts = {&GameManager::activeCannoneerCountPlayer, &GameManager::activeCannoneerCountEnemy},
    .senders = {&GameManager::playerCannoneersSender, &GameManager::enemyCannoneersSender},
    .anchors = {&GameManager::PlayerCannoneersSpawnPostion,
                &GameManager::EnemyCannoneersSpawnPostion},
    .sentStat = &SideStats::cannoneers,
    .countsTheLiving = false,
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::flySpeed, &Character::bompSpeed},
    .speedSettings = {&GlobalSettings::flySpeed, &GlobalSettings::bompSpeed},
    .sinksWhenDead = true,
    .idlesWhenEnabled = false,
    .setUp = SetUp,
    .arm = Arm,
    .update = Update,
    .think = Think,
    .targetTaken = [](Player& p,
                      TargetType tt) { p.stopDistance = tt == TargetType::Giant ? 2.2f : 3.f; },
    .fallen = Fallen,
};

}  // namespace game
