#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "game/units/Log.h"
#include "tests/game/units/UnitsFixture.h"

using engine::Vector3;
using game::CharacterType;
using game::MatchStats;
using game::PlayerType;

namespace {

constexpr auto P = PlayerType::Player;
constexpr auto AI = PlayerType::AI;
constexpr float kHealth = 10.f;

class LogWorld : public UnitsWorld {
  protected:
    void SetUp() override {
        UnitsWorld::SetUp();
        gm->charactersHealth = kHealth;  // the player's units live through a log's blow
        // Sword blows on a castle cost nothing here, so that its health shows the log's share.
        settings->castleDamageValue = 0.f;
        // The shipped log: 6 units a second, a blast of radius 3.
        settings->logMoveSpeed = 6.f;
        settings->logHitCastleRadius = 3.f;
        settings->logHitCastleForce = 60.f;
        settings->logHitObjectForce = 8.f;
        gm->logPlayer->Initialize(P);
        gm->logEnemy->Initialize(AI);
    }

    // A unit of `side` from its pool, shown at once on the middle line at depth `z`.
    game::Player* Place(PlayerType side, CharacterType kind, float z, int index = 0) {
        game::Player* p = gm->UnitsOf(side, kind)[static_cast<size_t>(index)];
        p->transform().SetPosition(Vector3(0.f, 0.f, z));
        p->Initialize();
        p->character.health = kHealth;  // the opponent's too, though the shop is not theirs
        p->Enable(true);
        *gm->ActiveCounter(side, kind) += 1;
        return p;
    }

    // Steps until the side's log has stopped (at most `seconds`); the frames it took.
    int RollToTheEnd(PlayerType side, float seconds = 12.f) {
        const game::Log* log = gm->LogOf(side);
        int frames = 0;
        while (log->launched() && frames < static_cast<int>(seconds * 60.f)) {
            Step();
            ++frames;
        }
        return frames;
    }

    // Steps until the side's log has stopped; the other castle's health it took in the frame
    // it stopped (thrown castle archers that fall later cost their castle more).
    float LossAtTheStop(PlayerType side) {
        const PlayerType other = side == P ? AI : P;
        const game::Log* log = gm->LogOf(side);
        float loss = 0.f;
        for (int i = 0; i < 12 * 60 && log->launched(); ++i) {
            const float before = Health(other);
            Step();
            loss = before - Health(other);
        }
        return loss;
    }

    float& Health(PlayerType castle) { return castle == P ? cm->playerHealth : cm->enemyHealth; }
    float BrickValue(PlayerType castle) const {
        return castle == P ? cm->PlayerCastleBrickValue : cm->enemyCastleBrickValue;
    }
};

// What stands in the log's path and how its run ends: it rolls through the other side's
// attackers (2 damage each) and past its own side's, stops at a giant (which takes 3 x 2), or
// reaches the other castle's base, blasts it and takes 12 bricks' worth of its health.
struct EndingCase {
    const char* name;
    PlayerType side;            // whose log
    std::vector<float> line;    // depths of the other side's attackers in the path
    float giantAt;              // depth of the other side's giant, 0 for none
    std::vector<float> beyond;  // the other side's attackers behind the giant
    float ownAt;                // depth of one of the log's own side's attackers, 0 for none
    bool reachesBase;
    float startZ = 0.f;  // the start point's depth when not the scene's
    friend void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.name; }
};

class LogEndings : public LogWorld, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LogEndings, HurtStopAndBlastAsTheyShould) {
    const EndingCase& c = GetParam();
    const PlayerType other = c.side == P ? AI : P;
    std::vector<game::Player*> line;
    for (size_t i = 0; i < c.line.size(); ++i)
        line.push_back(Place(other, CharacterType::Attacker, c.line[i], static_cast<int>(i)));
    std::vector<game::Player*> behind;
    for (size_t i = 0; i < c.beyond.size(); ++i)
        behind.push_back(
            Place(other, CharacterType::Attacker, c.beyond[i], static_cast<int>(line.size() + i)));
    game::Player* giant = c.giantAt > 0.f ? Place(other, CharacterType::Giant, c.giantAt) : nullptr;
    game::Player* own = c.ownAt > 0.f ? Place(c.side, CharacterType::Attacker, c.ownAt) : nullptr;
    const float mine = Health(c.side);
    if (c.startZ != 0.f)
        (c.side == P ? gm->playerLogStartPosition : gm->enemyLogStartPosition)
            ->SetPosition(Vector3(0.f, game::Log::kStartHeight, c.startZ));

