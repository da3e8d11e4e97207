// The unit kinds' rows against the game's rules: which kinds are sent from which card, how many
// a side may have out, how many each side's pool holds; and that every row reaches both sides'
// own fields (a row copied for a new kind that still names another kind's or side's field would
// send the wrong units).
#include <gtest/gtest.h>

#include <set>

#include "game/core/GameManager.h"
#include "game/units/UnitKinds.h"
#include "support/TestWorld.h"

namespace {

using game::CardType;
using game::CharacterType;
using game::PlayerType;

struct Rule {
    CharacterType kind;
    bool sent;
    CardType card;
    int limit;          // the HUD offers a send while the side has fewer
    int poolPerSide;    // 0: the settings' attackersMaxCount
    bool countsLiving;  // the limit counts those out now; else every one ever sent
};

// Armies while fewer than 10 attackers are out, giants while fewer than 2, middle archers while
// fewer than 5 are out, cannoneers while fewer than 5 were ever sent; pools of 6 middle archers,
// 3 giants and 6 cannoneers a side; the castle archers stand on their blocks.
const Rule kRules[] = {
    {CharacterType::Attacker, true, CardType::Army, 10, 0, true},
    {CharacterType::Giant, true, CardType::Giant, 2, 3, true},
    {CharacterType::MiddleArcher, true, CardType::Archers, 5, 6, true},
    {CharacterType::Cannonier, true, CardType::Cannoneer, 5, 6, false},
    {CharacterType::Archer, false, CardType::Army, 0, 0, false},
};

TEST(UnitKinds, EveryKindHasOneRowThatFollowsTheRules) {
    std::set<CharacterType> seen;
    for (const game::UnitKind* k : game::UnitKinds())
        EXPECT_TRUE(seen.insert(k->kind).second);
    EXPECT_EQ(seen.size(), std::size(kRules));
    for (const Rule& r : kRules) {
        SCOPED_TRACE(static_cast<int>(r.kind));
        const game::UnitKind& k = game::UnitKindOf(r.kind);
        EXPECT_EQ(k.kind, r.kind);
        EXPECT_EQ(k.sent, r.sent);
        if (!r.sent) continue;
        EXPECT_EQ(k.card, r.card);
        EXPECT_EQ(k.activeLimit, r.limit);
        EXPECT_EQ(k.poolPerSide, r.poolPerSide);
        EXPECT_EQ(k.countsTheLiving, r.countsLiving);
        EXPECT_NE(k.ready, nullptr);
        EXPECT_NE(k.activate, nullptr);
        EXPECT_NE(k.update, nullptr);
    }
}

class UnitKindSides : public TestWorld {};

TEST_F(UnitKindSides, EachRowReachesEachSidesOwnFields) {
    auto* gm = Make("GameManager")->AddComponent<game::GameManager>();
    std::set<const void*> pools, counts, senders;
    for (const game::UnitKind* k : game::UnitKinds()) {
        if (!k->sent) continue;
        for (PlayerType side : {PlayerType::Player, PlayerType::AI}) {
            game::UnitSide s = k->Of(*gm, side);
            EXPECT_TRUE(pools.insert(&s.pool).second) << k->name;
            EXPECT_TRUE(counts.insert(&s.count).second) << k->name;
            EXPECT_TRUE(senders.insert(&s.sender).second) << k->name;
            // The counter the bookkeeping writes is the one the limit reads.
            s.count = k->activeLimit;
            EXPECT_FALSE(gm->CanSend(k->kind, side)) << k->name;
            s.count = k->activeLimit - 1;
            EXPECT_TRUE(gm->CanSend(k->kind, side)) << k->name;
            EXPECT_EQ(gm->ActiveCount(side, k->kind), k->activeLimit - 1);
        }
    }
    EXPECT_EQ(gm->ActiveCounter(PlayerType::Player, CharacterType::Archer), nullptr);
    EXPECT_EQ(gm->ActiveCount(PlayerType::AI, CharacterType::Archer), 0);
}

}  // namespace
