#include <cmath>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/shooting/DeltaScript.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/Settings.h"
#include "tests/game/castles/CastleFixture.h"

using engine::Vector3;
using game::PlayerType;

namespace {

class CastleSetupTest : public CastleWorld {};

TEST_F(CastleSetupTest, ShippedCastlesStandWithArchersOnEveryBlock) {
    BuildCastles();
    for (auto side : {PlayerType::Player, PlayerType::AI}) {
        auto& blocks = cm->Blocks(side);
        ASSERT_EQ(blocks.size(), 8u);
        for (auto* b : blocks) {
            EXPECT_TRUE(b->gameObject().activeSelf());
            EXPECT_GE(b->maxCapacity, 2);
            EXPECT_LE(b->maxCapacity, 4);
            EXPECT_TRUE(b->IsThereActivePlayers());
            for (auto* brick : b->bricks) {
                EXPECT_TRUE(brick->enabled());
                EXPECT_TRUE(brick->rb->isKinematic());  // an intact castle costs nothing
            }
        }
    }
    // The opponent's castle faces the player's.
    EXPECT_NEAR(cm->enemyCastle->transform().forward().z, -1.f, 1e-5f);
    EXPECT_EQ(cm->PlayerCastleBrickValue,
              settings->playerHealthSettings[7].castleHealth /
                  static_cast<float>(ShownBricks(cm->playerCastleBlocks)));
}

// The difficulty follows the opponent's castle level (1..3 beginner, 6..7 normal, 8 hard) and
// gives each opponent archer its preset's arrows; the castles must read it before they arm the
// archers. Counted on the arrows each archer holds after set-up, with counts set apart here.
TEST_F(CastleSetupTest, EveryOpponentArcherHoldsTheArrowsOfTheDifficulty) {
    const struct {
        int enemyCastleLevel;
        size_t arrows;
    } cases[] = {{1, 1}, {6, 2}, {8, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemyCastleLevel);
        TearDown();  // a fresh scene: the first set-up of a match
        SetUp();
        Make("LevelManager")->AddComponent<game::LevelManager>();
        settings->beginner.arrowsPerArcher = 1;
        settings->normal.arrowsPerArcher = 2;
        settings->hard.arrowsPerArcher = 3;
        gm->enemyCastleLevel = c.enemyCastleLevel;
        BuildCastles();
        int archers = 0;
        for (game::CastleBlock* b : cm->enemyCastleBlocks)
            for (game::Player* p : b->players) {
                if (!p->gameObject().activeInHierarchy()) continue;
                ++archers;
                EXPECT_EQ(p->test.size(), c.arrows);
            }
        EXPECT_GE(archers, c.enemyCastleLevel);  // at least one archer per shown block
        // The player's archers keep their own count.
        for (game::CastleBlock* b : cm->playerCastleBlocks)
            for (game::Player* p : b->players) {
                if (!p->gameObject().activeInHierarchy()) continue;
                EXPECT_EQ(p->test.size(), static_cast<size_t>(settings->playerArcherArrowCount));
            }
    }
}

TEST_F(CastleSetupTest, UpgradeShowsOnlyNewBlocksAndRecomputesBrickValue) {
    gm->castleLevel = 2;
    BuildCastles();
    EXPECT_FALSE(cm->playerCastleBlocks[2]->gameObject().activeSelf());
    const float health = cm->playerHealth, start = cm->playerStartHP;
    const float timer = cm->sendArmyTimer;
    EXPECT_FLOAT_EQ(cm->PlayerCastleBrickValue,
                    settings->playerHealthSettings[1].castleHealth /
                        static_cast<float>(ShownBricks(cm->playerCastleBlocks)));
    // A shown block is left alone: its archers keep what they had.
    game::Player* old = cm->playerCastleBlocks[0]->players[0];
    old->myBlock = 77;
    cm->SetCastleHealth(PlayerType::AI, 3.f);
    const float damaged = cm->playerHealth;
    cm->sendArmyTimer = timer - 1.f;

    gm->castleLevel = 3;
    cm->SetCastles(true);
    Simulate(1.f);
    EXPECT_TRUE(cm->playerCastleBlocks[2]->gameObject().activeSelf());
    EXPECT_FALSE(cm->playerCastleBlocks[3]->gameObject().activeSelf());
    EXPECT_EQ(old->myBlock, 77);
    EXPECT_EQ(cm->playerCastleBlocks[2]->players[0]->myBlock, 2);
    EXPECT_FLOAT_EQ(cm->playerHealth, damaged);
    EXPECT_FLOAT_EQ(cm->playerStartHP, start);
    EXPECT_LT(damaged, health);
    EXPECT_FLOAT_EQ(cm->sendArmyTimer, timer - 1.f);
    EXPECT_FLOAT_EQ(cm->PlayerCastleBrickValue,
                    settings->playerHealthSettings[2].castleHealth /
                        static_cast<float>(ShownBricks(cm->playerCastleBlocks)));
}

TEST_F(CastleSetupTest, BlockPositionNeverTopBlockAndFallsBackToFixedTarget) {
    BuildCastles();
    auto& blocks = cm->enemyCastleBlocks;
    for (int i = 0; i < 100; ++i) {
        engine::Transform* t = cm->GetBlockPosition(PlayerType::Player);
        EXPECT_FALSE(t->IsChildOf(&blocks.back()->transform()));
    }
    // No archer left on the lower blocks: the castle's fixed target.
    for (size_t b = 0; b + 1 < blocks.size(); ++b)
        for (auto* p : blocks[b]->players)
            p->SetEnabled(false);
    EXPECT_EQ(cm->GetBlockPosition(PlayerType::Player), cm->enemyCastleAttackersTarget);
}

TEST_F(CastleSetupTest, ArchersWokenOncePerShotAndSettlingAlwaysRuns) {
    BuildCastles();
    game::Player* archer = cm->playerCastleBlocks[0]->players[0];
    cm->EnablePlayersRigidBody(PlayerType::Player, true);
    EXPECT_TRUE(cm->settedToTrueRP);
    EXPECT_FALSE(archer->character.rigidbody->isKinematic());
    archer->EnableRigidbody(false);
    cm->EnablePlayersRigidBody(PlayerType::Player, true);  // second hit of the same shot
    EXPECT_TRUE(archer->character.rigidbody->isKinematic());
    cm->EnablePlayersRigidBody(PlayerType::Player, false);
    EXPECT_FALSE(cm->settedToTrueRP);
    cm->settedToTrueRP = false;  // the next aim re-arms it
    cm->EnablePlayersRigidBody(PlayerType::Player, true);
    EXPECT_FALSE(archer->character.rigidbody->isKinematic());
}

class CastleHealthTest : public CastleWorld {
  protected:
    void AddBars() {
        auto bar = [this](const char* n) {
            auto* img = Make(n)->AddComponent<engine::ui::Image>();
            img->type = engine::ui::Image::Type::Filled;
            return img;
        };
        cm->playerHealthBar = bar("PlayerBar");
        cm->enemyHealthBar = bar("EnemyBar");
        cm->playerhpText = Make("PlayerHp")->AddComponent<engine::ui::Text>();
        cm->enemyhpText = Make("EnemyHp")->AddComponent<engine::ui::Text>();
    }
};

TEST_F(CastleHealthTest, DestroyingCastleClampsAtZeroEndsMatchOnceAndBlowsBricks) {
    BuildCastles();
    AddBars();
    gm->isGameStarted = true;
    cm->enemyHealth = 0.5f;
    cm->enemyCastleBrickValue = 1.f;
    cm->SetCastleHealth(PlayerType::Player, 1.f);
    EXPECT_EQ(cm->enemyHealth, 0.f);
    EXPECT_FALSE(gm->isGameStarted);
    // Changes to a destroyed castle are ignored, haptic included.
    settings->hapticPlayed = false;
    cm->SetCastleHealth(PlayerType::Player, 5.f);
    EXPECT_EQ(cm->enemyHealth, 0.f);
    EXPECT_FALSE(settings->hapticPlayed);
    // After the end the field is scenery: a blow that would fell the other castle, or a heal,
    // changes neither its health nor the result.
    const float survivor = cm->playerHealth;
    ASSERT_GT(survivor, 0.f);
    cm->SetCastleHealth(PlayerType::AI, 1e6f);
    cm->SetPlayerHealth(+5.f);
    EXPECT_EQ(cm->playerHealth, survivor);
    Simulate(2.f);
    EXPECT_EQ(cm->playerHealth, survivor);
    EXPECT_EQ(ends, (std::vector<std::string>{"win"}));
    EXPECT_EQ(cm->enemyhpText->text, "0");
    // Every archer of the fallen castle is dead and every brick is loose on layer 16.
    for (auto* b : cm->enemyCastleBlocks) {
        for (auto* p : b->players)
            EXPECT_TRUE(p->isDead);
        for (auto* brick : b->bricks) {
            EXPECT_EQ(brick->gameObject().layer, 16);
            EXPECT_FALSE(brick->rb->isKinematic());
        }
    }
    Simulate(6.f);  // fallen bricks touch the ground and are cleared
    size_t standing = 0;
    for (auto* b : cm->enemyCastleBlocks)
        for (auto* brick : b->bricks)
            standing += brick->gameObject().activeSelf();
    EXPECT_EQ(standing, 0u);
}

// Whole-number brick values let a castle land on 0 exactly; the parameter: the opponent's falls.
class CastleAtZero : public CastleHealthTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CastleAtZero, HealthReachingExactlyZeroEndsTheMatch) {
    const bool enemyFalls = GetParam();
    BuildCastles();
    AddBars();
    gm->isGameStarted = true;
    cm->enemyHealth = cm->playerHealth = 3.f;
    cm->enemyCastleBrickValue = cm->PlayerCastleBrickValue = 1.f;
    cm->SetCastleHealth(enemyFalls ? PlayerType::Player : PlayerType::AI, 3.f);
    EXPECT_EQ(enemyFalls ? cm->enemyHealth : cm->playerHealth, 0.f);
    EXPECT_FALSE(gm->isGameStarted);
    Simulate(2.f);
    EXPECT_EQ(ends, (std::vector<std::string>{enemyFalls ? "win" : "loss"}));
}
INSTANTIATE_TEST_SUITE_P(EitherCastle, CastleAtZero, ::testing::Bool());

