#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/services/Analytics.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/BootFixture.h"
#include "game/framework/ButtonClick.h"

namespace {

using namespace game;

// The game scene reached through the loader, waiting on the before-game screen.
class Shop : public BootTest {
  protected:
    void SetUp() override {
        BootTest::SetUp();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
        ui = &UIManager::Get();
    }
    UIManager* ui = nullptr;
};

// Each row says what its purchase does, with the figure now and after it; the castle's says the
// opponent's castle grows with it.
TEST_F(Shop, SetUpFillsTheRowsFromTheProgression) {
    const GlobalSettings& gs = GlobalSettings::Get();
    auto two = [](float v) {
        char t[16];
        std::snprintf(t, sizeof t, "%.2f", static_cast<double>(v));
        return std::string(t);
    };
    const int more = static_cast<int>(gs.playerHealthSettings[1].castleHealth -
                                      gs.playerHealthSettings[0].castleHealth);
    EXPECT_EQ(ui->castleLevel_T->text, "Castle: 2 storeys,\n+" + std::to_string(more) + " health");
    EXPECT_EQ(ui->castleCurLevel_T->text, "Their castle grows too");
    EXPECT_EQ(
        ui->archersLevel_T->text,
        "Archers' health\nx1 -> x" + UIManager::ShortNumber(1.f + 2.f * gs.healthIncreaseValue));
    EXPECT_EQ(ui->archersCurLevel_T->text, "Level 1 -> 2");
    EXPECT_EQ(ui->arrowsLevel_T->text, "Arrows: hit\n" + two(gs.damageCurveForUI.Evaluate(0.1f)) +
                                           " -> " + two(gs.damageCurveForUI.Evaluate(0.2f)));
    EXPECT_EQ(ui->arrowsCurLevel_T->text, "Level 1 -> 2");
    EXPECT_EQ(ui->castlePrice_T->text, std::to_string(gm()->castleUpgradePrice));
    // Nothing is affordable with 0 coins: grey faces, inert buttons.
    EXPECT_FALSE(ui->castle_activeShadow->activeSelf());
    EXPECT_TRUE(ui->castle_deactiveShadow->activeSelf());
    Step();
    EXPECT_FALSE(ui->castle_BC->enabled());
}

TEST_F(Shop, BuyingCountsTheBalanceDownAndReportsTheShownCosts) {
    engine::services::AnalyticsRecorder events;
    gm()->coins = 1000;
    ui->UpdateCoins();
    Simulate(1.f);
    EXPECT_EQ(ui->coins_T->text, "1000");
    EXPECT_TRUE(ui->arrows_activeShadow->activeSelf());
    int price = gm()->arrowsUpgradePrice;
    ui->UpgradeArrows();
    EXPECT_EQ(gm()->arrowsLevel, 2);
    EXPECT_EQ(ui->arrowsCurLevel_T->text, "Level 2 -> 3") << "the row moves on to the next";
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].name, "upgrade");
    EXPECT_EQ(events.events[0].data.Get("upgradeType"), "arrows");
    EXPECT_EQ(events.events[0].data.Get("upgradeLevel"), "2");
    EXPECT_EQ(events.events[0].data.Get("costs"), "1000");
    // The counter moves a tenth of the gap a frame, the last nine coins one by one.
    std::vector<int> shown;
    for (int i = 0; i < 40 && ui->coins != 1000 - price; ++i) {
        Step();
        shown.push_back(ui->coins);
    }
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], 1000 - price / 10);
    EXPECT_EQ(shown.back(), 1000 - price);
    EXPECT_EQ(ui->coins_T->text, std::to_string(1000 - price));
}

TEST_F(Shop, TheLastCastleLevelReadsMax) {
    gm()->coins = 100000;
    gm()->castleLevel = GlobalSettings::Edit().castleMaxUpgradeValue - 1;
    ui->UpgradeCastle();
    EXPECT_EQ(ui->castlePrice_T->text, "MAX");
    EXPECT_EQ(ui->castleLevel_T->text,
              "Castle: " + std::to_string(gm()->castleLevel) + " storeys,\nthe most");
    EXPECT_FALSE(ui->castleCoins_O->activeSelf());
    EXPECT_TRUE(ui->castle_deactiveShadow->activeSelf());
    int coins = gm()->coins;
    ui->UpgradeCastle();  // refused
    EXPECT_EQ(gm()->coins, coins);
}

// Every row's texts fit their boxes without breaking a line of their own, at every level of
// the shop, in type of at least 14 pixels on a phone 390 pixels wide (26 of the 720 reference
// units across).
TEST_F(Shop, TheRowsFitAPhoneAtEveryLevel) {
    const GlobalSettings& gs = GlobalSettings::Get();
    const float pxPerUnit = 390.f / 720.f;
    const int top =
        std::max({gs.castleMaxUpgradeValue, gs.healthMaxUpgradeValue, gs.arrowMaxUpgradeValue});
    for (int level = 1; level <= top; ++level) {
        gm()->castleLevel = std::min(level, gs.castleMaxUpgradeValue);
        gm()->healthLevel = std::min(level, gs.healthMaxUpgradeValue);
        gm()->charactersHealth =
            1.f + gs.healthIncreaseValue * static_cast<float>(gm()->healthLevel);
        gm()->arrowsLevel = std::min(level, gs.arrowMaxUpgradeValue);
        gm()->arrowDamageUI =
            gs.damageCurveForUI.Evaluate(static_cast<float>(gm()->arrowsLevel) / 10.f);
        gm()->castleUpgradePrice = gm()->healthUpgradePrice = gm()->arrowsUpgradePrice = 9999;
        ui->SetUpUIs();  // the rows are written from the progression
        for (engine::ui::Text* t :
             {ui->castleLevel_T, ui->castleCurLevel_T, ui->archersLevel_T, ui->archersCurLevel_T,
              ui->arrowsLevel_T, ui->arrowsCurLevel_T, ui->castlePrice_T}) {
            SCOPED_TRACE("level " + std::to_string(level) + ": \"" + t->text + "\"");
            const engine::Vector2 box = t->rectTransform().sizeDelta;
            EXPECT_GE(t->fontSize * pxPerUnit, 14.f);
            EXPECT_LE(t->preferredWidth(), box.x) << "a line runs past its box";
            EXPECT_LE(t->preferredHeight(), box.y + 1.f) << "the lines overflow their box";
        }
    }
}

TEST_F(Shop, ShortNumbersDropTrailingZeros) {
    EXPECT_EQ(UIManager::ShortNumber(1.f), "1");
    EXPECT_EQ(UIManager::ShortNumber(1.1f), "1.1");
    EXPECT_EQ(UIManager::ShortNumber(1.25f), "1.25");
}

}  // namespace
