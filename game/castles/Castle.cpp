/*
 * Lists the characters below a castle's root at start and works out the level's highest coin
 * reward from them.
 */
#include "game/castles/Castle.h"

#include "engine/base/Check.h"
#include "engine/core/GameObject.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GlobalSettings.h"
#include "game/units/Player.h"

namespace game {

void Castle::Start() {
    // Passing true includes inactive children, so `players` also holds hidden characters; only the
    // count below leaves them out.
    for (Player* p : gameObject().GetComponentsInChildren<Player>(true))
        players.push_back(p);
    // With 4 alive, 5 coins per kill and 20 per win, maxLevelCoin becomes 40.
    int alive = 0;
    for (Player* p : players)
        if (p->isActiveAndEnabled()) ++alive;
    const GlobalSettings& gs = GlobalSettings::Get();
    CastlesManager* cm = CastlesManager::Find();
    if (!KF_CHECK(cm != nullptr, "a castle belongs to a match with a CastlesManager")) return;
    // Each castle writes the value; the one that starts last sets it.
    cm->maxLevelCoin = gs.coinsPerKill * alive + gs.coinsPerWin;
}

}  // namespace game
