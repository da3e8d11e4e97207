// What the walking units attack: the target questions of the match controller, the sword damage
// relay and the bookkeeping of active units. Every search walks a pool list from index 0 and
// takes the first match, so the answers are the same in every replay of a seed.
#include "engine/base/SmallVector.h"
#include "game/core/CastleControl.h"
#include "game/core/GameManager.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

namespace {

Player* FirstAvailable(const std::vector<Player*>& list, int& index) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->IsAvailableToGetAttacked()) {
            index = static_cast<int>(i);
            return list[i];
        }
    return nullptr;
}

}  // namespace

namespace {
// The castle archers belong to their blocks. Made at load time: a function's static made at its
// first call in a match would register its destructor then, which allocates.
const std::vector<Player*> kCastleArchers;
}  // namespace

const std::vector<Player*>& GameManager::UnitsOf(PlayerType side, CharacterType kind) const {
    const UnitKind& k = UnitKindOf(kind);
    return k.sent ? k.PoolOf(*this, side) : kCastleArchers;
}

int GameManager::ActiveCount(PlayerType side, CharacterType kind) const {
    const UnitKind& k = UnitKindOf(kind);
    return k.sent ? k.CountOf(*this, side) : 0;
}

int* GameManager::ActiveCounter(PlayerType side, CharacterType kind) {
    const UnitKind& k = UnitKindOf(kind);
    return k.sent ? &k.Of(*this, side).count : nullptr;
}

AttackersContainer& GameManager::GetTarget(PlayerType source, CharacterType sourceCharacterType) {
    ac.Clear();
    const PlayerType other = Opposite(source);
    const bool playerAsks = source == PlayerType::Player;
    int index = 0;

    // A giant draws every walking unit first.
    if (ActiveCount(other, CharacterType::Giant) >= 1)
        if (Player* g = FirstAvailable(UnitsOf(other, CharacterType::Giant), index)) {
            ac = {&g->transform(), index, TargetType::Giant};
            return ac;
        }
    if (ActiveCount(other, CharacterType::MiddleArcher) >= 1) {
        const std::vector<Player*>& archers = UnitsOf(other, CharacterType::MiddleArcher);
        for (size_t i = 0; i < archers.size(); ++i)
            if (archers[i] && archers[i]->IsAvailableToGetAttacked() && !archers[i]->isAttacked) {
                ac = {&archers[i]->transform(), static_cast<int>(i), TargetType::Archer};
                return ac;
            }
        if (Player* a = FirstAvailable(archers, index)) {
            ac = {&a->transform(), index, TargetType::Archer};
            return ac;
        }
    }
    // Only middle archers shoot at cannoneers.
    if (sourceCharacterType == CharacterType::MiddleArcher &&
        ActiveCount(other, CharacterType::Cannonier) >= 1)
        if (Player* c = FirstAvailable(UnitsOf(other, CharacterType::Cannonier), index)) {
            ac = {&c->transform(), index, TargetType::Cannoneer};
            return ac;
        }

    auto castle = [&]() -> AttackersContainer& {
        // A field without castles (a test of units alone) has no castle to attack.
        CastleControl* cm = CastleControl::current.get();
        ac = {cm ? cm->AttackersTarget(other) : nullptr, CastleTargetId(other), TargetType::Castle};
        return ac;
    };
    if (ActiveCount(other, CharacterType::Attacker) <= 0) return castle();

    // Attackers: passes that spread the askers over the other side's army by isAttacked.
    const std::vector<Player*>& army = UnitsOf(other, CharacterType::Attacker);
    auto take = [&](size_t i, bool mark) -> AttackersContainer& {
        if (mark) army[i]->isAttacked = true;
        ac = {&army[i]->transform(), static_cast<int>(i), TargetType::Character};
        return ac;
    };
    auto heading = [&](size_t i, TargetType t) {
        return army[i] && army[i]->IsAvailableToGetAttacked() && army[i]->character.targetType == t;
    };
    if (playerAsks) {
        struct Pass {
            bool any;  // any heading
            TargetType heading;
            bool unmarkedOnly, mark;
        };
        static constexpr Pass kPasses[] = {
            {false, TargetType::Castle, true, true},    {false, TargetType::Castle, false, true},
            {false, TargetType::Character, true, true}, {false, TargetType::Character, false, true},
            {true, TargetType::Character, true, true},  {true, TargetType::Character, false, false},
        };
        for (const Pass& pass : kPasses)
            for (size_t i = 0; i < army.size(); ++i) {
                Player* p = army[i];
                if (!p || !p->IsAvailableToGetAttacked()) continue;
                if (!pass.any && p->character.targetType != pass.heading) continue;
                if (pass.unmarkedOnly && p->isAttacked) continue;
                return take(i, pass.mark);
            }
    } else {
        for (TargetType t : {TargetType::Castle, TargetType::Character}) {
            // A marked one is unmarked and passed over, so the next asker finds it again.
            for (size_t i = 0; i < army.size(); ++i) {
                if (!heading(i, t)) continue;
                if (!army[i]->isAttacked) return take(i, true);
                army[i]->isAttacked = false;
            }
            for (size_t i = 0; i < army.size(); ++i)
                if (heading(i, t)) return take(i, true);
        }
        for (size_t i = 0; i < army.size(); ++i)
            if (army[i] && army[i]->IsAvailableToGetAttacked()) return take(i, true);
    }
    return castle();
}

