/*
 * Exercises a single unit through its life: taking a hit, healing, raising a shield, dying and
 * going back to its pool. Most tests get a wired unit from Spawn, while the falling archer comes
 * with a built castle. They then write the match flag, coins or health directly, call the unit's
 * own methods and read back its fields. Whatever takes time, such as a fall, a shrink or a pop-in,
 * is only checked after Simulate has run long enough. Maximum health is taken up while spawning,
 * so a test that changes charactersHealth does it before Spawn.
 */
#include "content/Figures.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/Image.h"
#include "game/units/HealthBar.h"
#include "tests/game/castles/CastleFixture.h"

using engine::Vector3;
using game::CharacterType;
using game::PlayerType;

namespace {

class PlayerTest : public CastleWorld {
  protected:
    // Sets up a unit by hand in the order it needs: position, health bar, Initialize, Enable, then
    // one Step. The bar and its image are assigned before Initialize and Enable, so both already
    // find them in place.
    game::Player* Spawn(PlayerType side, CharacterType kind, Vector3 at = Vector3(0.f, 0.f, 10.f)) {
        engine::GameObject* o = engine::Instantiate(content::FigureTemplate(side, kind));
        o->transform().SetPosition(at);
        auto* p = o->GetComponent<game::Player>();
        auto* bar = Make("Bar", &o->transform());
        p->character.healthBar = bar->AddComponent<game::HealthBar>();
        p->character.healthBar->healthBar = bar->AddComponent<engine::ui::Image>();
        p->Initialize();
        // With true the unit is in play at once and the tests can act on it straight away. The
        // pool test below passes false and has to wait out a pop-in first.
        p->Enable(true);
        Step();
        return p;
    }
};

// Damage by kind, shield and match state.
struct HitCase {
    const char* name;
    CharacterType kind;
    bool shield, ignoreShield, matchRunning;
    // loss is the expected drop in health, which need not equal damage: a giant hit for 0.2 loses
    // 0.6, and a blocked hit loses 0.
    float damage, loss;
    // True when GetHit should return the shield's transform, meaning the shield took the blow;
    // otherwise it should return the unit's arrowParent.
    bool shieldAnchor;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure
    // instead of the struct's raw bytes.
    friend void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerHit : public PlayerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(PlayerHit, DamageFollowsKindShieldAndMatch) {
    const HitCase& c = GetParam();
    game::Player* p = Spawn(PlayerType::AI, c.kind);
    p->IsShield = c.shield;
    // The flag matters to the result: the same 0.3 blow on a raised shield costs nothing while the
    // match runs and the full 0.3 while it does not.
    gm->isGameStarted = c.matchRunning;
    const float before = p->character.health;
    engine::Transform* anchor = p->GetHit(c.damage, c.ignoreShield);
    // Compared with a tolerance because subtracting two floats rarely gives back exactly 0.3 or
    // 0.6.
    EXPECT_NEAR(before - p->character.health, c.loss, 1e-5f);
    EXPECT_EQ(anchor, c.shieldAnchor ? &p->shield->transform() : p->arrowParent);
}

// Each row changes what decides the outcome: the kind, the shield, the ignoreShield argument or
// the match flag. The last one has no shield at all, yet an archer loses nothing during the match,
// and the anchor is still arrowParent.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerHit,
                         ::testing::Values(HitCase{"giantTripled", CharacterType::Giant, false,
                                                   false, true, 0.2f, 0.6f, false},
                                           HitCase{"shieldedAttacker", CharacterType::Attacker,
                                                   true, false, true, 0.3f, 0.f, true},
                                           HitCase{"shieldIgnored", CharacterType::Attacker, true,
                                                   true, true, 0.3f, 0.3f, false},
                                           HitCase{"shieldBeforeMatch", CharacterType::Attacker,
                                                   true, false, false, 0.3f, 0.3f, false},
                                           HitCase{"castleArcherInMatch", CharacterType::Archer,
                                                   false, false, true, 0.5f, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kill coins: only the opponent's characters killed during the match pay; once the match has
// ended its coins are counted and saved, and a death after that pays nothing.
struct CoinCase {
    const char* name;
    PlayerType side;
    bool isEnd;
    // Number of kill rewards expected, not coins: the test multiplies it by coinsPerKill, so the
    // rows hold whatever the reward is set to.
    int coins;
    bool matchRunning = true;
    friend void PrintTo(const CoinCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerCoins : public PlayerTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(PlayerCoins, OnlyEnemyDeathsDuringMatchPay) {
    const CoinCase& c = GetParam();
    game::Player* p = Spawn(c.side, CharacterType::Attacker);
    gm->coins = 0;
    gm->isGameStarted = c.matchRunning;
    // Die is called directly, without a blow, so that the isEnd argument can be varied on its own.
    p->Die(c.isEnd);
    EXPECT_EQ(gm->coins, c.coins * settings->coinsPerKill);
    EXPECT_TRUE(p->isDead);
}

// The second and last rows keep two reasons for not paying apart: isEnd passed while the match
// flag is still set, and an ordinary death once the flag is cleared.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerCoins,
                         ::testing::Values(CoinCase{"enemyInMatch", PlayerType::AI, false, 1},
                                           CoinCase{"enemyAtEnd", PlayerType::AI, true, 0},
                                           CoinCase{"ownSide", PlayerType::Player, false, 0},
                                           CoinCase{"enemyAfterTheEnd", PlayerType::AI, false, 0,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, FallingCastleArcherDiesAndCostsTwoBricks) {
    BuildCastles();
    gm->isGameStarted = true;
    game::Player* archer = cm->playerCastleBlocks[7]->players[0];
    // A value of 3 makes the expected charge 2 * 3 = 6. It is set before the hit, and the castle's
    // health is read before the hit too, so the difference is the archer's cost alone.
    cm->PlayerCastleBrickValue = 3.f;
    const float health = cm->playerHealth;
    // Struck by a loose brick: pushed, then its body falls.
    archer->GetBrickDamage(archer->transform().position() + Vector3(0.f, -0.5f, -0.5f));
    // The body has to stop being kinematic, or physics would not move it and the fall simulated
    // next could not happen.
    EXPECT_FALSE(archer->character.rigidbody->isKinematic());
    Simulate(1.f);
    EXPECT_TRUE(archer->isDead);
    EXPECT_FALSE(archer->enabled());
    EXPECT_FLOAT_EQ(cm->playerHealth, health - 2.f * 3.f);
    Simulate(1.f);
    EXPECT_FLOAT_EQ(cm->playerHealth, health - 2.f * 3.f);  // one death, one charge
}

TEST_F(PlayerTest, DeadUnitReturnsToPoolAndComesBackWithItsScale) {
    game::Player* p = Spawn(PlayerType::Player, CharacterType::Attacker);
    // Kept aside because dying shrinks localScale; the pooled unit must have this value back, or
    // it would return to play too small.
    const Vector3 scale = p->startScale;
    p->GetHit(5.f, true);
    EXPECT_TRUE(p->isDead);
    EXPECT_EQ(p->character.animator->GetInteger("State"), 0);  // no target: idle pose
    Simulate(4.f);                                             // 2 s wait, then it shrinks away
    EXPECT_FALSE(p->gameObject().activeSelf());
    EXPECT_EQ(p->transform().localScale(), scale);
    // Reuse follows the same order as the first spawn, Initialize and then Enable. The object
    // becomes active at once, but the component stays disabled until the pop-in is over.
    p->Initialize();
    p->Enable(false);
    EXPECT_TRUE(p->gameObject().activeSelf());
    EXPECT_FALSE(p->enabled());  // popping in
    Simulate(3.f);
    EXPECT_TRUE(p->enabled());
    EXPECT_FALSE(p->isDead);
    EXPECT_FLOAT_EQ(p->character.health, gm->charactersHealth);
    // The pop-in need not land exactly on the starting scale, so the length may end up to 0.1%
    // below or 1% above it.
    const float len = glm::length(p->transform().localScale());
    EXPECT_GE(len, glm::length(scale) * 0.999f);
    EXPECT_LE(len, glm::length(scale) * 1.01f);
}

// The unit goes from 2 to 0.5, and a heal of 5 would bring it to 5.5, so reading 2 proves the cap.
TEST_F(PlayerTest, HealingIsCappedAndSkipsCastleArchers) {
    gm->charactersHealth = 2.f;
    game::Player* unit = Spawn(PlayerType::Player, CharacterType::Attacker);
    game::Player* archer = Spawn(PlayerType::Player, CharacterType::Archer);
    unit->GetHit(1.5f, true);
    unit->GetHealed(5.f);
    EXPECT_FLOAT_EQ(unit->character.health, 2.f);
    // Written straight to the field, so the setup does not depend on whether a blow would hurt an
    // archer. Healing 0.5 by 1 would give 1.5, below the maximum of 2, so an unchanged value means
    // the heal was skipped and not capped.
    archer->character.health = 0.5f;
    archer->GetHealed(1.f);
    EXPECT_FLOAT_EQ(archer->character.health, 0.5f);
}

// The shop sells the health track to the player: the opponent's units keep the base health,
// and a heal fills each side's units only up to their own.
TEST_F(PlayerTest, TheHealthUpgradeIsThePlayersSideOnly) {
    gm->charactersHealth = 1.6f;
    game::Player* mine = Spawn(PlayerType::Player, CharacterType::Attacker);
    game::Player* theirs = Spawn(PlayerType::AI, CharacterType::Attacker);
    EXPECT_FLOAT_EQ(mine->character.health, 1.6f);
    EXPECT_FLOAT_EQ(theirs->character.health, 1.f);
    // The blows leave 1.35 and 0.75. A heal of 5 overshoots both maximums, so the final values
    // show each side's own cap.
    mine->GetHit(0.25f, true);
    theirs->GetHit(0.25f, true);
    mine->GetHealed(5.f);
    theirs->GetHealed(5.f);
    EXPECT_FLOAT_EQ(mine->character.health, 1.6f);
    EXPECT_FLOAT_EQ(theirs->character.health, 1.f);
}

TEST_F(PlayerTest, ShieldedCharacterAlwaysShowsShieldPose) {
    game::Player* p = Spawn(PlayerType::AI, CharacterType::Archer);
    p->SetCharacterShield(true);
    EXPECT_EQ(p->character.animator->GetInteger("State"), 5);
    EXPECT_TRUE(p->shield->gameObject().activeSelf());
    // While the shield is up, a request for another animation must not replace the shield pose,
    // state 5.
    p->SetAnimation(game::AttackerState::Run);
    EXPECT_EQ(p->character.animator->GetInteger("State"), 5);
    EXPECT_FALSE(p->CanUseShield());
    p->SetCharacterShield(false);
    EXPECT_FALSE(p->shield->gameObject().activeSelf());
    EXPECT_TRUE(p->CanUseShield());
}

// How each kind goes: a cannoneer's body comes loose at once and sinks into the ground with its
// cannon hidden; the other kinds lie where they fell for 2 s, then shrink.
struct DeathCase {
    const char* name;
    CharacterType kind;
    bool sinks;
    friend void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerDeath : public PlayerTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(PlayerDeath, ACannoneerSinksAtOnceAndTheOthersLieTwoSeconds) {
    const DeathCase& c = GetParam();
    // Starts one unit up, which leaves room to see the cannoneer drop below 0.7 while the others
    // stay at exactly 1.
    game::Player* p = Spawn(PlayerType::AI, c.kind, Vector3(0.f, 1.f, 10.f));
    const Vector3 scale = p->transform().localScale();
    p->GetHit(5.f, true);
    ASSERT_TRUE(p->isDead);
    Simulate(0.6f);
    if (c.sinks) {
        EXPECT_LT(p->transform().position().y, 0.7f);
        EXPECT_FALSE(p->propeller->activeSelf());
    } else {
        EXPECT_FLOAT_EQ(p->transform().position().y, 1.f);
    }
    EXPECT_EQ(p->transform().localScale(), scale);  // not shrinking yet
    // Now 2.2 s after death, 0.2 s past the wait, so shrinking has begun but is not finished. The
    // last Simulate brings the total to 5.2 s.
    Simulate(1.6f);
    if (!c.sinks) {
        EXPECT_LT(p->transform().localScale().y, scale.y);  // past 2 s: shrinking
    }
    Simulate(3.f);
    EXPECT_FALSE(p->gameObject().activeSelf());  // back in its pool
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerDeath,
                         ::testing::Values(DeathCase{"attacker", CharacterType::Attacker, false},
                                           DeathCase{"giant", CharacterType::Giant, false},
                                           DeathCase{"middleArcher", CharacterType::MiddleArcher,
                                                     false},
                                           DeathCase{"cannoneer", CharacterType::Cannonier, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A shield raised on each kind: the shield pose at once for all but the cannoneer (which only
// keeps the flag); a giant gives up its target and stands, a middle archer stands; lowered, the
// middle archer walks on with its bow out again.
struct ShieldCase {
    const char* name;
    CharacterType kind;
    // What must hold right after the shield goes up: the animator shows state 5, the nav agent is
    // stopped, the target is cleared.
    bool pose, stands, dropsTarget;
    friend void PrintTo(const ShieldCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerShield : public PlayerTest, public ::testing::WithParamInterface<ShieldCase> {};

TEST_P(PlayerShield, EachKindTakesItsOwnPose) {
    const ShieldCase& c = GetParam();
    game::Player* p = Spawn(PlayerType::Player, c.kind);
    p->target = &Make("Target")->transform();
    engine::NavAgent* agent = p->character.navAgent;
    // Set moving first, so that a stopped agent afterwards can only be the shield's doing. The
    // target above is assigned for the same reason, to make its loss visible.
    if (agent) agent->SetStopped(false);
    p->SetCharacterShield(true);
    EXPECT_TRUE(p->IsShield);
    EXPECT_EQ(p->character.animator->GetInteger("State") == 5, c.pose);
    if (agent) {
        EXPECT_EQ(agent->isStopped(), c.stands);
    }
    EXPECT_EQ(p->target == nullptr, c.dropsTarget);
    if (c.dropsTarget) {
        EXPECT_EQ(p->targetIndex, 108);
    }
    if (c.kind == CharacterType::MiddleArcher) {
        ASSERT_NE(p->bow, nullptr);
        EXPECT_FALSE(p->bow->activeSelf());
        p->SetCharacterShield(false);
        EXPECT_TRUE(p->bow->activeSelf());
        EXPECT_FALSE(p->shield->gameObject().activeSelf());
        EXPECT_FALSE(agent->isStopped());
        EXPECT_EQ(p->character.animator->GetInteger("State"), 0);
    }
}

// The attacker takes the pose but keeps both its movement and its target; only the giant does all
// three.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerShield,
    ::testing::Values(ShieldCase{"attacker", CharacterType::Attacker, true, false, false},
                      ShieldCase{"giant", CharacterType::Giant, true, true, true},
                      ShieldCase{"middleArcher", CharacterType::MiddleArcher, true, true, false},
                      ShieldCase{"cannoneer", CharacterType::Cannonier, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, UnitBarHitNearZeroShowsZeroAndHides) {
    game::Player* p = Spawn(PlayerType::Player, CharacterType::Attacker);
    game::HealthBar* bar = p->character.healthBar;
    // Shown explicitly, so that finding it inactive at the end means the bar hid itself.
    bar->gameObject().SetActive(true);
    bar->Initialize(1.f);
    // From a full 1 this blow would leave 0.015, which the bar treats as exactly 0. The health
    // field changes at once, while the fill and the hiding are checked after 2 s.
    bar->SetHealth(0.985f);
    EXPECT_EQ(bar->health, 0.f);
    Simulate(2.f);
    EXPECT_EQ(bar->fill(), 0.f);
    EXPECT_FALSE(bar->gameObject().activeSelf());
}

}  // namespace
