#pragma once

#include <array>

#include "game/core/Types.h"

namespace game {

// What each side used in the match now being played, and the units it lost: the figures a
// headless run reports per match. An ability counts once each time it really happens (energy
// spent, unit sent, shield raised); a refused or not-yet-built one does not count.
struct SideStats {
    int army = 0;
    int giant = 0;
    int archers = 0;  // middle archers sent onto the field
    int cannoneers = 0;
    int log = 0;
    int shield = 0;  // character shields
    int castle_shield = 0;
    int explosives = 0;
    int heal = 0;
    int unitsLost = 0;
    int volleys = 0;       // releases of the castle's archers that loosed at least one arrow
    int arrowsLoosed = 0;  // arrows those volleys loosed

    // Calls f(name, count) for every ability, in the order the report lists them.
    template <class F>
    void ForEachAbility(F&& f) const {
        f("army", army);
        f("explosives", explosives);
        f("giant", giant);
        f("archers", archers);
        f("heal", heal);
        f("log", log);
        f("cannoneers", cannoneers);
        f("shield", shield);
        f("castle_shield", castle_shield);
    }
};

struct MatchStats {
    std::array<SideStats, 2> sides{};
    SideStats& of(PlayerType side) { return sides[static_cast<int>(side)]; }
    const SideStats& of(PlayerType side) const { return sides[static_cast<int>(side)]; }

    // The match being played; the match controller clears it when a match is prepared.
    static MatchStats current;
};

inline MatchStats MatchStats::current{};

}  // namespace game
