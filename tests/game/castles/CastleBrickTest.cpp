#include <cmath>

#include "tests/game/castles/CastleFixture.h"

using engine::Vector3;
using game::CastleBrick;

namespace {

class CastleBrickTest : public CastleWorld {};

TEST_F(CastleBrickTest, BrickBelowMinimumHeightStaysInert) {
    settings->minimunBrickHeight = 0.5f;
    CastleBrick* low = MakeBrick(Vector3(0.f, 0.25f, 0.f));
    Step();
    EXPECT_FALSE(low->enabled());
    EXPECT_FALSE(low->initialised());
    // Releases and resets pass it by: it never moves and keeps its tag.
    low->EnableBrick(100.f);
    low->GetExplosionDamage(100.f, Vector3(0.f), 1.f);
    low->Reset();
    Simulate(1.f);
    EXPECT_TRUE(low->GetComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(low->transform().position(), Vector3(0.f, 0.25f, 0.f));
    EXPECT_FALSE(low->enabled());
    EXPECT_EQ(low->gameObject().tag, "Brick");
    // It counts among its block's disabled bricks, so a heal may pick that block.
    auto* block = Make("Block")->AddComponent<game::CastleBlock>();
    block->bricks = {low, MakeBrick(Vector3(3.f, 2.f, 0.f))};
    Step();
    EXPECT_EQ(block->GetDisabledBricksCount(), 1);
}

// A release pushes with (up a + right b + back c) x force; connectors and force 0 do not push.
struct ReleaseCase {
    const char* name;
    bool connector;
    float force;
    bool pushed;
    friend void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }
};

class BrickRelease : public CastleBrickTest, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(BrickRelease, PushOnlyWhenNotConnectorAndForceGiven) {
    const ReleaseCase& c = GetParam();
    settings->minimunBrickHeight = -10.f;
    CastleBrick* b = MakeBrick(Vector3(0.f, 20.f, 0.f), c.connector);
    auto* rb = b->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    b->EnableBrick(c.force);
    EXPECT_FALSE(rb->isKinematic());
    EXPECT_FALSE(b->col->isTrigger());
    Step(3);
    Vector3 v = rb->velocity();
    if (c.pushed) {
        EXPECT_GT(v.y, 0.f);  // up by a in [0.3, 0.9]
        EXPECT_GT(glm::length(v), 0.1f);
    } else {
        EXPECT_EQ(glm::length(v), 0.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrickRelease,
                         ::testing::Values(ReleaseCase{"plain", false, 100.f, true},
                                           ReleaseCase{"connector", true, 100.f, false},
                                           ReleaseCase{"zeroForce", false, 0.f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The hit check hurts characters only above the threshold speed, exactly at it not.
struct SpeedCase {
    const char* name;
    float speed;
    bool hurts;
    friend void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }
};

class BrickThreshold : public CastleBrickTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(BrickThreshold, OnlyFasterThanMinimumHurts) {
    const SpeedCase& c = GetParam();
    settings->minimunBrickHeight = -10.f;
    settings->minVeloctiyToDamagePlayer = 3.f;
    CastleBrick* b = MakeBrick(Vector3(0.f, 20.f, 0.f));
    auto* rb = b->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    b->GetExplosionDamage(0.f, Vector3(0.f), 1.f);  // released, check started, no push
    rb->SetVelocity(Vector3(c.speed, 0.f, 0.f));
    Step(2);
    ASSERT_FLOAT_EQ(glm::length(rb->velocity()), c.speed);
    EXPECT_EQ(b->checkForEnemyHitting, c.hurts);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrickThreshold,
                         ::testing::Values(SpeedCase{"below", 2.5f, false},
                                           SpeedCase{"exactly", 3.f, false},
                                           SpeedCase{"above", 3.01f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// An exploded brick at rest ends its check once its first second is over; one that keeps
// moving is watched for the full five seconds. Either way clearing follows.
struct CheckCase {
    const char* name;
    float speed;
    float clearsAfter;  // seconds until the tag goes
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class BrickCheck : public CastleBrickTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(BrickCheck, CheckLengthDependsOnRest) {
    const CheckCase& c = GetParam();
    settings->minimunBrickHeight = -10.f;
    CastleBrick* b = MakeBrick(Vector3(0.f, 20.f, 0.f));
    auto* rb = b->GetComponent<engine::Rigidbody>();
    rb->SetUseGravity(false);
    Step();
    b->GetExplosionDamage(0.f, Vector3(0.f), 1.f);
    rb->SetVelocity(Vector3(c.speed, 0.f, 0.f));
    Simulate(c.clearsAfter - 0.2f);
    EXPECT_EQ(b->gameObject().tag, "Brick");
    Simulate(0.4f);
    EXPECT_EQ(b->gameObject().tag, "Untagged");
    Simulate(2.2f);  // two seconds of clearing
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_FALSE(b->enabled());
}

INSTANTIATE_TEST_SUITE_P(Cases, BrickCheck,
                         ::testing::Values(CheckCase{"atRest", 0.f, 1.f},
                                           CheckCase{"rolling", 2.f, 5.f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CastleBrickTest, GroundContactClearsAndResetMidClearingRestoresFully) {
    CastleBrick* b = MakeBrick(Vector3(0.f, 1.5f, 0.f));
    Step();
    const Vector3 start = b->startPosition;
    const Vector3 scale = b->originalScale;
    b->EnableBrick(0.f);
    Simulate(1.f);  // falls onto the ground
    EXPECT_FALSE(b->enabled());
    EXPECT_EQ(b->gameObject().tag, "Untagged");
    ASSERT_TRUE(b->clearing());
    Simulate(0.6f);  // collider off, sinking
    EXPECT_FALSE(b->col->enabled());
    b->Reset();
    EXPECT_FALSE(b->clearing());
    Simulate(3.f);  // past the end the clearing would have had
    EXPECT_TRUE(b->gameObject().activeSelf());
    EXPECT_TRUE(b->enabled());
    EXPECT_EQ(b->gameObject().tag, "Brick");
    EXPECT_TRUE(b->rb->isKinematic());
    EXPECT_TRUE(b->col->enabled());
    EXPECT_FALSE(b->col->isTrigger());
    EXPECT_EQ(b->transform().position(), start);
    // The pop ends at or just below the original scale.
    Vector3 s = b->transform().localScale();
    EXPECT_LE(glm::length(s), glm::length(scale) + 1e-4f);
    EXPECT_GT(glm::length(s), glm::length(scale) * 0.97f);
}

}  // namespace
