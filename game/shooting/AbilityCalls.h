#pragma once

#include <functional>

namespace game {

// The castle abilities that the aim and the castles controller's clocks call into: the
// opponent's army dispatch and explosives, and serving the player's explosive request. The
// abilities fill these when they come up; an empty entry is skipped.
struct CastleAbilityCalls {
    std::function<void()> checkSendArmyBooster;
    std::function<void()> checkExplosivesBooster;
    std::function<void()> controlExplosive;
};

inline CastleAbilityCalls castleAbilityCalls;

}  // namespace game
