/*
 * Checks how the game manager picks a target for a unit and how it passes a blow on to that target
 * by index. The tests build the field directly in the manager's pools, where enabling a unit and
 * writing its side's active count are two separate steps. GetTarget answers with a target type, an
 * id and a transform; the id is the index in the pool of that kind, or a castle's own id. The call
 * also changes the isAttacked marks on attackers, so repeated calls may answer differently and
 * their order matters.
 */
#include "tests/game/units/UnitsFixture.h"

using game::CharacterType;
using game::PlayerType;
using game::TargetType;

namespace {

PlayerType Other(PlayerType s) {
    return s == PlayerType::Player ? PlayerType::AI : PlayerType::Player;
}

// What the other side has on the field: for each kind, its pool member 1 is put in play (member
// 0 stays pooled, so "the first available" is told from "the first"), and its count is 1. A
// count without a unit in play tests that the rules look at the units, not only the counts.
struct TargetCase {
    const char* name;
    PlayerType asker;
    CharacterType askerKind;
    bool giant, archer, cannoneer, attacker;
    // Raises the giant count with no giant in play; the choice must then fall through to the next
    // rule instead of returning a pooled giant.
    bool giantCountOnly;
    TargetType tt;
    int id;  // -1: the other castle's id
    friend void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }
};

class GetTargetRules : public UnitsWorld, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(GetTargetRules, ChoosesByTheRulesInOrder) {
    const TargetCase& c = GetParam();
    const PlayerType other = Other(c.asker);
    // Puts a unit in play the way the rules expect to see it, enabled and counted. Leaving out
    // either half would describe a different field.
    auto field = [&](CharacterType kind, bool present) {
        if (!present) return;
        gm->UnitsOf(other, kind)[1]->Enable(true);
        *gm->ActiveCounter(other, kind) = 1;
    };
    field(CharacterType::Giant, c.giant);
    field(CharacterType::MiddleArcher, c.archer);
    field(CharacterType::Cannonier, c.cannoneer);
    field(CharacterType::Attacker, c.attacker);
    // Runs after the field calls and only touches the count. In the row giantCountedButGone the
    // attacker at index 1 must be chosen.
    if (c.giantCountOnly) *gm->ActiveCounter(other, CharacterType::Giant) = 1;

    const game::AttackersContainer ac = gm->GetTarget(c.asker, c.askerKind);
    EXPECT_EQ(ac.tt, c.tt);
    if (c.tt == TargetType::Castle) {
        const bool player = c.asker == PlayerType::Player;
        // The id names the castle being attacked: 666 is the opponent's, given to the player's
        // units, and 696 is the player's, given to the opponent's.
        EXPECT_EQ(ac.id, player ? 666 : 696);
        EXPECT_EQ(ac.player,
                  player ? cm->enemyCastleAttackersTarget : cm->playerCastleAttackersTarget);
    } else {
        EXPECT_EQ(ac.id, c.id);
        // Turns the target type back into the unit kind to find the right pool: Archer means the
        // middle archers and Character the attackers.
        const CharacterType kind = c.tt == TargetType::Giant       ? CharacterType::Giant
                                   : c.tt == TargetType::Archer    ? CharacterType::MiddleArcher
                                   : c.tt == TargetType::Cannoneer ? CharacterType::Cannonier
                                                                   : CharacterType::Attacker;
        // The id and the transform must agree, because later damage calls find the unit by id
        // alone.
        EXPECT_EQ(ac.player, &gm->UnitsOf(other, kind)[static_cast<size_t>(c.id)]->transform());
    }
}

constexpr auto P = PlayerType::Player;
constexpr auto AI = PlayerType::AI;
constexpr auto Att = CharacterType::Attacker;
constexpr auto Mid = CharacterType::MiddleArcher;

// Together the rows fix the order: a giant comes before everything, a middle archer before
// attackers, and the castle is left when nothing else qualifies. A cannoneer comes before
// attackers, but only when a middle archer asks; for an attacker or a giant a lone cannoneer is
// passed over and the castle is the answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, GetTargetRules,
    ::testing::Values(
        TargetCase{"emptyFieldPlayer", P, Att, false, false, false, false, false,
                   TargetType::Castle, -1},
        TargetCase{"emptyFieldAI", AI, Att, false, false, false, false, false, TargetType::Castle,
                   -1},
        TargetCase{"giantFirstPlayer", P, Att, true, true, true, true, false, TargetType::Giant, 1},
        TargetCase{"giantFirstAI", AI, CharacterType::Giant, true, true, true, true, false,
                   TargetType::Giant, 1},
        TargetCase{"giantCountedButGone", P, Att, false, false, false, true, true,
                   TargetType::Character, 1},
        TargetCase{"middleArcherBeforeArmyPlayer", P, Att, false, true, false, true, false,
                   TargetType::Archer, 1},
        TargetCase{"middleArcherBeforeArmyAI", AI, Att, false, true, false, true, false,
                   TargetType::Archer, 1},
        TargetCase{"cannoneerOnlyForMiddleArchers", P, Mid, false, false, true, true, false,
                   TargetType::Cannoneer, 1},
        TargetCase{"cannoneerIgnoredByAttackers", AI, Att, false, false, true, false, false,
                   TargetType::Castle, -1},
        TargetCase{"cannoneerIgnoredByGiants", P, CharacterType::Giant, false, false, true, false,
                   false, TargetType::Castle, -1},
        TargetCase{"armyPlayer", P, Att, false, false, false, true, false, TargetType::Character,
                   1},
        TargetCase{"armyAI", AI, Att, false, false, false, true, false, TargetType::Character, 1}));

