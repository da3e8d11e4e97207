/*
 * Records a match's health samples and finds its turning point. Advance samples as time passes,
 * Close adds the final sample once, and TurnOf scans the stored samples for the largest swing of
 * the lead.
 */
#include "game/core/MatchStats.h"

#include <algorithm>
#include <cmath>

#include "game/core/Challenge.h"

namespace game {

AbilityStat StatOf(CardType card) {
    switch (card) {
        case CardType::Giant:
            return kStatGiant;
        case CardType::Army:
            return kStatArmy;
        case CardType::Cannoneer:
            return kStatCannoneers;
        case CardType::Log:
            return kStatLog;
        case CardType::Shield:
            return kStatShield;
        case CardType::Explosives:
            return kStatExplosives;
        case CardType::Archers:
            return kStatArchers;
        case CardType::Heal:
            break;
    }
    return kStatHeal;
}

void NoteOpponentClock(AbilityStat stat, float period) {
    MatchStats::current.of(PlayerType::AI).clock[static_cast<size_t>(stat)] =
        period * ChallengeSetting::InPlayFactors().clocks;
}

void HealthTrace::Push(Sample s) {
    // With 240 samples 0.5 s apart, indexes 0, 2 to 238 move to 0 to 119 and the step becomes 1 s.
    // The new sample lands at index 120, still 120 s into the trace.
    if (count == kCapacity) {
        // Keep every other sample (the first among them) and take them twice as far apart.
        for (int i = 0; i < kCapacity / 2; ++i)
            samples[static_cast<size_t>(i)] = samples[static_cast<size_t>(2 * i)];
        count = kCapacity / 2;
        step *= 2.f;
    }
    samples[static_cast<size_t>(count++)] = s;
}

void HealthTrace::Advance(float dt, Sample now) {
    if (count == 0) {
        Push(now);
        sinceLast = 0.f;
        return;
    }
    sinceLast += dt;
    elapsed += dt;
    // A long frame stores the same sample several times, which keeps indexes in line with match
    // time. Push may double the step, so the loop reads it afresh.
    while (sinceLast >= step) {
        sinceLast -= step;
        Push(now);
    }
}

void HealthTrace::Close(Sample now) {
    if (closed) return;
    Push(now);
    sinceLast = 0.f;
    closed = true;
}

MatchTurn TurnOf(const HealthTrace& t) {
    MatchTurn best;
    if (t.count < 2) return best;
    // A step of 0.5 s gives 10 samples; 16 s rounds to 0 and is held at 1, so no sample is
    // compared with itself.
    const int window = std::max(1, static_cast<int>(std::lround(MatchTurn::kWindow / t.step)));
    auto lead = [&t](int i) {
        const HealthTrace::Sample& s = t.samples[static_cast<size_t>(i)];
        return s.player - s.enemy;
    };
    for (int i = 1; i < t.count; ++i) {
        const int from = std::max(0, i - window);
        const float swing = lead(i) - lead(from);
        // The strict comparison keeps the earliest of equal swings.
        if (!best.found || std::fabs(swing) > std::fabs(best.swing)) {
            best.found = true;
            best.from = from;
            best.at = i;
            best.swing = swing;
        }
    }
    best.seconds = t.SecondsAt(best.at);
    return best;
}

}  // namespace game
