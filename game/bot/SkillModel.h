#pragma once

namespace game {

// How a player of a given skill (0: a first-time thumb, 1: a sharp regular) handles the game,
// as the figures the bot plays by. Everything a person gets better at with practice moves one
// way with skill, so that a higher skill never plays worse on average.
struct SkillModel {
    explicit SkillModel(float skill);

    float skill;
    // Seconds from being able to shoot again to pressing on the field (the mean; each shot
    // varies by a third of it either way, never quicker than a person reacts).
    float reaction;
    static constexpr float kQuickestReaction = 0.2f;
    float ShotReaction(float variation) const;
    // Spread of where the finger leaves the aim around the point meant, world units (one
    // standard deviation on each axis of the ground).
    float aimError;
    // Drag speed in screen heights a second (a quick thumb does about 1.5), and how close the
    // aim must be to the point meant before the finger lifts.
    float dragSpeed;
    float releaseTolerance;
    // Chance that a shot goes at the figures on the walls rather than the walls themselves: a
    // newcomer goes for the little archers, whom the volley's own spread mostly misses; a
    // regular knows the castle's health is in its bricks.
    float figureShotChance;
    // Chance that a shot goes at the opponent's units on the field when they march on the
    // castle (a regular defends; a newcomer keeps shooting at the castle).
    float defendChance;
    // Seconds between glances at the ability cards, and whether a glance picks the card that
    // fits the moment (else the first usable card the eye falls on).
    float abilityGlance;
    float wellTimedChance;
    // Chance that the next shot waits for the last volley to land: pressing again while it
    // flies takes those arrows back to the bows, which a regular has learnt.
    float waitForLandingChance;
};

}  // namespace game
