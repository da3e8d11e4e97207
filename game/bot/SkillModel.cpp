/*
 * Turns one skill number, clamped to 0..1, into the figures the bot plays by.
 */
#include "game/bot/SkillModel.h"

#include <algorithm>

namespace game {

SkillModel::SkillModel(float s) : skill(std::clamp(s, 0.f, 1.f)) {
    // At skill 0.5, clumsy is 0.5, which gives a reaction of 0.8, an aimError of 1.35 and a
    // figureShotChance of 0.15.
    const float clumsy = 1.f - skill;
    reaction = 0.3f + 1.f * clumsy;
    aimError = 0.15f + 2.4f * clumsy;
    dragSpeed = 0.5f + 1.f * skill;
    releaseTolerance = 0.25f + 0.35f * clumsy;
    figureShotChance = 0.6f * clumsy * clumsy;
    defendChance = 0.9f * skill;
    abilityGlance = 0.6f + 5.f * clumsy;
    wellTimedChance = skill;
    waitForLandingChance = skill;
}

float SkillModel::ShotReaction(float variation) const {
    return std::max(kQuickestReaction, reaction * variation);
}

}  // namespace game
