// The unit pools of a match and the one path that sends a unit kind, for both sides. Every unit
// is created once at match set-up (InitializeAttackers); a send takes free members of the side's
// pool: component disabled and object hidden, which is also what a unit is again once its death
// is over. What differs between the kinds is in their rows (UnitKinds.h, Kind*.cpp).
#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/base/Check.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

bool IsFreeMember(const Player* p) {
    return p && !p->enabled() && !p->gameObject().activeSelf();
}

namespace {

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
    // Kind by kind in the rows' order, the two sides' members in turn.
    for (const UnitKind* k : UnitKinds()) {
        if (!k->sent) continue;
        const int members = k->poolPerSide > 0 ? k->poolPerSide : gs.attackersMaxCount;
        for (int i = 0; i < members; ++i)
            for (size_t side = 0; side < 2; ++side)
                make(gs.*(k->templates[side]), k->templateNames[side], this->*(k->pools[side]),
                     k->blockIsPoolIndex ? i : 0);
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

bool GameManager::CanSend(CharacterType kind, PlayerType side) const {
    const UnitKind& k = UnitKindOf(kind);
    return k.sent && k.CountOf(*this, side) < k.activeLimit;
}

bool GameManager::Send(CharacterType kind, PlayerType side) {
    const UnitKind& k = UnitKindOf(kind);
    if (!k.sent || !k.ready(*this, side)) return false;
    UnitSide s = k.Of(*this, side);
    StopRoutine(s.sender);
    s.sender = StartRoutine(k.activate(*this, side));
    MatchStats::current.of(side).*(k.sentStat) += 1;
    return true;
}

bool GameManager::CanUseAttackersBooster() const {
    LevelManager& lm = LevelManager::Get();
    return lm.level >= GlobalSettings::Get().minLevelToActivateAttackers;
}

bool GameManager::SendAttackers(PlayerType source) {
    if (!CanUseAttackersBooster() || !CanUseAttackers(source)) return false;
    return SendArmy(source);
}

}  // namespace game
