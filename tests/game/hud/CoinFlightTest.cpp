#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/ui/Builders.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/BootFixture.h"
#include "game/framework/SaveSystem.h"
#include "game/hud/UIMoveManager.h"
#include "game/hud/UIMover.h"

namespace {

using namespace game;

class Flight : public TestWorld {
  protected:
    UIMoveManager* MakePool(int count) {
        engine::ui::Canvas* canvas = engine::ui::CreateCanvas("Canvas");
        auto* mm = canvas->gameObject().AddComponent<UIMoveManager>();
        mm->count = count;
        mm->prefObject = [](engine::Transform* p) {
            return &engine::ui::CreateRect(p, "Icon")->gameObject();
        };
        mm->MakePool();
        return mm;
    }
};

TEST_F(Flight, SplitValueSharesOutTheRemainderFirst) {
    EXPECT_EQ(UIMoveManager::SplitValue(3, 10), (std::vector<int>{4, 3, 3}));
    EXPECT_EQ(UIMoveManager::SplitValue(3, 0), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(UIMoveManager::SplitValue(10, 25), (std::vector<int>{3, 3, 3, 3, 3, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(UIMoveManager::SplitValue(0, 5).empty());
}

// A pool of 5 with 7 flights: icons 1 and 2 are restarted and their first callbacks never fire;
// the icons land where they were sent, along a bent path.
TEST_F(Flight, ThePoolRestartsItsOldestIcons) {
    UIMoveManager* mm = MakePool(5);
    ASSERT_EQ(mm->movers.size(), 5u);
    std::vector<int> landed;
    for (int i = 0; i < 7; ++i)
        mm->StartMove({100.f, 100.f, 0.f}, {400.f, 800.f, 0.f}, 0.5f, 0.f,
                      [&landed, i] { landed.push_back(i); });
    for (UIMover* m : mm->movers)
        EXPECT_TRUE(m->gameObject().activeSelf());
    Step(10);
    // Halfway along in time: off the straight line by the bend (or still on it when o was 0).
    Simulate(0.5f);
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, (std::vector<int>{2, 3, 4, 5, 6}));
    for (UIMover* m : mm->movers) {
        EXPECT_FALSE(m->gameObject().activeSelf());
        EXPECT_NEAR(m->tr->screenPosition().x, 400.f, 0.5f);
        EXPECT_NEAR(m->tr->screenPosition().y, 800.f, 0.5f);
    }
}

// The bend lies within r of the start's side line, and a zero-length flight gets none.
TEST_F(Flight, TheBendIsRandomAndNoneForAZeroLengthFlight) {
    UIMoveManager* mm = MakePool(2);
    UIMover* m = mm->movers[0];
    m->StartMove({10.f, 10.f, 0.f}, {10.f, 10.f, 0.f}, 0.5f, nullptr);
    EXPECT_EQ(m->mid, engine::Vector3(10.f, 10.f, 0.f));
    bool bent = false;
    for (int i = 0; i < 10; ++i) {
        m->StartMove({0.f, 0.f, 0.f}, {0.f, 1000.f, 0.f}, 0.5f, nullptr);
        EXPECT_GE(m->mid.y, 0.f);
        EXPECT_LE(m->mid.y, 500.f);
        EXPECT_LE(std::abs(m->mid.x), m->r);
        bent |= std::abs(m->mid.x) > 1.f;
    }
    EXPECT_TRUE(bent);
}

// A won match: the paid balance is saved before the first coin takes off, and the counter
// counts up by each landing coin's share to the true balance.
class EndPanelFlight : public BootTest {};

TEST_F(EndPanelFlight, TheSaveHoldsTheBalanceBeforeTheCoinsFly) {
    engine::SceneManager::LoadScene(content::kLoaderScene);
    ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
    UIManager& ui = UIManager::Get();
    ui.StartGame();
    ASSERT_TRUE(StepUntil([&ui] { return ui.IsGameStarted; }, 1.f));
    const int before = gm()->coins;
    gm()->levelCoins = 23;  // kill coins of the match, already paid into the balance
    gm()->EndGame(true);
    UIMoveManager* mm = UIMoveManager::scr.get();
    ASSERT_NE(mm, nullptr);
    auto flying = [mm] {
        for (UIMover* m : mm->movers)
            if (m->active) return true;
        return false;
    };
    ASSERT_TRUE(StepUntil(flying, 10.f));
    const int paid = gm()->coins;
    EXPECT_EQ(paid, before + gm()->levelCoins);
    auto saved = SaveSystem::Load();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->coins, paid);
    // Counting up as the coins land, never down, ending on the balance.
    const int start = ui.coins;
    std::vector<int> shown{start};
    for (int i = 0; i < 120; ++i) {
        Step();
        if (ui.coins != shown.back()) shown.push_back(ui.coins);
    }
    EXPECT_GE(shown.size(), 10u);
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_GT(shown[i], shown[i - 1]);
    EXPECT_EQ(ui.coins, paid);
    EXPECT_EQ(ui.coins_T->text, std::to_string(paid));
    EXPECT_EQ(ui.moneyCount, mm->count);
}

}  // namespace
