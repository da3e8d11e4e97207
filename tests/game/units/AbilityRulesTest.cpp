// Rules of the abilities that a match outcome alone would hide: each case is one a developer
// breaking that rule would meet.
#include <gtest/gtest.h>

#include "tests/game/units/UnitsFixture.h"

using game::CharacterType;
using game::PlayerType;

namespace {

constexpr auto P = PlayerType::Player;
constexpr auto AI = PlayerType::AI;

PlayerType Other(PlayerType side) {
    return side == P ? AI : P;
}

// A heal fills the walkers of the side that casts it, and never the other side's.
TEST_F(UnitsWorld, AHealReachesOnlyTheWalkersOfItsOwnSide) {
    for (PlayerType side : {P, AI}) {
        gm->SendAttackers(side);
        gm->SendGiant(side);
    }
    Simulate(kPopIn);
    for (PlayerType healer : {P, AI}) {
        SCOPED_TRACE(healer == P ? "the player heals" : "the opponent heals");
        std::vector<game::Player*> walkers[2];
        for (PlayerType side : {P, AI})
            for (CharacterType kind : {CharacterType::Attacker, CharacterType::Giant})
                for (game::Player* p : Active(gm->UnitsOf(side, kind))) {
                    p->character.health = p->MaxHealth() * 0.25f;
                    walkers[side == P ? 0 : 1].push_back(p);
                }
        ASSERT_FALSE(walkers[0].empty());
        ASSERT_FALSE(walkers[1].empty());
        gm->Heal(healer);
        for (game::Player* p : walkers[healer == P ? 0 : 1])
            EXPECT_GT(p->character.health, p->MaxHealth() * 0.25f) << "a walker of the healer";
        for (game::Player* p : walkers[Other(healer) == P ? 0 : 1])
            EXPECT_FLOAT_EQ(p->character.health, p->MaxHealth() * 0.25f) << "the other side's";
    }
}

// The caps: middle archers count while they stand (a dead one frees its place), cannoneers
// count every one ever sent (a dead one does not).
TEST_F(UnitsWorld, TheMiddleArchersCapCountsTheLivingAndTheCannoneersCapEverySent) {
    struct Case {
        const char* kind;
        CharacterType type;
        bool (game::GameManager::*send)(PlayerType);
        bool (game::GameManager::*may)(PlayerType) const;
        bool freedByDeaths;
    };
    const Case cases[] = {
        {"middle archers", CharacterType::MiddleArcher, &game::GameManager::SendArchers,
         &game::GameManager::CanSendArchers, true},
        {"cannoneers", CharacterType::Cannonier, &game::GameManager::SendCannoneers,
         &game::GameManager::CanUseCannonier, false},
    };
    for (const Case& c : cases)
        for (PlayerType side : {P, AI}) {
            SCOPED_TRACE(std::string(c.kind) + (side == P ? ", the player's" : ", the opponent's"));
            for (int sends = 0; sends < 10 && (gm->*c.may)(side); ++sends) {
                ASSERT_TRUE((gm->*c.send)(side));
                Simulate(kPopIn);
            }
            ASSERT_FALSE((gm->*c.may)(side)) << "the cap is reached";
            if (side == P) {
                EXPECT_TRUE((gm->*c.may)(AI)) << "one side's count never caps the other";
            }
            const auto dead = Active(gm->UnitsOf(side, c.type));
            for (game::Player* p : dead)
                p->Die(false);
            // The dead sink and shrink away, then leave the field (hidden, back in their pool).
            auto gone = [&] {
                for (game::Player* p : dead)
                    if (p->gameObject().activeSelf()) return false;
                return true;
            };
            if (c.freedByDeaths) {
                for (int i = 0; i < 40 && !gone(); ++i)
                    Simulate(0.5f);
                ASSERT_TRUE(gone());
            } else {
                Simulate(3.f);  // dead, not counted among the living any more
                for (game::Player* p : dead)
                    EXPECT_FALSE(p->IsAvailableToGetAttacked());
            }
            Simulate(0.5f);
            EXPECT_TRUE(Active(gm->UnitsOf(side, c.type)).empty());
            EXPECT_EQ((gm->*c.may)(side), c.freedByDeaths);
        }
}

// What a middle archer (or a cannoneer) shoots at, in order: the other side's giants, then its
// attackers, then its middle archers, then its cannoneers' barrels, then (when asked to) the
// castle; each kind is taken only when none of the ones before it is left.
TEST_F(UnitsWorld, MiddleArchersAimAtGiantsThenAttackersThenArchersThenCannons) {
    for (PlayerType asker : {P, AI}) {
        SCOPED_TRACE(asker == P ? "the player's archers" : "the opponent's archers");
        const PlayerType other = Other(asker);
        gm->SendGiant(other);
        gm->SendAttackers(other);
        gm->SendArchers(other);
        gm->SendCannoneers(other);
        Simulate(kPopIn);
        struct Step {
            const char* expected;
            CharacterType kind;  // what stands first now; killed after the check
        };
        const Step steps[] = {{"a giant", CharacterType::Giant},
                              {"an attacker", CharacterType::Attacker},
                              {"a middle archer", CharacterType::MiddleArcher},
                              {"a cannon's barrel", CharacterType::Cannonier}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.expected);
            auto standing = Active(gm->UnitsOf(other, s.kind));
            ASSERT_FALSE(standing.empty());
            engine::Transform* aim = gm->GetMiddleArcherTarget(asker, false);
            ASSERT_NE(aim, nullptr);
            game::Player* first = standing.front();
            engine::Transform* expected = s.kind == CharacterType::Cannonier && first->weaponParent
                                              ? first->weaponParent
                                              : &first->transform();
            EXPECT_EQ(aim, expected);
            for (game::Player* p : standing)
                p->Die(false);
        }
        EXPECT_EQ(gm->GetMiddleArcherTarget(asker, false), nullptr) << "nothing left, no castle";
        EXPECT_NE(gm->GetMiddleArcherTarget(asker, true), nullptr) << "the castle when asked";
        Simulate(3.f);  // the dead leave the field before the other side's turn
    }
}

}  // namespace
