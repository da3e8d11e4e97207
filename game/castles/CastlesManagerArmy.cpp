// The opponent's unit dispatch: each time its army clock runs out it draws which unit ability to
// use, each refused when the opponent already has enough of that kind on the field.
#include "engine/random/Random.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/core/MatchStats.h"

namespace game {

void CastlesManager::CheckSendArmyBooster() {
    GameManager& gm = GameManager::Get();
    if (!gm.CanUseAttackersBooster() || turn != PlayerType::AI || sendArmyTimer > 0.f) return;
    // Every draw restarts the clock, a refused one too: an opponent that stops sending for
    // the rest of the match because one kind was full has stopped playing.
    sendArmyTimer = timeToSendArmy;
    const int r = engine::Random::Range(0, 10);
    const SideStats before = MatchStats::current.of(PlayerType::AI);
    if (r <= 3) {
        if (gm.activeMiddleArchersCountEnemy > 4) return;
        AbilityOf(CardType::Archers).use(PlayerType::AI);
    } else if (r <= 6) {
        if (gm.activeCannoneerCountEnemy > 4) return;
        AbilityOf(CardType::Cannoneer).use(PlayerType::AI);
    } else if (r <= 8) {
        if (gm.activeAttackersCountEnemy > 9) return;
        if (gm.CanUseAttackersBooster()) gm.SendArmy(PlayerType::AI);
    } else {
        if (gm.activeGiantCountEnemy > 1) return;
        gm.SendGiant(PlayerType::AI);
    }
    // The summary names the clock that sent whatever went.
    const SideStats& after = MatchStats::current.of(PlayerType::AI);
    const std::pair<int SideStats::*, AbilityStat> kinds[] = {
        {&SideStats::archers, kStatArchers},
        {&SideStats::cannoneers, kStatCannoneers},
        {&SideStats::army, kStatArmy},
        {&SideStats::giant, kStatGiant}};
    for (const auto& [count, stat] : kinds)
        if (after.*count > before.*count) NoteOpponentClock(stat, timeToSendArmy);
}

}  // namespace game
