#include "game/bot/SkillModel.h"

#include <algorithm>

namespace game {

SkillModel::SkillModel(float s) : skill(std::clamp(s, 0.f, 1.f)) {
    const float clumsy = 1.f - skill;
    reaction = 0.15f + 1.1f * clumsy;
    aimError = 0.15f + 2.4f * clumsy;
    dragSpeed = 6.f + 30.f * skill;
    releaseTolerance = 0.25f + 0.35f * clumsy;
    figureShotChance = 0.6f * clumsy * clumsy;
    defendChance = 0.9f * skill;
    abilityGlance = 0.6f + 5.f * clumsy;
    wellTimedChance = skill;
    waitForLandingChance = skill;
}

}  // namespace game
