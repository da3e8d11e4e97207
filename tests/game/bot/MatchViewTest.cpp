#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/random/Random.h"
#include "game/bot/MatchView.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/units/Player.h"
#include "support/ShootingScene.h"
#include "support/TestWorld.h"

namespace {

using game::MatchView;

class MatchViewTest : public TestWorld {};

// Between scenes, or in a scene without a match, the view shows nothing and says so.
TEST_F(MatchViewTest, AScreenWithoutAMatchShowsNothing) {
    MatchView v;
    v.enemyUnits.push_back({1.f, 2.f, 3.f});  // what a last scene left
    MatchView::Read(v);
    EXPECT_FALSE(v.hasMatch || v.hasCastles || v.hasHud || v.hasTutorial || v.hasInput);
    EXPECT_TRUE(v.enemyUnits.empty());
    EXPECT_TRUE(v.enemyBlocks.empty());
    EXPECT_EQ(v.playerHealth, 0.f);
}

// In a running match the view shows the castles as the controllers hold them: both healths,
// the opponent's shown blocks in order, and the archers standing in each manned one.
TEST_F(MatchViewTest, ARunningMatchShowsTheCastlesAndTheirArchers) {
    world.reset();
    world = std::make_unique<engine::World>();
    engine::Random::InitState(3);
    ResetClassStatics();
    game::GameManager* gm = BuildShootingScene(*world);
    Step(3);
    gm->StartGame();
    Step(2);
    const game::CastlesManager& cm = game::CastlesManager::Get();
    MatchView v;
    MatchView::Read(v);
    ASSERT_TRUE(v.hasMatch && v.hasCastles && v.hasInput);
    EXPECT_TRUE(v.started);
    EXPECT_EQ(v.playerHealth, cm.playerHealth);
    EXPECT_EQ(v.enemyHealth, cm.enemyHealth);
    EXPECT_GT(v.playerStartHealth, 0.f);
    size_t shown = 0, archers = 0;
    for (game::CastleBlock* b : cm.enemyCastleBlocks) {
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        ASSERT_LT(shown, v.enemyBlocks.size());
        const MatchView::Block& seen = v.enemyBlocks[shown++];
        EXPECT_EQ(seen.position, b->transform().position());
        EXPECT_EQ(seen.manned, b->IsThereActivePlayers());
        archers += seen.archersEnd - seen.archersBegin;
        for (size_t i = seen.archersBegin; i < seen.archersEnd; ++i)
            EXPECT_TRUE(std::any_of(b->players.begin(), b->players.end(), [&](game::Player* p) {
                return p && p->transform().position() == v.archers[i];
            })) << "an archer of the block itself";
    }
    EXPECT_EQ(shown, v.enemyBlocks.size());
    EXPECT_GT(archers, 0u) << "the opponent's castle is manned";
    EXPECT_EQ(archers, v.archers.size());
}

}  // namespace