    ASSERT_TRUE(gm->LaunchLog(c.side));
    EXPECT_EQ(MatchStats::current.of(c.side).log, 1);
    const float loss = LossAtTheStop(c.side);
    const game::Log* log = gm->LogOf(c.side);
    ASSERT_FALSE(log->launched()) << "the run ended";
    EXPECT_FALSE(log->enabled());
    EXPECT_FALSE(log->move);
    EXPECT_FALSE(log->anim->GetBool("Start"));

    for (game::Player* p : line)
        EXPECT_FLOAT_EQ(p->character.health, kHealth - 2.f) << "an attacker the log rolled through";
    for (game::Player* p : behind)
        EXPECT_FLOAT_EQ(p->character.health, kHealth) << "never reached";
    if (own) {
        EXPECT_FLOAT_EQ(own->character.health, kHealth) << "its own side's are passed";
    }
    if (giant) {
        EXPECT_FLOAT_EQ(giant->character.health, kHealth - 6.f);
        EXPECT_NEAR(log->logTransform->position().z, giant->transform().position().z, 1.5f)
            << "stopped where it met the giant";
    }
    EXPECT_FLOAT_EQ(loss, c.reachesBase ? 12.f * BrickValue(other) : 0.f);
    if (c.reachesBase) {
        const engine::Transform& castle =
            (other == P ? cm->playerCastle : cm->enemyCastle)->transform();
        EXPECT_LT(std::abs(log->logTransform->position().z - castle.position().z), 4.f)
            << "stopped at the foot of the other castle";
    }
    EXPECT_FLOAT_EQ(Health(c.side), mine) << "its own castle is never hurt";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LogEndings,
    ::testing::Values(EndingCase{"throughAttackers", P, {9.f, 12.f, 15.f}, 0.f, {}, 0.f, true},
                      EndingCase{"opponentsThroughAttackers", AI, {21.f, 18.f}, 0.f, {}, 0.f, true},
                      EndingCase{"pastItsOwnSide", P, {}, 0.f, {}, 5.f, true},
                      // Growing against its own castle's base, it still rolls for the other castle.
                      EndingCase{"offTheFootOfItsOwnCastle", P, {}, 0.f, {}, 0.f, true, 2.7f},
                      EndingCase{"stoppedByAGiant", P, {8.f}, 13.f, {20.f}, 0.f, false},
                      EndingCase{"opponentsStoppedByAGiant", AI, {}, 15.f, {}, 0.f, false},
                      EndingCase{"blastAtTheBase", P, {}, 0.f, {}, 0.f, true},
                      EndingCase{"opponentsBlastAtTheBase", AI, {}, 0.f, {}, 0.f, true}));

std::vector<game::CastleBrick*> BricksOf(const std::vector<game::CastleBlock*>& blocks) {
    std::vector<game::CastleBrick*> out;
    for (auto* b : blocks)
        if (b->gameObject().activeInHierarchy())
            for (auto* brick : b->bricks)
                if (brick->enabled() && brick->rb) out.push_back(brick);
    return out;
}

