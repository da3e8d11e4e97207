// The abilities' rows against the game's rules: each card has its row at its index, with the
// cost the HUD charges and the level that opens it for the opponent's clocks.
#include <gtest/gtest.h>

#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "support/TestWorld.h"

namespace {

using game::CardType;

struct GateRule {
    CardType card;
    int game::GlobalSettings::*openFrom;  // null: open at every level
};

// Costs: army 7, explosive arrows 4, giant 6, middle archers 6, heal 3, log 5, cannoneers 6,
// character shields 4. Gates: the army, explosive arrows, the heal and the log from their
// settings' levels on; the unit kinds and the shields at every level.
const std::pair<CardType, int> kCosts[] = {
    {CardType::Army, 7},      {CardType::Explosives, 4}, {CardType::Giant, 6},
    {CardType::Archers, 6},   {CardType::Heal, 3},       {CardType::Log, 5},
    {CardType::Cannoneer, 6}, {CardType::Shield, 4},
};
const GateRule kGates[] = {
    {CardType::Army, &game::GlobalSettings::minLevelToActivateAttackers},
    {CardType::Explosives, &game::GlobalSettings::minLevelToActivateExplosiveArrows},
    {CardType::Heal, &game::GlobalSettings::minLevelToActivateHeal},
    {CardType::Log, &game::GlobalSettings::minLevelToActivateLog},
    {CardType::Giant, nullptr},
    {CardType::Archers, nullptr},
    {CardType::Cannoneer, nullptr},
    {CardType::Shield, nullptr},
};

TEST(Abilities, EveryCardHasItsRowAndCost) {
    ASSERT_EQ(game::Abilities().size(), std::size(kCosts));
    for (size_t i = 0; i < game::Abilities().size(); ++i)
        EXPECT_EQ(static_cast<size_t>(game::Abilities()[i].card), i);
    for (const auto& [card, cost] : kCosts) {
        SCOPED_TRACE(static_cast<int>(card));
        EXPECT_EQ(game::AbilityOf(card).cost, cost);
        EXPECT_NE(game::AbilityOf(card).use, nullptr);
    }
}

class AbilityGates : public TestWorld {};

TEST_F(AbilityGates, EachGateOpensAtItsSettingsLevel) {
    auto* settings = Make("GlobalSettings")->AddComponent<game::GlobalSettings>("");
    auto* levels = Make("LevelManager")->AddComponent<game::LevelManager>();
    auto* gm = Make("GameManager")->AddComponent<game::GameManager>();
    for (const GateRule& r : kGates) {
        SCOPED_TRACE(static_cast<int>(r.card));
        const game::Ability& a = game::AbilityOf(r.card);
        if (!r.openFrom) {
            EXPECT_EQ(a.levelGate, nullptr);
            continue;
        }
        ASSERT_NE(a.levelGate, nullptr);
        levels->level = settings->*r.openFrom - 1;
        EXPECT_FALSE((gm->*a.levelGate)());
        levels->level = settings->*r.openFrom;
        EXPECT_TRUE((gm->*a.levelGate)());
    }
}

}  // namespace
