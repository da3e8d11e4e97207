#include <algorithm>

#include "engine/fx/ParticleSystem.h"
#include "game/framework/Cues.h"
#include "game/shooting/Arrow.h"
#include "support/TestAudio.h"
#include "tests/game/units/UnitsFixture.h"

using engine::Vector3;
using game::CharacterType;
using game::MatchStats;
using game::PlayerType;

namespace {

constexpr auto P = PlayerType::Player;
constexpr auto AI = PlayerType::AI;

float Ground(const Vector3& a, const Vector3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// The caps of each side: a send is offered while fewer than 5 middle archers are active, and
// while fewer than 5 cannoneers were ever sent; a pool with no free member sends nothing.
struct CapCase {
    const char* name;
    int active;
    bool poolBusy;
    bool mayOffer, sent;
    friend void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }
};

class SendCaps : public UnitsWorld, public ::testing::WithParamInterface<CapCase> {};

TEST_P(SendCaps, ApplyPerSide) {
    const CapCase& c = GetParam();
    for (PlayerType side : {P, AI}) {
        *gm->ActiveCounter(side, CharacterType::MiddleArcher) = c.active;
        (side == P ? gm->activeCannoneerCountPlayer : gm->activeCannoneerCountEnemy) = c.active;
        if (c.poolBusy) {
            for (auto* p : gm->UnitsOf(side, CharacterType::MiddleArcher))
                p->gameObject().SetActive(true);
            for (auto* p : gm->UnitsOf(side, CharacterType::Cannonier))
                p->gameObject().SetActive(true);
        }
        EXPECT_EQ(gm->CanSendArchers(side), c.mayOffer);
        EXPECT_EQ(gm->CanUseCannonier(side), c.mayOffer);
        EXPECT_EQ(gm->SendArchers(side), c.sent);
        EXPECT_EQ(gm->SendCannoneers(side), c.sent);
        EXPECT_EQ(MatchStats::current.of(side).archers, c.sent ? 1 : 0);
        EXPECT_EQ(MatchStats::current.of(side).cannoneers, c.sent ? 1 : 0);
    }
    // The other side's counts never gate a side: both were set alike and answered alike.
    Simulate(1.f);
    if (!c.sent) {
        EXPECT_EQ(gm->activeMiddleArchersCountPlayer, c.active);
        EXPECT_EQ(gm->activeCannoneerCountEnemy, c.active);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SendCaps,
                         ::testing::Values(CapCase{"none", 0, false, true, true},
                                           CapCase{"four", 4, false, true, true},
                                           CapCase{"five", 5, false, false, true},
                                           CapCase{"poolInUse", 0, true, true, false}));

TEST_F(UnitsWorld, MiddleArchersRiseInTwosAndStandOnTheirLine) {
    ASSERT_TRUE(gm->SendArchers(P));
    Simulate(12.f);
    EXPECT_EQ(gm->activeMiddleArchersCountPlayer, 2);
    const float line = gm->PlayerMiddleArchersStopPostion->position().z;
    auto* first = gm->playerArchers[0];
    auto* second = gm->playerArchers[1];
    EXPECT_EQ(first->targetToStop, Vector3(2.f, 0.f, line));
    EXPECT_EQ(second->targetToStop, Vector3(-2.f, 0.f, line));
    for (auto* a : {first, second}) {
        EXPECT_TRUE(a->IsAvailableToGetAttacked());
        EXPECT_LT(Ground(a->transform().position(), a->targetToStop), 1.2f) << a->myBlock;
        EXPECT_TRUE(a->shootToCastle) << "standing, it shoots at the castle";
    }
    EXPECT_EQ(gm->archersPositionContainerPlayer[0].index, 0);
    EXPECT_EQ(gm->archersPositionContainerPlayer[1].index, 1);
    EXPECT_EQ(gm->archersPositionContainerPlayer[2].index, 99);
    EXPECT_FALSE(gm->playerArchers[2]->gameObject().activeSelf());
}

TEST_F(UnitsWorld, TheOpponentsMiddleArchersTakeTheMirroredSlots) {
    ASSERT_TRUE(gm->SendArchers(AI));
    Simulate(1.f);
    const float line = gm->EnemyMiddleArchersStopPostion->position().z;
    EXPECT_EQ(gm->enemyArchers[0]->targetToStop, Vector3(-2.f, 0.f, line));
    EXPECT_EQ(gm->enemyArchers[1]->targetToStop, Vector3(2.f, 0.f, line));
    // Rising out of the ground at the anchor, the slot's x is mirrored by the anchor's turn.
    EXPECT_NEAR(gm->enemyArchers[0]->transform().position().x, -2.f, 0.3f);
}

// The draw is held while the archer aims; once loosed it runs on, and the clip's release event
// looks for a lost target. Nothing else refills it here: the archer's own behaviour is halted.
TEST_F(UnitsWorld, AMiddleArchersReleaseEventLooksForALostTarget) {
    ASSERT_TRUE(gm->SendArchers(P));
    Simulate(kPopIn);
    game::Player* archer = gm->playerArchers[0];
    ASSERT_TRUE(archer->enabled());
    archer->shootToCastle = true;
    archer->midArcherTarget = nullptr;
    archer->stopPlayer = true;
    engine::Animator* an = archer->character.animator;
    an->Play("ArrowAttack", 0, 0.9f);
    Step();
    EXPECT_EQ(archer->midArcherTarget, nullptr) << "held at the draw: not loosed yet";
    Step();
    ASSERT_NE(archer->midArcherTarget, nullptr) << "the release event fired";
    EXPECT_FALSE(archer->stopPlayer);
    // A castle archer playing the same clip is not touched by the event.
    game::Player* castleArcher = nullptr;
    for (auto* b : cm->playerCastleBlocks)
        if (b && !b->players.empty()) castleArcher = b->players.front();
    ASSERT_NE(castleArcher, nullptr);
    castleArcher->midArcherTarget = nullptr;
    castleArcher->character.animator->Play("ArrowAttack", 0, 0.9f);
    Step(10);
    EXPECT_EQ(castleArcher->midArcherTarget, nullptr);
}

// A standing middle archer looses a straight volley at an enemy unit on its wait-and-aim cycle.
TEST_F(UnitsWorld, MiddleArchersShootVolleysStraightAtEnemyUnits) {
    const auto& gs = game::GlobalSettings::Get();
    settings->characterDamageValue = 0.3f;
    ASSERT_TRUE(gm->SendArmy(AI));
    Simulate(kPopIn);
    ASSERT_TRUE(gm->SendArchers(P));
    Simulate(kPopIn);
    game::Player* archer = gm->playerArchers[0];
    ASSERT_NE(archer->midArcherTarget, nullptr) << "an enemy attacker is on the field";
    const float cycle = gs.middleArcherWaitDuration + gs.middleArcherAimDuration;
    float lost = 0.f;
    for (auto* a : gm->enemyAttackers)
        lost += gm->charactersHealth - a->character.health;
    EXPECT_EQ(lost, 0.f);
    bool flew = false;
    for (int i = 0; i < static_cast<int>(cycle * 60.f) + 30 && !flew; ++i) {
        Step();
        for (game::Arrow* a : archer->test)
            flew = flew || (a->isShooted && a->directShot);
    }
    EXPECT_TRUE(flew) << "a direct shot within one wait and aim";
    Simulate(0.5f);
    lost = 0.f;
    for (auto* a : gm->enemyAttackers)
        lost += std::max(0.f, gm->charactersHealth - a->character.health);
    EXPECT_GT(lost, 0.f) << "the volley hurt an attacker";
}

// A ball going off hits every intact brick of the other side within explosionRadius of where it
// went off, and none beyond; the dust rises on the ground below.
TEST_F(UnitsWorld, ACannonBallBlastsBricksWithinItsRadiusAndNotBeyond) {
    const float radius = game::GlobalSettings::Get().explosionRadius;
    const Vector3 at(12.f, 1.5f, 15.f);
    // Bricks lie along z, their half depth 0.25: near ones well inside the sphere, far ones well
    // outside it (the player's objects: an opponent's ball meets them).
    struct Placed {
        game::CastleBrick* brick;
        bool inside;
    };
    std::vector<Placed> bricks;
    for (float d : {1.f, radius - 0.5f, radius + 0.6f, radius + 2.f})
        for (float s : {-1.f, 1.f})
            bricks.push_back({MakeBrick(at + Vector3(0.f, 0.f, s * d)), d + 0.25f < radius});
    Step();
    game::Player* cannoneer = gm->enemyCannoneers[0];
    ASSERT_FALSE(cannoneer->test.empty());
    game::Arrow* ball = cannoneer->test.front();
    ASSERT_TRUE(ball->isBomb);
    ball->gameObject().SetActive(true);
    ball->transform().SetParent(nullptr, false);
    ball->transform().SetPosition(at + Vector3(0.f, 4.f, 0.f));
    ball->DirectShot(at, ball->transform().position());
    Simulate(0.4f);
    EXPECT_FALSE(ball->isShooted);
    EXPECT_FALSE(ball->gameObject().activeSelf()) << "gone off, waiting for its reload";
    for (const Placed& p : bricks) {
        const bool loose = !p.brick->rb->isKinematic();
        EXPECT_EQ(loose, p.inside) << "brick at " << p.brick->transform().position().z;
        EXPECT_EQ(p.brick->gameObject().layer == content::layer::Ground, p.inside);
    }
    ASSERT_NE(game::Arrow::blastDust.get(), nullptr);
    EXPECT_NEAR(game::Arrow::blastDust->transform().position().x, at.x, 1e-4f);
    EXPECT_LT(game::Arrow::blastDust->transform().position().y, 0.2f);
}

// Sent against the player's empty field, two cannoneers roll out 2 units apart, stop 3 units
// short of the castle's target point and fire: the cannon is heard and the castle loses bricks.
TEST_F(UnitsWorld, CannoneersRollOutStopShortOfTheCastleAndFire) {
    auto* audio = InstallTestAudio(*world, {game::cues::kCannon, game::cues::kExplosion});
    const float before = cm->playerHealth;
    ASSERT_TRUE(gm->SendCannoneers(AI));
    Step(3);
    Simulate(0.3f);
    auto* a = gm->enemyCannoneers[0];
    auto* b = gm->enemyCannoneers[1];
    EXPECT_NEAR(glm::length(a->transform().position() - b->transform().position()), 2.f, 1e-3f);
    EXPECT_EQ(gm->activeCannoneerCountEnemy, 2);
    Simulate(25.f);
    for (auto* c : {a, b}) {
        ASSERT_NE(c->target, nullptr);
        EXPECT_EQ(c->character.targetType, game::TargetType::Castle);
        EXPECT_EQ(c->stopDistance, 3.f);
        EXPECT_LT(Ground(c->transform().position(), c->target->position()), 3.6f);
    }
    const auto heard = Heard(*audio);
    EXPECT_GE(std::count(heard.begin(), heard.end(), game::cues::kCannon), 2);
    EXPECT_LT(cm->playerHealth, before);
}

}  // namespace
