#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "game/core/GlobalSettings.h"
#include "support/TestWorld.h"

namespace {

class GlobalSettingsAsset : public TestWorld {};

TEST_F(GlobalSettingsAsset, ShippedAssetsLoadWithoutAnyComplaint) {
    engine::LogCapture log;
    auto* gs = Make("GlobalSettings")->AddComponent<game::GlobalSettings>();
    for (auto& line : log.lines)
        ADD_FAILURE() << line.message;
    EXPECT_EQ(game::GlobalSettings::Find(), gs);
    EXPECT_EQ(static_cast<int>(gs->playerHealthSettings.size()), gs->castleMaxUpgradeValue);
    EXPECT_EQ(static_cast<int>(gs->enemyHealthSettings.size()), gs->castleMaxUpgradeValue);
    // Field limits of the aim as the field is laid out.
    EXPECT_FLOAT_EQ(gs->maxZLimit - 7.f, 30.f);
    // An arrow of one side meets only the other side's objects: weapons 7 meet objects on 6
    // (the opponent's), weapons 8 meet objects on 12 (the player's).
    EXPECT_EQ(gs->playerWeaponsLayerID, 7);
    EXPECT_EQ(gs->enemyObjectsLayerID, 6);
    EXPECT_EQ(gs->enemyWeaponsLayerID, 8);
    EXPECT_EQ(gs->playerObjectsLayerID, 12);
    EXPECT_EQ(gs->playerobjectsLayer, 1u << gs->playerObjectsLayerID);
    EXPECT_EQ(gs->enemyobjectsLayer, 1u << gs->enemyObjectsLayerID);
    // Presets come from their own assets and grow harder from Easy on (the Beginner preset
    // sends units more often than Easy: its players' castles are small, Easy's are not).
    EXPECT_EQ(gs->beginner.asset.find("AI Beginner") != std::string::npos, true);
    EXPECT_GT(gs->easy.timeToSendArmy, gs->normal.timeToSendArmy);
    EXPECT_GT(gs->normal.timeToSendArmy, gs->hard.timeToSendArmy);
    EXPECT_LT(gs->beginner.explosivesCount, gs->hard.explosivesCount);
}

TEST_F(GlobalSettingsAsset, ANegativeUnitCountIsRefusedAndTheDefaultKept) {
    auto* gs = Make("GlobalSettings")->AddComponent<game::GlobalSettings>("");
    engine::LogCapture log;
    gs->ApplyJson({{"attackersMaxCount", -4}, {"attackersGroupCount", {{"value", 0}}}},
                  "Units.json");
    EXPECT_EQ(gs->attackersMaxCount, game::GlobalSettings::Defaults().attackersMaxCount);
    EXPECT_TRUE(
        log.Contains("Units.json: field \"attackersMaxCount\" is -4, outside the range 0 to "
                     "200; using the default 12"));
    EXPECT_EQ(gs->attackersGroupCount, 0) << "no attackers per group is a count";
}

TEST_F(GlobalSettingsAsset, BadFieldsAreNamedAndKeepTheirDefaults) {
    auto* gs = Make("GlobalSettings")->AddComponent<game::GlobalSettings>("");
    engine::LogCapture log;
    nlohmann::json doc = {
        {"coinsPerWin", {{"value", "lots"}, {"_doc", "a text by mistake"}}},
        {"coinsPerKill", 7},
        {"arrowHeight", {{"value", 9.5}}},
        {"castleMaxUpgradeValue", 10},
        {"playerHealthSettings", {100, 200}},
        {"swordLocalScale", {1, 2}},
        {"coinsPerKil", 3},
    };
    gs->ApplyJson(doc, "GS.json");
    EXPECT_EQ(gs->coinsPerWin, 50);
    EXPECT_TRUE(log.Contains("GS.json: field \"coinsPerWin\" should be a whole number"));
    EXPECT_EQ(gs->coinsPerKill, 7);
    EXPECT_FLOAT_EQ(gs->arrowHeight, 9.5f);
    EXPECT_TRUE(log.Contains("GS.json: field \"swordLocalScale\""));
    EXPECT_TRUE(log.Contains("GS.json: unknown field \"coinsPerKil\""));
    EXPECT_TRUE(log.Contains("GS.json: field \"timesToRepeatLevel\" is missing"));
    // A short health list is padded so that every castle level has an entry.
    ASSERT_EQ(gs->playerHealthSettings.size(), 10u);
    EXPECT_FLOAT_EQ(gs->playerHealthSettings[1].castleHealth, 200.f);
    EXPECT_FLOAT_EQ(gs->playerHealthSettings[9].castleHealth, 200.f);
    EXPECT_EQ(gs->enemyHealthSettings.size(), 10u);
}

// The layer numbers are the physics layer table's: a file that moves one is reported and the
// table's number stays, so the arrows, the bricks and the collision matrix keep agreeing.
TEST_F(GlobalSettingsAsset, ALayerThatDiffersFromTheTableIsReportedAndNotTaken) {
    auto* gs = Make("GlobalSettings")->AddComponent<game::GlobalSettings>("");
    engine::LogCapture log;
    gs->ApplyJson(
        {{"playerWeaponsLayerID", 3}, {"enemyObjectsLayerID", 6}, {"enemyobjectsLayer", {5}}},
        "GS.json");
    EXPECT_EQ(gs->playerWeaponsLayerID, game::layer::PlayerWeapons);
    EXPECT_EQ(gs->enemyObjectsLayerID, game::layer::EnemyObjects);
    EXPECT_EQ(gs->enemyobjectsLayer, game::layer::Mask(game::layer::EnemyObjects));
    EXPECT_TRUE(
        log.Contains("GS.json: playerWeaponsLayerID is 3, but the physics layer table "
                     "fixes it at 7"));
    EXPECT_TRUE(log.Contains("GS.json: enemyobjectsLayer is 32"));
    EXPECT_FALSE(log.Contains("enemyObjectsLayerID is"));
}

TEST_F(GlobalSettingsAsset, MissingOrMalformedAssetLeavesTheBuiltInValues) {
    engine::LogCapture log;
    auto* gs = Make("A")->AddComponent<game::GlobalSettings>("settings/NoSuchSettings");
    EXPECT_TRUE(log.Contains("settings/NoSuchSettings"));
    EXPECT_EQ(gs->coinsPerWin, 50);
    gs->ApplyJson(nlohmann::json::array({1, 2}), "GS.json");
    EXPECT_TRUE(log.Contains("GS.json: the settings should be a JSON object"));
    EXPECT_EQ(gs->castleMaxUpgradeValue, 8);
    auto preset = game::AISettings::Load("settings/AI Missing");
    EXPECT_TRUE(log.Contains("settings/AI Missing"));
    EXPECT_FLOAT_EQ(preset.arrowShootDelay, game::AISettings{}.arrowShootDelay);
}

// The opponent's pace by level: a level past the list plays its last entry, a list left out is
// 1 throughout, and a factor that would stop the opponent is named and the list kept as it was.
TEST_F(GlobalSettingsAsset, TheLevelsPaceTakesItsEntryTheLastOneBeyondAndRefusesAZero) {
    auto* gs = Make("GlobalSettings")->AddComponent<game::GlobalSettings>("");
    engine::LogCapture log;
    gs->ApplyJson({{"opponentReloadByLevel", {{"value", {1, 1.5, 0.8}}}},
                   {"opponentDamageByLevel", {{"value", {1, 1.25}}}},
                   {"opponentClocksByLevel", {{"value", {1, 0}}}}},
                  "GS.json");
    EXPECT_TRUE(log.Contains("GS.json: field \"opponentClocksByLevel\" has 0 at [1]"));
    struct Case {
        int level;
        float reload, damage;
    } cases[] = {
        {0, 1.f, 1.f}, {1, 1.f, 1.f}, {2, 1.5f, 1.25f}, {3, 0.8f, 1.25f}, {20, 0.8f, 1.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        const game::ChallengeFactors f = gs->LevelPace(c.level);
        EXPECT_FLOAT_EQ(f.reload, c.reload);
        EXPECT_FLOAT_EQ(f.damage, c.damage);
        EXPECT_FLOAT_EQ(f.clocks, 1.f);
    }
}

TEST_F(GlobalSettingsAsset, OnlyTheFirstSettingsObjectIsTheInstance) {
    auto* first = Make("A")->AddComponent<game::GlobalSettings>("");
    Make("B")->AddComponent<game::GlobalSettings>("");
    EXPECT_EQ(game::GlobalSettings::Find(), first);
}

TEST(DamageCurve, StraightBetweenKeysAndFlatBeyond) {
    game::Curve c({{1.f, 3.f}, {0.1f, 0.6f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.f), 0.6f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.55f), 1.8f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.f), 3.f);
    EXPECT_FLOAT_EQ(game::Curve().Evaluate(0.5f), 0.f);
}

}  // namespace
