#include "game/castles/Castle.h"

#include "engine/core/GameObject.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GlobalSettings.h"
#include "game/units/Player.h"

namespace game {

void Castle::Start() {
    for (Player* p : gameObject().GetComponentsInChildren<Player>(true))
        players.push_back(p);
    int alive = 0;
    for (Player* p : players)
        if (p->isActiveAndEnabled()) ++alive;
    GlobalSettings* gs = GlobalSettings::instance.get();
    CastlesManager* cm = CastlesManager::instance.get();
    // Each castle writes the value; the one that starts last sets it.
    if (gs && cm) cm->maxLevelCoin = gs->coinsPerKill * alive + gs->coinsPerWin;
}

}  // namespace game
