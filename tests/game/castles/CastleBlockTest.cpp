/*
 * Exercises a castle block on its own bricks and archers: releasing bricks, choosing an archer as
 * a target and removing a character. The first test assembles a block by hand, the others take
 * blocks from the fixture's two castles.
 */
#include <set>

#include "engine/base/Log.h"

#include "tests/game/castles/CastleFixture.h"

using engine::Vector3;

namespace {

class CastleBlockTest : public CastleWorld {};

TEST_F(CastleBlockTest, EnableBricksMovesEveryBrickToLayer16AndReleasesDisabledOnes) {
    // Puts the first brick, at height 0.25, below the limit and the two at height 3 above it.
    settings->minimunBrickHeight = 0.5f;
    auto* block = Make("Block")->AddComponent<game::CastleBlock>();
    game::CastleBrick* inert = MakeBrick(Vector3(0.f, 0.25f, 0.f));
    game::CastleBrick* intact = MakeBrick(Vector3(2.f, 3.f, 0.f));
    game::CastleBrick* cleared = MakeBrick(Vector3(4.f, 3.f, 0.f));
    block->bricks = {inert, intact, cleared};
    Step();
    cleared->SetEnabled(false);  // fallen and cleared earlier
    block->EnableBricks();
    for (auto* b : block->bricks)
        EXPECT_EQ(b->gameObject().layer, 16);
    EXPECT_FALSE(intact->rb->isKinematic());
    EXPECT_FALSE(cleared->rb->isKinematic());
    // The brick below the minimum height changes layer with the rest but is not released.
    EXPECT_TRUE(inert->GetComponent<engine::Rigidbody>()->isKinematic());
}

TEST_F(CastleBlockTest, ArcherChoicePrefersArchersWithoutTargetThenFallsBack) {
    BuildCastles();
    game::CastleBlock* block = cm->playerCastleBlocks[0];
    ASSERT_GE(block->players.size(), 3u);
    for (auto* p : block->players)
        p->hasTarget = true;
    game::Player* free = block->players[1];
    free->hasTarget = false;
    // One call could hit the free archer by chance, so the choice is repeated.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(block->GetMiddleArcherTarget(), &free->transform());
    // Every archer holds a target: any active and enabled archer may be chosen.
    free->hasTarget = true;
    block->players[2]->SetEnabled(false);
    std::set<engine::Transform*> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(block->GetMiddleArcherTarget());
    // All but the disabled archer must turn up: with three archers, two different transforms over
    // the 200 draws.
    EXPECT_EQ(seen.size(), block->players.size() - 1);
    EXPECT_EQ(seen.count(&block->players[2]->transform()), 0u);
}

TEST_F(CastleBlockTest, ClearPlayerUnknownCharacterChangesNothingAndLogs) {
    BuildCastles();
    game::CastleBlock* block = cm->playerCastleBlocks[0];
    // Taken from the other castle, so it cannot be among this block's players.
    game::Player* stranger = cm->enemyCastleBlocks[0]->players[0];
    const int capacity = block->maxCapacity;
    engine::LogCapture log;
    block->ClearPlayer(stranger);
    EXPECT_EQ(block->maxCapacity, capacity);
    EXPECT_TRUE(log.Contains("Couldn't Find " + stranger->gameObject().name + " from block "));
    block->ClearPlayer(block->players[0]);
    // The capacity falls only for a character the block holds, and by one.
    EXPECT_EQ(block->maxCapacity, capacity - 1);
}

}  // namespace
