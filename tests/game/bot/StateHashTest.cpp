/*
 * Compares hashes of the match state after bricks are removed, remade in another order or nudged,
 * and after a coin is added, to show what the hash depends on.
 */
#include <gtest/gtest.h>

#include "game/bot/StateHash.h"
#include "tests/game/castles/CastleFixture.h"

namespace {

using engine::Vector3;

class StateHashTest : public CastleWorld {
  protected:
    std::vector<game::CastleBrick*> Place(std::initializer_list<Vector3> at) {
        std::vector<game::CastleBrick*> bricks;
        for (Vector3 p : at)
            bricks.push_back(MakeBrick(p));
        Step();
        return bricks;
    }
};

TEST_F(StateHashTest, TheOrderOfObjectsDoesNotCountWhereTheyAreAndTheCoinsDo) {
    const Vector3 a(0.f, 2.f, 10.f), b(3.f, 2.f, 10.f);
    auto first = Place({a, b});
    const uint64_t placed = game::MatchStateHash();
    for (auto* brick : first)
        engine::Destroy(&brick->gameObject());
    // The frame lets the destruction take effect before the state is hashed.
    Step();
    EXPECT_NE(game::MatchStateHash(), placed) << "two bricks fewer";

    auto second = Place({b, a});  // the same bricks, made the other way round
    EXPECT_EQ(game::MatchStateHash(), placed);

    // The second list was made in reverse, so its first brick is the one at b.
    second[0]->transform().SetPosition(b + Vector3(0.01f, 0.f, 0.f));
    EXPECT_NE(game::MatchStateHash(), placed) << "a brick 1 cm off";
    // Going back to the exact position must restore the hash: it reflects the present state, not
    // the moves that led to it.
    second[0]->transform().SetPosition(b);
    EXPECT_EQ(game::MatchStateHash(), placed);
    gm->coins += 1;
    EXPECT_NE(game::MatchStateHash(), placed) << "one coin more";
}

}  // namespace
