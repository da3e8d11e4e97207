// The army: a group of attackers placed in a slanted line on the side's group anchor, then
// walking at the other side's units and castle.
#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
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
    anchor->SetRotation(
        engine::math::LookRotation(player ? engine::math::kForward : -engine::math::kForward));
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
    .update = [](Player& p) { p.ManageAttacker(); },
};

}  // namespace game
