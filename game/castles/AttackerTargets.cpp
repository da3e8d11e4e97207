/*
 * Picks a target for one side's castle archers in a single pass over the other side's attacker
 * pool. A unit already at the castle point ends the search at once; otherwise the nearest
 * available one is kept.
 */
#include "game/castles/AttackerTargets.h"

#include "engine/base/Check.h"
#include "engine/nav/NavAgent.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/units/Player.h"
#include "game/units/UnitKinds.h"

namespace game {

std::optional<TargetInfos> GetAttackerPosition(PlayerType source) {
    GameManager* gm = GameManager::Find();
    CastlesManager* cm = CastlesManager::Find();
    if (!KF_CHECK(gm != nullptr && cm != nullptr,
                  "attackers are listed by the GameManager, castles by the CastlesManager"))
        return std::nullopt;
    // The opponent looks at the player's attackers near its own castle, and the other way.
    const std::vector<Player*>& list = kAttackerKind.PoolOf(*gm, Opposite(source));
    engine::Transform* castlePoint = cm->AttackersTarget(source);
    if (list.empty() || !castlePoint) return std::nullopt;

    const engine::Vector3 at = castlePoint->position();
    size_t nearest = 0;
    // The starting value is also the range limit. Distances of 40, 20 and 110 leave the unit at 20
    // as the nearest.
    float best = 105.f;
    for (size_t i = 0; i < list.size(); ++i) {
        Player* p = list[i];
        if (!p || !p->IsAvailableToGetAttacked()) continue;
        const float d = glm::length(p->transform().position() - at);
        // List order decides here, not distance: with units at 2.5 and then 1, the one at 2.5 is
        // returned.
        if (d <= 3.f) return TargetInfos{&p->transform(), true};
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    Player* p = list[nearest];
    if (!p || !p->enabled()) return std::nullopt;
    engine::NavAgent* agent = p->character.navAgent;
    // A unit without a NavAgent is reported as moving.
    return TargetInfos{&p->transform(), agent ? agent->isStopped() : false};
}

}  // namespace game
