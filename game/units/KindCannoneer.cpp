// The cannoneers: two at a time either side of the side's spawn point, flying their cannon at
// the other side's units and castle. Their count only rises: at most five are ever sent.
#include <algorithm>

#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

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
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::flySpeed, &Character::bompSpeed},
    .speedSettings = {&GlobalSettings::flySpeed, &GlobalSettings::bompSpeed},
    .update =
        [](Player& p) {
            if (!p.stopPlayer && p.target) p.ManageCannoneer();
        },
};

}  // namespace game
