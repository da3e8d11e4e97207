// The bot that waits for its volley to land before drawing again.
#include <gtest/gtest.h>

#include "game/bot/AutoPlayer.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Level.h"
#include "game/core/MatchStats.h"
#include "game/framework/BootFixture.h"
#include "game/framework/SA.h"
#include "game/hud/UIManager.h"
#include "game/shooting/Arrow.h"
#include "game/units/Player.h"

namespace {

using namespace game;

class BotLanding : public BootTest {
  protected:
    void SetUp() override {
        BootTest::SetUp();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
        UIManager* ui = UIManager::Find();
        ASSERT_NE(ui, nullptr);
        game::Level::Get().isTutorialLevel = false;
        framework::SA::saveData().firstTutorialShowed = true;
        ui->StartGame();
        ASSERT_TRUE(StepUntil([ui] { return ui->IsGameStarted; }, 1.f));
    }
};

// An arrow marked as shot whose archer has gone from the castle (hidden with it) never lands;
// nothing flies for the player to watch, so the bot shoots on instead of waiting all match.
TEST_F(BotLanding, AnArrowHiddenWithItsArcherDoesNotHoldTheNextShot) {
    CastlesManager* cm = CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    Player* gone = nullptr;
    for (CastleBlock* b : cm->playerCastleBlocks)
        if (b && b->gameObject().activeInHierarchy())
            for (Player* p : b->players)
                if (!gone && p && !p->test.empty()) gone = p;
    ASSERT_NE(gone, nullptr);
    gone->test.front()->isShooted = true;
    gone->gameObject().SetActive(false);
    ASSERT_FALSE(gone->test.front()->IsFlying());

    auto* bot = Make("Bot")->AddComponent<AutoPlayer>();
    bot->skill = 1.f;  // always waits for the landing
    const int before = MatchStats::current.of(PlayerType::Player).volleys;
    Simulate(12.f);
    ASSERT_TRUE(gm()->isGameStarted) << "the match is still on";
    EXPECT_GE(MatchStats::current.of(PlayerType::Player).volleys - before, 2);
}

}  // namespace
