// The unit pools of a match and the sending of armies, giants, middle archers and cannoneers. Every
// unit is created once at match set-up (InitializeAttackers); a send takes free members of the
// side's pool: component disabled and object hidden, which is also what a unit is again once its
// death is over.
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/framework/Cues.h"
#include "game/units/Player.h"

namespace game {

using engine::Vector3;

namespace {

constexpr int kMiddleArchersPerSide = 6;
constexpr int kGiantsPerSide = 3;
constexpr int kCannoneersPerSide = 6;
// The HUD's limits on a side's field: armies while fewer than 10 attackers are out, giants
// while fewer than 2.
constexpr int kMaxActiveAttackersToSend = 10;
constexpr int kMaxActiveGiants = 2;
// Middle archers while fewer than 5 are out; cannoneers while fewer than 5 were sent.
constexpr int kMaxActiveMiddleArchers = 5;
constexpr int kMaxCannoneers = 5;
// A send of middle archers or cannoneers takes two members of the side's pool.
constexpr size_t kSentTogether = 2;

bool IsFree(const Player* p) {
    return p && !p->enabled() && !p->gameObject().activeSelf();
}

// Gives a pooled unit's animators every parameter the units set, at the value each reads as
// now (an unset one reads as its default), so that a unit's first step or shot in play adds
// no entry.
void DeclareAnimatorParameters(Player& p) {
    for (engine::Animator* a : {p.character.animator, p.extraAnimator}) {
        if (!a) continue;
        a->SetInteger("State", a->GetInteger("State"));
        a->SetFloat("RunSpeed", a->GetFloat("RunSpeed"));
        a->SetBool("IsArcher", a->GetBool("IsArcher"));
        if (!a->IsTriggerSet("ShotCannon")) a->ResetTrigger("ShotCannon");
    }
}

}  // namespace

void GameManager::InitializeAttackers() {
    const GlobalSettings& gs = GlobalSettings::Get();
    // A scene without a kind's template (a partial test scene) has no pool of that kind.
    std::string missing;
    auto make = [&](const engine::Template& t, const char* name, std::vector<Player*>& list,
                    int myBlock) {
        if (!t) {
            if (missing.find(name) == std::string::npos)
                missing += std::string(missing.empty() ? "" : ", ") + name;
            return;
        }
        engine::GameObject* o = engine::Instantiate(t);
        auto* p = o->GetComponent<Player>();
        if (!KF_CHECK(p != nullptr, "a unit template carries a Player")) return;
        p->myBlock = myBlock;
        p->Initialize();
        DeclareAnimatorParameters(*p);
        p->SetEnabled(false);
        o->SetActive(false);
        list.push_back(p);
    };
    for (int i = 0; i < gs.attackersMaxCount; ++i) {
        make(gs.playerAttacker, "playerAttacker", playerAttackers, 0);
        make(gs.enemyAttacker, "enemyAttacker", enemyAttackers, 0);
    }
    for (int i = 0; i < kMiddleArchersPerSide; ++i) {
        make(gs.playerArcher, "playerArcher", playerArchers, i);
        make(gs.enemyArcher, "enemyArcher", enemyArchers, i);
    }
    for (int i = 0; i < kGiantsPerSide; ++i) {
        make(gs.playerGiant, "playerGiant", playerGiants, i);
        make(gs.enemyGiant, "enemyGiant", enemyGiants, i);
    }
    for (int i = 0; i < kCannoneersPerSide; ++i) {
        make(gs.playerCannoneer, "playerCannoneer", playerCannoneers, i);
        make(gs.enemyCannoneer, "enemyCannoneer", enemyCannoneers, i);
    }
    // One log a side, reused by every launch.
    logPlayer = MakeLog(gs.playerLog, PlayerType::Player);
    logEnemy = MakeLog(gs.enemyLog, PlayerType::AI);
    if (!logPlayer) missing += std::string(missing.empty() ? "" : ", ") + "playerLog";
    if (!logEnemy) missing += std::string(missing.empty() ? "" : ", ") + "enemyLog";
    if (!missing.empty())
        engine::Log::Warning("GameManager: no unit template for " + missing +
                             "; those pools stay empty");
}

bool GameManager::CanUseAttackersBooster() const {
    LevelManager* lm = LevelManager::instance.get();
    if (!KF_CHECK(lm != nullptr, "the level gate reads the LevelManager's level")) return false;
    return lm->level >= GlobalSettings::Get().minLevelToActivateAttackers;
}

bool GameManager::CanUseAttackers(PlayerType source) const {
    const int active =
        source == PlayerType::Player ? activeAttackersCountPlayer : activeAttackersCountEnemy;
    return active < kMaxActiveAttackersToSend;
}

bool GameManager::SendAttackers(PlayerType source) {
    if (!CanUseAttackersBooster() || !CanUseAttackers(source)) return false;
    return SendArmy(source);
}

void GameManager::FreeAttackers(PlayerType source, engine::SmallVector<size_t, 8>& out) const {
    const auto& list = source == PlayerType::Player ? playerAttackers : enemyAttackers;
    const int group = std::max(GlobalSettings::Get().attackersGroupCount, 0);
    out.clear();
    for (size_t i = 0; i < list.size() && static_cast<int>(out.size()) < group; ++i)
        if (IsFree(list[i])) out.push_back(i);
}

bool GameManager::SendArmy(PlayerType source) {
    const bool player = source == PlayerType::Player;
    const int active = player ? activeAttackersCountPlayer : activeAttackersCountEnemy;
    if (active >= GlobalSettings::Get().attackersMaxCount) return false;
    engine::SmallVector<size_t, 8> free;
    FreeAttackers(source, free);
    if (free.empty()) return false;
    engine::RoutineHandle& routine = player ? playerAttackersNumerator : enemyAttackersNumerator;
    StopRoutine(routine);
    routine = StartRoutine(ActivateAttackers(source));
    MatchStats::current.of(source).army += 1;
    engine::audio::PlayCue(cues::kArmyMarch);
    return true;
}

engine::Routine GameManager::ActivateAttackers(PlayerType source) {
    const bool player = source == PlayerType::Player;
    int& active = player ? activeAttackersCountPlayer : activeAttackersCountEnemy;
    if (active >= GlobalSettings::Get().attackersMaxCount) co_return;
    engine::SmallVector<size_t, 8> members;
    FreeAttackers(source, members);
    std::vector<Player*>& list = player ? playerAttackers : enemyAttackers;

    engine::Transform* anchor = player ? attakersPlayerParent : attakersEnemyParent;
    if (!KF_CHECK(anchor != nullptr, "an army is placed on its side's group anchor")) co_return;
    Vector3 spawn = anchor->position();  // the spawn point when no level object gives one
    anchor->SetPosition(Vector3(0.f, -2.f, 0.f));
    anchor->gameObject().SetActive(true);
    anchor->SetRotation(
        engine::math::LookRotation(player ? engine::math::kForward : -engine::math::kForward));
    if (Level* level = Level::instance.get())
        spawn = player ? level->GetPlayerSpawnPosition() : level->GetEnemySpawnPosition();
    spawn.y = 1.f;
    anchor->SetPosition(spawn);

    // A slanted line: k = 0..4 stand from (-1, 0, -0.5) to (1, 0, 0.5) in the anchor's space.
    for (size_t k = 0; k < members.size(); ++k) {
        Player* p = list[members[k]];
        const float d = -1.f + 0.5f * static_cast<float>(k);
        const float c = k % 2 == 0 ? 0.5f : -0.5f;
        p->transform().SetParent(anchor, false);
        p->transform().SetLocalPosition(Vector3(d, 0.f, d * c));
        p->transform().SetLocalRotation(engine::math::kIdentity);
        p->Initialize();
    }
    for (size_t k = 0; k < members.size(); ++k) {
        if (!isGameStarted) co_return;
        co_await engine::WaitForSeconds{0.01f};
        list[members[k]]->Enable(false);
        active += 1;
    }
    co_await engine::WaitForSeconds{0.5f};
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        UpdateAttackersTarget(source, kind);
}

bool GameManager::CanSendGiants(PlayerType type) const {
    const int active = type == PlayerType::Player ? activeGiantCountPlayer : activeGiantCountEnemy;
    return active < kMaxActiveGiants;
}

bool GameManager::SendGiant(PlayerType source) {
    if (!CanSendGiants(source)) return false;
    const bool player = source == PlayerType::Player;
    const auto& list = player ? playerGiants : enemyGiants;
    if (std::none_of(list.begin(), list.end(), IsFree)) return false;
    engine::RoutineHandle& routine = player ? playerGiantSender : enemyGiantSender;
    StopRoutine(routine);
    routine = StartRoutine(ActivateGiant(source));
    MatchStats::current.of(source).giant += 1;
    return true;
}

engine::Routine GameManager::ActivateGiant(PlayerType source) {
    const bool player = source == PlayerType::Player;
    const auto& list = player ? playerGiants : enemyGiants;
    auto it = std::find_if(list.begin(), list.end(), IsFree);
    if (it == list.end()) co_return;
    Player* giant = *it;
    giant->SetEnabled(false);
    engine::Transform* parent = player ? giantPlayerParent : giantEnemyParent;
    if (!KF_CHECK(parent != nullptr, "a giant starts at its side's giant node")) co_return;
    Vector3 at = parent->position();
    at.y = 1.f;
    parent->SetPosition(at);
    giant->transform().SetPosition(at);
    // The opponent's giant faces along its node; the player's keeps the facing it had.
    if (!player) giant->transform().SetRotation(parent->rotation());
    giant->Initialize();
    (player ? activeGiantCountPlayer : activeGiantCountEnemy) += 1;
    giant->Enable(false);
    engine::audio::PlayCueAt(cues::kGiantArrive, at);
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        UpdateAttackersTarget(source, kind);
    co_return;
}

bool GameManager::CanSendArchers(PlayerType type) const {
    const int active =
        type == PlayerType::Player ? activeMiddleArchersCountPlayer : activeMiddleArchersCountEnemy;
    return active < kMaxActiveMiddleArchers;
}

bool GameManager::SendArchers(PlayerType source) {
    const bool player = source == PlayerType::Player;
    const auto& list = player ? playerArchers : enemyArchers;
    if (std::none_of(list.begin(), list.end(), IsFree)) return false;
    engine::RoutineHandle& routine = player ? playerArchersSender : enemyArchersSender;
    StopRoutine(routine);
    routine = StartRoutine(ActivateArchers(source));
    MatchStats::current.of(source).archers += 1;
    return true;
}

engine::Routine GameManager::ActivateArchers(PlayerType source) {
    const bool player = source == PlayerType::Player;
    const std::vector<Player*>& list = player ? playerArchers : enemyArchers;
    // One member looked at per frame, from the start of the pool.
    engine::SmallVector<Player*, kSentTogether> members;
    for (size_t i = 0; i < list.size() && members.size() < kSentTogether; ++i) {
        if (IsFree(list[i])) members.push_back(list[i]);
        co_await engine::NextFrame{};
    }
    engine::Transform* anchor = player ? archersPlayerParent : archersEnemyParent;
    engine::Transform* stop =
        player ? PlayerMiddleArchersStopPostion : EnemyMiddleArchersStopPostion;
    if (!KF_CHECK(anchor != nullptr && stop != nullptr,
                  "middle archers rise at their side's anchor and stand at its stop line"))
        co_return;
    anchor->SetRotation(
        engine::math::LookRotation(player ? engine::math::kForward : -engine::math::kForward));
    Vector3 at = anchor->position();
    at.y = -2.f;
    anchor->SetPosition(at);

    auto& slots = player ? archersPositionContainerPlayer : archersPositionContainerEnemy;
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
    int& active = player ? activeMiddleArchersCountPlayer : activeMiddleArchersCountEnemy;
    for (Player* p : members) {
        p->transform().SetParent(nullptr, true);
        p->Enable(false);
        active += 1;
    }
    for (CharacterType kind : {CharacterType::Attacker, CharacterType::MiddleArcher,
                               CharacterType::Cannonier, CharacterType::Giant})
        UpdateAttackersTarget(source, kind);
}

bool GameManager::CanUseCannonier(PlayerType source) const {
    const int sent =
        source == PlayerType::Player ? activeCannoneerCountPlayer : activeCannoneerCountEnemy;
    return sent < kMaxCannoneers;
}

bool GameManager::SendCannoneers(PlayerType source) {
    const bool player = source == PlayerType::Player;
    const auto& list = player ? playerCannoneers : enemyCannoneers;
    if (std::none_of(list.begin(), list.end(), IsFree)) return false;
    engine::RoutineHandle& routine = player ? playerCannoneersSender : enemyCannoneersSender;
    StopRoutine(routine);
    routine = StartRoutine(ActivateCannoneers(source));
    MatchStats::current.of(source).cannoneers += 1;
    return true;
}

engine::Routine GameManager::ActivateCannoneers(PlayerType source) {
    const bool player = source == PlayerType::Player;
    const std::vector<Player*>& list = player ? playerCannoneers : enemyCannoneers;
    engine::SmallVector<Player*, kSentTogether> members;
    for (size_t i = 0; i < list.size() && members.size() < kSentTogether; ++i) {
        if (IsFree(list[i])) members.push_back(list[i]);
        co_await engine::NextFrame{};
    }
    engine::Transform* spawn = player ? PlayerCannoneersSpawnPostion : EnemyCannoneersSpawnPostion;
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
    int& sent = player ? activeCannoneerCountPlayer : activeCannoneerCountEnemy;
    for (Player* p : members) {
        p->transform().SetParent(nullptr, true);
        p->Enable(false);
        sent += 1;
    }
    for (CharacterType kind :
         {CharacterType::MiddleArcher, CharacterType::Cannonier, CharacterType::Giant})
        UpdateAttackersTarget(source, kind);
}

}  // namespace game
