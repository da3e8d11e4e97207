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
    int hits = 0;          // its arrows that struck the other side: a brick, the base, a figure
    int archersLost = 0;   // its castle's archers that fell while the match ran
    int unitsSent = 0;     // field units it brought out (each member of an army counts)
    int bricksFallen = 0;  // bricks of its own castle knocked loose, taken at the match's end

    // Per ability, in the order ForEachAbility names them (AbilityStat): the energy the
    // player's presses spent on each, and for the opponent, which has no energy, the period in
    // seconds of the clock that fired its last use.
    std::array<int, 9> energy{};
    std::array<float, 9> clock{};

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

// Indexes of SideStats::energy and ::clock, in ForEachAbility's order.
enum AbilityStat : int {
    kStatArmy,
    kStatExplosives,
    kStatGiant,
    kStatArchers,
    kStatHeal,
    kStatLog,
    kStatCannoneers,
    kStatShield,
    kStatCastleShield,
};
// The figure of the card's ability.
AbilityStat StatOf(CardType card);
// Notes that the opponent's clock of `period` seconds (as tuned) fired `stat`: the period it
// ran in this match's challenge is kept.
void NoteOpponentClock(AbilityStat stat, float period);

// Both castles' health over the match, as shares of their start health, sampled at a steady
// step of match time into a fixed store: when it is full every other sample goes and the step
// doubles, so a match of any length fits without allocating while it plays.
struct HealthTrace {
    static constexpr int kCapacity = 240;
    struct Sample {
        float player = 1.f, enemy = 1.f;
    };
    std::array<Sample, kCapacity> samples{};
    int count = 0;
    float step = 0.5f;      // match seconds between samples
    float sinceLast = 0.f;  // match seconds since the last sample
    float elapsed = 0.f;    // match seconds since the first sample
    bool closed = false;    // the last sample is the end's, taken at `elapsed`

    // Adds `dt` of match time and samples when a step has passed (the first call samples).
    void Advance(float dt, Sample now);
    // Adds a last sample, whatever the time since the one before (the match's end).
    void Close(Sample now);
    float SecondsAt(int i) const {
        return closed && i == count - 1 ? elapsed : static_cast<float>(i) * step;
    }

  private:
    void Push(Sample s);
};

// The moment the match turned: the largest change of the lead (the player's share of health
// minus the opponent's) within `kWindow` seconds, ending at sample `at`. `swing` is in shares
// (+ toward the player); none when fewer than two samples were taken.
struct MatchTurn {
    static constexpr float kWindow = 5.f;
    bool found = false;
    int from = 0, at = 0;
    float seconds = 0.f;  // match time of `at`
    float swing = 0.f;
};
MatchTurn TurnOf(const HealthTrace& trace);

struct MatchStats {
    std::array<SideStats, 2> sides{};
    HealthTrace health;
    int coinsAtStart = 0;      // the player's balance when the match started
    bool endRecorded = false;  // the end's figures (bricks, last health sample) are in
    SideStats& of(PlayerType side) { return sides[static_cast<int>(side)]; }
    const SideStats& of(PlayerType side) const { return sides[static_cast<int>(side)]; }

    // The match being played; the match controller clears it when a match is prepared.
    static MatchStats current;
};

inline MatchStats MatchStats::current{};

}  // namespace game
