/*
 * Checks how the game manager loads, spends and saves the player's progress. A test stores a
 * progression record, starts the scene so that the manager takes the record in, calls the upgrade
 * methods, and compares levels, coins, prices and multipliers with figures worked out from the
 * settings. The record has to be stored before the manager is made, because it is read at that
 * moment.
 */
#include <gtest/gtest.h>

#include "game/core/MatchSceneFixture.h"
#include "game/framework/SaveSystem.h"

using game::Data;
using game::PlayerType;
using game::SaveSystem;

namespace {

class Economy : public MatchScene {
  protected:
    // A prepared scene whose progression record holds `saved`.
    void Prepare(const Data& saved) {
        ASSERT_TRUE(SaveSystem::Save(saved));
        Boot();
        MakeGameManager();
        Step(2);
        // Drops the calls recorded while the scene started, so that a later Count sees just those
        // the test itself caused.
        calls.clear();
    }
};

TEST_F(Economy, SavedRecordIsTakenAndTheHealthMultiplierDerived) {
    // The record's order is castle, health and arrows level, then coins, then the castle, health
    // and arrows price.
    Prepare(Data(3, 4, 5, 1000, 450, 220, 280));
    EXPECT_EQ(gm->castleLevel, 3);
    EXPECT_EQ(gm->healthLevel, 4);
    EXPECT_EQ(gm->arrowsLevel, 5);
    EXPECT_EQ(gm->coins, 1000);
    EXPECT_EQ(gm->castleUpgradePrice, 450);
    EXPECT_EQ(gm->healthUpgradePrice, 220);
    EXPECT_EQ(gm->arrowsUpgradePrice, 280);
    EXPECT_EQ(gm->playerLevelStartCastleLevel, 3);
    EXPECT_FLOAT_EQ(gm->charactersHealth, settings->healthIncreaseValue * 4 + 1);
    // The curve is read at a tenth of the arrows level, so level 5 gives 0.5.
    EXPECT_FLOAT_EQ(gm->arrowDamageUI, settings->damageCurveForUI.Evaluate(0.5f));
    EXPECT_EQ(gm->GetCastleLevel(PlayerType::Player), 3);
    EXPECT_EQ(gm->GetCastleLevel(PlayerType::AI), 3);
    EXPECT_FLOAT_EQ(gm->GetHealthLevel(), 4.f);
}

TEST_F(Economy, OpponentCastleLevelStaysWithinOneAndTheMaximum) {
    struct Case {
        // 4 + 2 = 6 is taken as it is, 7 + 3 = 10 is cut to 8, and 2 - 5 = -3 is raised to 1.
        int castle, difference, expected;
    } cases[] = {{1, 0, 1}, {4, 2, 6}, {7, 3, 8}, {2, -5, 1}};
    for (const Case& c : cases) {
        settings->enemyCastleLevelDifference = c.difference;
        ASSERT_TRUE(SaveSystem::Save(Data(c.castle, 1, 1, 0, 150, 60, 80)));
        Boot();
        MakeGameManager();  // loads the record as it is created
        EXPECT_EQ(gm->enemyCastleLevel, c.expected) << c.castle << " " << c.difference;
        EXPECT_EQ(gm->enemyLevelStartCastleLevel, c.expected);
    }
}

TEST_F(Economy, PricesGrowByTheirStepWithEachPurchase) {
    // Starting from the settings' own prices lets the expected price after k purchases be base + k
    // * step; the large purse keeps a purchase from being refused.
    Prepare(Data(1, 1, 1, 100000, settings->castleUpgradePrice, settings->healthUpgradePrice,
                 settings->arrowUpgradePrice));
    int coins = gm->coins;
    for (int k = 1; k <= 3; ++k) {
        // Read before buying, since a purchase charges the price in force and then raises it.
        int castlePrice = gm->castleUpgradePrice, healthPrice = gm->healthUpgradePrice,
            arrowsPrice = gm->arrowsUpgradePrice;
        gm->UpgradeCastle();
        gm->UpgradeHealth();
        gm->UpgradeArrows();
        coins -= castlePrice + healthPrice + arrowsPrice;
        EXPECT_EQ(gm->coins, coins);
        EXPECT_EQ(gm->castleUpgradePrice,
                  settings->castleUpgradePrice + k * settings->castlePriceIncreaseValue);
        EXPECT_EQ(gm->healthUpgradePrice,
                  settings->healthUpgradePrice + k * settings->healthPriceIncreaseValue);
        EXPECT_EQ(gm->arrowsUpgradePrice,
                  settings->arrowUpgradePrice + k * settings->arrowPriceIncreaseValue);
    }
    EXPECT_EQ(gm->castleLevel, 4);
    EXPECT_EQ(gm->healthLevel, 4);
    EXPECT_EQ(gm->arrowsLevel, 4);
    EXPECT_EQ(gm->enemyCastleLevel, 1);  // catches up at the next match
    EXPECT_FLOAT_EQ(gm->charactersHealth, settings->healthIncreaseValue * 4 + 1);
    EXPECT_FLOAT_EQ(gm->arrowDamageGame, 10 * settings->damageCurveForUI.Evaluate(0.4f));
    // The opponent's arrows stay those of its castle (level 1 until the next match).
    EXPECT_FLOAT_EQ(gm->enemyArrowDamageGame, 10 * settings->damageCurveForUI.Evaluate(0.1f));
    // One call a round, although each round buys three upgrades.
    EXPECT_EQ(Count("setCastles(true)"), 3);
    EXPECT_EQ(Count("upgradeArchersGear"), 3);
    // Saved at the next save and read back whole.
    gm->SaveData();
    auto back = SaveSystem::Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Data(4, 4, 4, gm->coins, gm->castleUpgradePrice, gm->healthUpgradePrice,
                          gm->arrowsUpgradePrice));
}