TEST_F(CastleHealthTest, HealingAboveStartLeavesBarFullAndFigureAbove) {
    BuildCastles();
    AddBars();
    const float start = cm->playerStartHP;
    cm->SetPlayerHealth(+30.f);
    Simulate(1.f);
    EXPECT_FLOAT_EQ(cm->playerHealth, start + 30.f);
    EXPECT_FLOAT_EQ(cm->playerHealthBar->fillAmount, 1.f);
    EXPECT_FALSE(cm->playerHealthNumerator.running());
    EXPECT_EQ(cm->playerhpText->text, std::to_string(static_cast<int>(start + 30.f)));
}

TEST_F(CastleHealthTest, BarRunsDownToTargetAndFigureIsTruncated) {
    BuildCastles();
    AddBars();
    cm->playerHealth = cm->playerStartHP = 100.f;
    cm->PlayerCastleBrickValue = 1.f;
    cm->SetCastleHealth(PlayerType::AI, 70.1f);  // 29.9 left
    EXPECT_TRUE(cm->playerCanvas->gameObject().activeSelf());
    Simulate(2.f);
    EXPECT_FLOAT_EQ(cm->playerHealthBar->fillAmount, cm->playerHealth / 100.f);
    EXPECT_EQ(cm->playerhpText->text, "29");
    cm->SetPlayerHealth(-29.f);  // 0.9: still standing, shows 0
    Simulate(1.f);
    EXPECT_GT(cm->playerHealth, 0.f);
    EXPECT_EQ(cm->playerhpText->text, "0");
}

}  // namespace