class Spreading : public UnitsWorld {
  protected:
    // Puts `n` attackers of `side` in play, all heading for the castle.
    void Army(PlayerType side, int n) {
        auto& list = gm->UnitsOf(side, CharacterType::Attacker);
        for (int i = 0; i < n; ++i) {
            list[static_cast<size_t>(i)]->Enable(true);
            // Needed for the case where every attacker is already marked: the choice then falls on
            // the first one heading for a castle.
            list[static_cast<size_t>(i)]->character.targetType = TargetType::Castle;
        }
        *gm->ActiveCounter(side, CharacterType::Attacker) = n;
    }
};

// The first two calls return 0 and 1 and mark both. From the third call on no unmarked attacker is
// left, so the answer stays 0.
TEST_F(Spreading, PlayerAskersShareOutTheArmyThenConcentrateOnTheFirst) {
    Army(AI, 2);
    const int first = gm->GetTarget(P, Att).id;
    const int second = gm->GetTarget(P, Att).id;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1) << "the first asker marked its choice";
    EXPECT_TRUE(gm->enemyAttackers[0]->isAttacked && gm->enemyAttackers[1]->isAttacked);
    EXPECT_EQ(gm->GetTarget(P, Att).id, 0) << "all marked: the first one heading for a castle";
    EXPECT_EQ(gm->GetTarget(P, Att).id, 0);
}

// The opponent's side treats a mark differently. The first call returns 0 and marks it; the second
// finds that mark, clears it and returns 1; the third finds 0 free again and returns it.
TEST_F(Spreading, OpponentAskersUnmarkAndMoveOn) {
    Army(P, 2);
    EXPECT_EQ(gm->GetTarget(AI, Att).id, 0);
    EXPECT_EQ(gm->GetTarget(AI, Att).id, 1) << "0 was marked: unmarked and passed over";
    EXPECT_FALSE(gm->playerAttackers[0]->isAttacked);
    EXPECT_EQ(gm->GetTarget(AI, Att).id, 0);
}

TEST_F(UnitsWorld, DamageRelayHurtsOnlyUnitsStillInPlay) {
    game::Player* enemy = gm->enemyAttackers[2];
    enemy->Enable(true);
    gm->charactersHealth = 2.f;
    // Set by hand because a health of 2 survives the blows below.
    enemy->character.health = 2.f;
    EXPECT_TRUE(gm->CanDamageTarget(P, 2, TargetType::Character));
    EXPECT_FALSE(gm->CanDamageTarget(P, 3, TargetType::Character)) << "pooled";
    // An index past the end of the pool must be answered with false, not used to reach into it.
    EXPECT_FALSE(gm->CanDamageTarget(P, 99, TargetType::Character)) << "no such index";
    // The index is looked up in the pool of the given type, so attacker 2 being in play says
    // nothing about cannoneer 2.
    EXPECT_FALSE(gm->CanDamageTarget(P, 2, TargetType::Cannoneer));
    EXPECT_TRUE(gm->CanDamageTarget(P, 666, TargetType::Castle)) << "the castle stands";
    gm->DamageTarget(P, 2, 0.75f, TargetType::Character);
    EXPECT_FLOAT_EQ(enemy->character.health, 1.25f);
    // Same index, other target types: had either blow reached this attacker, its health would fall
    // from 1.25 to 0.5.
    gm->DamageTarget(P, 2, 0.75f, TargetType::Cannoneer);
    gm->DamageTarget(P, 2, 0.75f, TargetType::Castle);
    EXPECT_FLOAT_EQ(enemy->character.health, 1.25f) << "castle and cannoneer blows go elsewhere";
    // A castle stops being a valid target once its health is 0, although the id is the same as
    // before.
    cm->enemyHealth = 0.f;
    EXPECT_FALSE(gm->CanDamageTarget(P, 666, TargetType::Castle));
}

}  // namespace