TEST_F(Economy, UpgradesStopAtTheirMaximumAndWhenCoinsRunShort) {
    // Each level is one short of its maximum, so a single purchase reaches it.
    Prepare(Data(7, 9, 9, 100000, 150, 60, 80));
    EXPECT_TRUE(gm->CanUpgradeCastle());
    gm->UpgradeCastle();  // the last castle level
    EXPECT_EQ(gm->castleLevel, gm->castleMaxLevel);
    EXPECT_FALSE(gm->CanUpgradeCastle());
    EXPECT_TRUE(gm->CanUpgradeHealth());
    gm->UpgradeHealth();
    EXPECT_FALSE(gm->CanUpgradeHealth());
    int coins = gm->coins;
    gm->UpgradeHealth();  // refused inside at the maximum
    EXPECT_EQ(gm->coins, coins);
    EXPECT_EQ(gm->healthLevel, gm->healthMaxLevel);
    gm->UpgradeArrows();
    EXPECT_FALSE(gm->CanUpgradeArrows());

    // One coin short, with the level put back to 1 so that the maximum cannot be the reason for
    // the refusal.
    gm->coins = gm->healthUpgradePrice - 1;
    gm->healthLevel = 1;
    EXPECT_FALSE(gm->CanUpgradeHealth());
    gm->UpgradeHealth();  // refused inside: cannot pay
    EXPECT_EQ(gm->healthLevel, 1);
    EXPECT_FALSE(gm->CanUpgradeArchersCount());
}

TEST_F(Economy, ArchersCountSharesTheHealthPriceAndIsNotSaved) {
    Prepare(Data(2, 2, 1, 1000, 300, 140, 80));
    float health = gm->charactersHealth;
    ASSERT_TRUE(gm->CanUpgradeArchersCount());
    gm->UpgradeArchersCount();
    // 1000 less the health price of 140.
    EXPECT_EQ(gm->coins, 860);
    // The purchase adds 0.2 straight to the multiplier and leaves healthLevel alone, so loading,
    // which derives the multiplier from the level, loses it again.
    EXPECT_FLOAT_EQ(gm->charactersHealth, health + 0.2f);
    EXPECT_EQ(gm->healthUpgradePrice, 140 + settings->healthPriceIncreaseValue);
    EXPECT_EQ(gm->healthLevel, 2);
    EXPECT_EQ(Count("setCastles(true)"), 1);
    gm->SaveData();
    gm->LoadData();
    EXPECT_FLOAT_EQ(gm->charactersHealth, health);
}

TEST_F(Economy, FirstRunMultiplierBecomesTheLevelFormulaAfterASave) {
    Boot();
    MakeGameManager();
    // Without a record the multiplier starts at plain 1, not at the formula's value for level 1;
    // saving and loading brings the formula in.
    EXPECT_FLOAT_EQ(gm->charactersHealth, 1.f);
    gm->SaveData();
    gm->LoadData();
    EXPECT_FLOAT_EQ(gm->charactersHealth, settings->healthIncreaseValue * 1 + 1);
}

}  // namespace