// The blast throws loose the intact bricks within logHitCastleRadius of where the log struck
// and none beyond; a unit of that side standing in it is hurt and pushed.
TEST_F(LogWorld, TheBlastReleasesTheBricksWithinItsRadiusOnly) {
    const std::vector<game::CastleBrick*> bricks = BricksOf(cm->enemyCastleBlocks);
    ASSERT_FALSE(bricks.empty());
    for (auto* b : bricks)
        ASSERT_TRUE(b->rb->isKinematic());
    ASSERT_TRUE(gm->LaunchLog(P));
    const game::Log* log = gm->LogOf(P);
    for (int i = 0; i < 12 * 60 && log->logTransform->position().z < 25.f; ++i)
        Step();
    // Just beside the log's path as it arrives (too late to walk into it).
    game::Player* bystander = Place(AI, CharacterType::Attacker, 26.f);
    bystander->transform().SetPosition(Vector3(2.2f, 0.f, 26.f));
    // Up to the impact frame, before the loose bricks move.
    RollToTheEnd(P);
    ASSERT_FALSE(log->launched());
    const Vector3 at = log->logTransform->position();
    const float radius = settings->logHitCastleRadius;
    int inside = 0, outside = 0;
    for (auto* b : bricks) {
        // The connectors are long slabs under a storey: their centre tells little of their reach.
        if (b->isConnector) continue;
        const float d = glm::length(b->startPosition - at);
        if (d < radius) {
            ++inside;
            EXPECT_FALSE(b->rb->isKinematic()) << "a brick " << d << " from the impact";
            EXPECT_EQ(b->gameObject().layer, game::layer::Ground);
        } else if (d > radius + 0.6f) {  // clear of the sphere whatever the brick's extent
            ++outside;
            EXPECT_TRUE(b->rb->isKinematic()) << "a brick " << d << " from the impact";
        }
    }
    EXPECT_GT(inside, 0);
    EXPECT_GT(outside, 0);
    EXPECT_FLOAT_EQ(bystander->character.health, kHealth - 2.f);
    EXPECT_FALSE(bystander->character.rigidbody->isKinematic()) << "thrown by the blast";
}

// One log a side, made at set-up: every launch reuses it, from the start point, and a launch
// while it rolls sends it back there.
TEST_F(LogWorld, TheSameLogRollsAgainAfterItsRun) {
    game::Log* log = gm->LogOf(P);
    ASSERT_NE(log, nullptr);
    EXPECT_NE(gm->LogOf(AI), log);
    EXPECT_FALSE(log->launched());
    const size_t objects = world->objects().size();

    ASSERT_TRUE(gm->LaunchLog(P));
    const int first = RollToTheEnd(P);
    ASSERT_FALSE(log->launched());
    ASSERT_TRUE(gm->LaunchLog(P));
    EXPECT_EQ(gm->LogOf(P), log);
    EXPECT_FLOAT_EQ(log->transform().position().z, gm->playerLogStartPosition->position().z);
    EXPECT_FLOAT_EQ(log->transform().position().y, game::Log::kStartHeight);
    const int frames = engine::Time::frameCount;
    EXPECT_FLOAT_EQ(LossAtTheStop(P), 12.f * BrickValue(AI)) << "the second blast";
    const int second = engine::Time::frameCount - frames;
    ASSERT_FALSE(log->launched());
    // Its speed is kept between runs, so the second is quicker.
    EXPECT_LT(second, first);

    ASSERT_TRUE(gm->LaunchLog(P));
    Simulate(2.f);
    ASSERT_TRUE(log->move);
    const float out = log->transform().position().z;
    EXPECT_GT(out, gm->playerLogStartPosition->position().z + 2.f);
    ASSERT_TRUE(gm->LaunchLog(P));
    EXPECT_FLOAT_EQ(log->transform().position().z, gm->playerLogStartPosition->position().z);
    EXPECT_EQ(MatchStats::current.of(P).log, 4);
    EXPECT_EQ(world->objects().size(), objects) << "nothing is made for a launch";
}

// The opponent rolls its log on its own clock from the level that opens it, and waits for the
// log to come back before the next.
TEST_F(LogWorld, TheOpponentRollsItsLogOnItsClockFromItsLevel) {
    const int open = settings->minLevelToActivateLog;
    game::LevelManager::Get().level = open - 1;
    cm->launchLogTimer = 0.f;
    cm->OpponentLog(1.f);
    EXPECT_FALSE(gm->LogOf(AI)->launched()) << "below its level";
    game::LevelManager::Get().level = open;
    cm->timeToLaunchLog = 20.f;
    cm->OpponentLog(1.f);
    EXPECT_TRUE(gm->LogOf(AI)->launched());
    EXPECT_EQ(MatchStats::current.of(AI).log, 1);
    EXPECT_FLOAT_EQ(cm->launchLogTimer, 20.f);
    cm->OpponentLog(20.f);  // due again while the log still rolls: it waits
    EXPECT_EQ(MatchStats::current.of(AI).log, 1);
    RollToTheEnd(AI);
    cm->OpponentLog(0.f);
    EXPECT_EQ(MatchStats::current.of(AI).log, 2);
    EXPECT_EQ(MatchStats::current.of(P).log, 0);
}

}  // namespace
