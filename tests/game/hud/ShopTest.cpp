#include <gtest/gtest.h>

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
        ui = UIManager::instance.get();
    }
    UIManager* ui = nullptr;
};

TEST_F(Shop, SetUpFillsTheRowsFromTheProgression) {
    EXPECT_EQ(ui->castleLevel_T->text, "1");
    EXPECT_EQ(ui->castleCurLevel_T->text, "1");
    EXPECT_EQ(ui->archersLevel_T->text, "1");
    EXPECT_EQ(ui->archersCurLevel_T->text, "1");
    EXPECT_EQ(ui->arrowsLevel_T->text, "1");
    EXPECT_EQ(ui->castlePrice_T->text, std::to_string(gm()->castleUpgradePrice));
    EXPECT_EQ(ui->arrowsCurLevel_T->text.size(), 4u);  // two decimals: "0.60"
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
    EXPECT_EQ(ui->arrowsLevel_T->text, "2");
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
    gm()->castleLevel = GlobalSettings::instance->castleMaxUpgradeValue - 1;
    ui->UpgradeCastle();
    EXPECT_EQ(ui->castlePrice_T->text, "MAX");
    EXPECT_FALSE(ui->castleCoins_O->activeSelf());
    EXPECT_TRUE(ui->castle_deactiveShadow->activeSelf());
    int coins = gm()->coins;
    ui->UpgradeCastle();  // refused
    EXPECT_EQ(gm()->coins, coins);
}

TEST_F(Shop, ShortNumbersDropTrailingZeros) {
    EXPECT_EQ(UIManager::ShortNumber(1.f), "1");
    EXPECT_EQ(UIManager::ShortNumber(1.1f), "1.1");
    EXPECT_EQ(UIManager::ShortNumber(1.25f), "1.25");
}

}  // namespace
