// The middle archers: two at a time rise out of the ground at the side's anchor, walk to their
// stand slots on the stop line and shoot at the other side's units and castle from there.
#include <algorithm>

#include "engine/base/Check.h"
#include "engine/base/SmallVector.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

using engine::Vector3;

namespace {

// A send takes two members of the side's pool.
constexpr size_t kSentTogether = 2;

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
    engine::Transform* stop =
        player ? gm.PlayerMiddleArchersStopPostion : gm.EnemyMiddleArchersStopPostion;
    if (!KF_CHECK(anchor != nullptr && stop != nullptr,
                  "middle archers rise at their side's anchor and stand at its stop line"))
        co_return;
    anchor->SetRotation(
        engine::math::LookRotation(player ? engine::math::kForward : -engine::math::kForward));
    Vector3 at = anchor->position();
    at.y = -2.f;
    anchor->SetPosition(at);

    auto& slots = player ? gm.archersPositionContainerPlayer : gm.archersPositionContainerEnemy;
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

}  // namespace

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
    .ready = Ready,
    .activate = Activate,
    .speedFields = {&Character::runSpeed, &Character::turnSpeed},
    .speedSettings = {&GlobalSettings::MiddleArcherRunSpeed,
                      &GlobalSettings::MiddleArcherTurnSpeed},
    .update =
        [](Player& p) {
            if (!p.stopPlayer && p.target && !p.IsShield) p.ManageMiddleArcher();
        },
};

}  // namespace game