namespace {

// The opponent's unit clock: a draw refused because that kind is full restarts the clock, so
// the opponent keeps drawing once room is made; and the clock stands still after the end.
TEST_F(CastleSetupTest, TheOpponentsUnitClockRestartsOnARefusedDrawAndStopsAtTheEnd) {
    BuildCastles();
    content::WireMatch();
    // What the opponent has sent: the match's own counts.
    auto sent = [] {
        const game::SideStats& ai = game::MatchStats::current.of(PlayerType::AI);
        return ai.army + ai.giant + ai.archers + ai.cannoneers;
    };
    game::LevelManager::Get().level = 11;
    gm->isGameStarted = true;
    ASSERT_GT(cm->timeToSendArmy, 0.f);
    // Every kind full: each draw is refused, and each restarts the clock.
    gm->activeMiddleArchersCountEnemy = 5;
    gm->activeCannoneerCountEnemy = 5;
    gm->activeAttackersCountEnemy = 10;
    gm->activeGiantCountEnemy = 2;
    for (int i = 0; i < 20; ++i) {
        cm->sendArmyTimer = 0.f;
        cm->CheckSendArmyBooster();
        ASSERT_FLOAT_EQ(cm->sendArmyTimer, cm->timeToSendArmy) << "draw " << i;
    }
    EXPECT_EQ(sent(), 0);
    // Room again: the running clock comes round and draws again.
    gm->activeMiddleArchersCountEnemy = 0;
    gm->activeCannoneerCountEnemy = 0;
    engine::GameObject* input = Make("Input");
    input->AddComponent<game::Settings>();
    input->AddComponent<game::DeltaScript>();
    auto* im = input->AddComponent<game::InputManager>();
    Step();
    im->isEnded = true;  // the input runs: the match's clocks tick
    cm->sendArmyTimer = 0.1f;
    Simulate(0.3f);
    EXPECT_NEAR(cm->sendArmyTimer, cm->timeToSendArmy - 0.2f, 0.05f)
        << "the clock ran out, drew, and runs again";

    // The end: the clock stops where it was for the end delay.
    cm->sendArmyTimer = 1.f;
    gm->EndGame(true);
    const int before = sent();
    Simulate(settings->endGameDuration + 0.4f);
    EXPECT_FLOAT_EQ(cm->sendArmyTimer, 1.f);
    EXPECT_EQ(sent(), before);
}

}  // namespace