engine::Transform* GameManager::GetMiddleArcherTarget(PlayerType source, bool shootToCastle) {
    const PlayerType other = Opposite(source);
    int index = 0;
    for (CharacterType kind :
         {CharacterType::Giant, CharacterType::Attacker, CharacterType::MiddleArcher})
        if (Player* p = FirstAvailable(UnitsOf(other, kind), index)) return &p->transform();
    if (Player* c = FirstAvailable(UnitsOf(other, CharacterType::Cannonier), index))
        return c->weaponParent ? c->weaponParent : &c->transform();
    if (!shootToCastle) return nullptr;
    CastleControl* cm = CastleControl::current.get();
    return cm ? cm->GetBlockPosition(source) : nullptr;
}

namespace {
CharacterType KindOf(TargetType t) {
    switch (t) {
        case TargetType::Giant:
            return CharacterType::Giant;
        case TargetType::Archer:
            return CharacterType::MiddleArcher;
        case TargetType::Cannoneer:
            return CharacterType::Cannonier;
        default:
            return CharacterType::Attacker;
    }
}
}  // namespace

bool GameManager::CanDamageTarget(PlayerType source, int id, TargetType targetType) const {
    switch (targetType) {
        case TargetType::Character:
        case TargetType::Archer:
        case TargetType::Giant: {
            const std::vector<Player*>& list = UnitsOf(Opposite(source), KindOf(targetType));
            return id >= 0 && static_cast<size_t>(id) < list.size() && list[id] &&
                   list[id]->IsAvailableToGetAttacked();
        }
        case TargetType::Castle: {
            CastleControl* cm = CastleControl::current.get();
            if (!cm) return false;
            return cm->Health(Opposite(source)) > 0.f;
        }
        case TargetType::Cannoneer:
            break;
    }
    return false;
}

void GameManager::DamageTarget(PlayerType source, int id, float damage, TargetType targetType) {
    if (targetType == TargetType::Castle || targetType == TargetType::Cannoneer) return;
    if (!CanDamageTarget(source, id, targetType)) return;
    UnitsOf(Opposite(source), KindOf(targetType))[static_cast<size_t>(id)]->GetHit(damage, false);
}

void GameManager::UpdateAttackersTarget(PlayerType source, CharacterType updateFor) {
    const PlayerType other = Opposite(source);
    // Which of the other side's lists re-chooses, and whether its members need only be enabled
    // (the army) or available.
    CharacterType kind = updateFor;
    bool enabledOnly = false;
    if (source == PlayerType::Player) {
        enabledOnly = updateFor == CharacterType::Attacker;
    } else {
        if (updateFor == CharacterType::Attacker) kind = CharacterType::MiddleArcher;
        if (updateFor == CharacterType::MiddleArcher) {
            kind = CharacterType::Attacker;
            enabledOnly = true;
        }
    }
    if (updateFor == CharacterType::Archer) return;
    // A copy: a re-choice may kill nobody, but keep the walk independent of the list anyway.
    engine::SmallVector<Player*, 64> list;
    for (Player* p : UnitsOf(other, kind))
        list.push_back(p);
    for (Player* p : list) {
        if (!p) continue;
        if (enabledOnly ? !p->enabled() : !p->IsAvailableToGetAttacked()) continue;
        p->UpdateTarget(false);
    }
}

void GameManager::ClearAttacker(PlayerType type, CharacterType characterType, int archerIndex) {
    const UnitKind& kind = UnitKindOf(characterType);
    if (kind.sent && kind.countsTheLiving) --kind.Of(*this, type).count;
    if (kind.backInPool) kind.backInPool(*this, type, archerIndex);
}

void GameManager::AddPlayer(Player* p) {
    if (p) kAttackerKind.Of(*this, p->character.playerType).pool.push_back(p);
}

bool GameManager::CheckPlayer(const Player* p, int index) const {
    if (!p || index < 0) return false;
    const auto& list = kAttackerKind.PoolOf(*this, p->character.playerType);
    return static_cast<size_t>(index) < list.size() && list[static_cast<size_t>(index)] == p;
}

}  // namespace game
