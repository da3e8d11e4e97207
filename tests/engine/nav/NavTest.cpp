/*
 * Tests baking a navigation field from box colliders and moving agents over it. A test places the
 * ground and perhaps a wall, bakes, gives agents a destination and steps the world, then checks
 * positions, speeds and path state. The order matters: SetDestination fails until a bake has
 * succeeded, and moved geometry or new settings take effect at the next Bake. Baked fields are
 * also kept in a cache shared by the whole process, which one test clears in order to tell fresh
 * bakes from reused ones.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "support/TestWorld.h"

using namespace engine;

class NavTest : public TestWorld {
  protected:
    void SetUp() override {
        // The base class goes first, as the next line already uses world.
        TestWorld::SetUp();
        nav = world->AddSystem<NavMeshSystem>();
    }
    // A 20 x 20 field, top at y = 0.
    GameObject* CreateField(float sx = 20.f, float sz = 20.f) {
        // The box is 1 high and centred at -0.5, which puts its top at 0. With the default size it
        // spans -10 to 10 in x and z, so destinations must stay inside that.
        auto* go = Make("Field");
        go->transform().SetPosition({0, -0.5f, 0});
        go->AddComponent<BoxCollider>()->SetSize({sx, 1, sz});
        go->AddComponent<NavMeshSource>();
        return go;
    }
    // A wall across x -3..3 at z = 0, one thick, two high (a castle base).
    GameObject* CreateWall() {
        // Centred at y = 1 with height 2, the wall stands on the ground, and its faces are at z =
        // -0.5 and 0.5. NavMeshObstacle makes the bake cut it out, where NavMeshSource would offer
        // it as ground.
        auto* go = Make("Wall");
        go->transform().SetPosition({0, 1, 0});
        go->AddComponent<BoxCollider>()->SetSize({6, 2, 1});
        go->AddComponent<NavMeshObstacle>();
        return go;
    }
    NavAgent* CreateAgent(const Vector3& pos, const std::string& name = "Agent") {
        auto* go = Make(name);
        // The position is set before the component is added, so that an agent made after a bake
        // joins the crowd at this spot.
        go->transform().SetPosition(pos);
        return go->AddComponent<NavAgent>();
    }
    // Leaves out the height, because the field may lie slightly above the ground and agents stand
    // on the field.
    static float FlatDistance(const Vector3& a, const Vector3& b) {
        return glm::length(Vector2(a.x - b.x, a.z - b.z));
    }
    NavMeshSystem* nav = nullptr;
};

TEST_F(NavTest, BakeNeedsWalkableGeometry) {
    LogCapture capture;
    EXPECT_FALSE(nav->Bake());
    EXPECT_NE(nav->lastError().find("no walkable geometry"), std::string::npos);
    // Made before any field exists. The same agent is checked again after the bake, with nothing
    // done to it in between.
    NavAgent* a = CreateAgent({0, 0, 0});
    EXPECT_FALSE(a->SetDestination({1, 0, 1})) << "no field yet";
    CreateField();
    ASSERT_TRUE(nav->Bake());
    EXPECT_GT(nav->polygonCount(), 0);
    EXPECT_TRUE(a->isOnNavMesh()) << "an enabled agent joins the crowd of a new field";
    EXPECT_FALSE(a->SetDestination({100, 0, 100})) << "far off the field";
}

TEST_F(NavTest, ObstacleIsCarvedWithTheAgentRadius) {
    CreateField();
    CreateWall();
    ASSERT_TRUE(nav->Bake());
    Vector3 out;
    // The field lies within a cell height (0.1) above the ground's top.
    EXPECT_TRUE(nav->SamplePosition({0, 0, -3}, 0.15f, out));
    // Inside the wall's footprint (and within the agent radius of it) there is no field.
    EXPECT_FALSE(nav->SamplePosition({0, 0, 0}, 0.4f, out));
    // The wall's face is at z = 0.5; the field starts an agent radius (0.4, to within a
    // 0.2 cell) beyond it.
    EXPECT_FALSE(nav->SamplePosition({0, 0, 0.6f}, 0.15f, out));
    // Searching 2 units around the wall's face is wide enough to find the nearest edge of the
    // field, whose z the next line checks: at least 0.5 + 0.4 - 0.2 = 0.7.
    ASSERT_TRUE(nav->SamplePosition({0, 0, 0.5f}, 2.f, out));
    EXPECT_GE(out.z, 0.5f + 0.4f - 0.2f);
    // 1.2 is well past the nominal edge at 0.9, so even a narrow search finds the field.
    EXPECT_TRUE(nav->SamplePosition({0, 0, 1.2f}, 0.15f, out));
}

TEST_F(NavTest, AgentWalksAroundTheObstacleAndStopsWithinStoppingDistance) {
    CreateField();
    CreateWall();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({0, 0, -5});
    a->stoppingDistance = 0.5f;
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    EXPECT_TRUE(a->hasPath());
    bool enteredWall = false;
    // Summed step by step, since the distance between start and end wouldn't show a detour. Two
    // legs past the wall's end are about 12.1 long; the check takes off 1.5 for the early stop and
    // cut corners, and the remaining 10.6 is still more than the straight line.
    float walked = 0.f;
    Vector3 prev = a->transform().position();
    // 15 seconds at 60 steps each, which leaves time to arrive and come to rest before the final
    // checks.
    for (int i = 0; i < 60 * 15; ++i) {
        Step();
        Vector3 p = a->transform().position();
        walked += FlatDistance(p, prev);
        prev = p;
        // Tested after each step, because the end position alone wouldn't reveal a way through the
        // wall. This is the wall's own footprint, without the agent radius.
        if (std::abs(p.x) < 3.f && std::abs(p.z) < 0.5f) enteredWall = true;
    }
    EXPECT_FALSE(enteredWall);
    Vector3 end = a->transform().position();
    EXPECT_LE(FlatDistance(end, {0, 0, 5}), 0.5f + 0.05f);
    EXPECT_GT(FlatDistance(end, {0, 0, 5}), 0.2f) << "it stopped short, not at the point";
    EXPECT_LE(a->remainingDistance(), 0.55f);
    EXPECT_LT(glm::length(a->velocity()), 0.05f);
    // Around the wall end (x = +-3.4) and back: longer than the straight 10.
    EXPECT_GT(walked, 2.f * std::sqrt(3.4f * 3.4f + 5.f * 5.f) - 1.5f);
    // Allows for the field lying up to a cell height of 0.1 above the ground.
    EXPECT_NEAR(end.y, 0.f, 0.15f);
}

TEST_F(NavTest, IsStoppedHoldsTheAgentInPlace) {
    CreateField();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({-8, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    Simulate(1.f);
    EXPECT_GT(a->transform().position().x, -7.f);
    a->SetStopped(true);
    // Stopping isn't instant, so the position to hold is taken only after the agent has had a
    // second to slow down.
    Simulate(1.f);  // brake
    Vector3 held = a->transform().position();
    Simulate(2.f);
    EXPECT_LT(FlatDistance(a->transform().position(), held), 0.01f);
    EXPECT_LT(glm::length(a->velocity()), 0.01f);
    // No new destination is set: the old one must survive the stop.
    a->SetStopped(false);
    Simulate(8.f);
    EXPECT_LT(FlatDistance(a->transform().position(), {8, 0, 0}), 0.1f);
}

TEST_F(NavTest, CrossingAgentsDoNotPassThroughEachOther) {
    CreateField();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({-6, 0, 0}, "A");
    // The shift of 0.05 in z keeps the two from meeting exactly head-on.
    NavAgent* b = CreateAgent({6, 0, 0.05f}, "B");
    ASSERT_TRUE(a->SetDestination({6, 0, 0}));
    ASSERT_TRUE(b->SetDestination({-6, 0, 0}));
    // Starts above any distance on the field, so the first step replaces it.
    float closest = 1e9f;
    for (int i = 0; i < 60 * 10; ++i) {
        Step();
        // Keeps the minimum over the whole run, as the agents are far apart again at the end.
        closest =
            std::min(closest, FlatDistance(a->transform().position(), b->transform().position()));
    }
    // Each is 0.4 wide in radius: they keep (nearly) 0.8 between centres.
    EXPECT_GT(closest, 0.7f);
    EXPECT_LT(FlatDistance(a->transform().position(), {6, 0, 0}), 0.3f);
    EXPECT_LT(FlatDistance(b->transform().position(), {-6, 0, 0}), 0.3f);
}

TEST_F(NavTest, AgentTurnsAtItsAngularSpeedTowardItsWay) {
    CreateField();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({0, 0, 0});
    a->SetAngularSpeed(90.f);
    // It faces +z and is sent toward -x.
    ASSERT_TRUE(a->SetDestination({-8, 0, 0}));
    Step(6);
    // The agent starts unrotated, so the angle to the identity is how far it has turned. Six steps
    // at 90 degrees a second allow 90 * 6 / 60 = 9 degrees.
    float turned = math::Angle(a->transform().rotation(), math::kIdentity);
    EXPECT_GT(turned, 0.f);
    EXPECT_LE(turned, 90.f * 6.f / 60.f + 0.01f);
    // The quarter turn takes one second at this speed; two leave room to finish it.
    Simulate(2.f);
    Vector3 f = a->transform().forward();
    EXPECT_LT(f.x, -0.99f);
}

TEST_F(NavTest, DisablingLeavesTheCrowdAndEnablingRejoinsWhereItStands) {
    CreateField();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({0, 0, 0});
    ASSERT_TRUE(a->isOnNavMesh());
    a->SetEnabled(false);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({5, 0, 5}));
    // Moved while out of the crowd, so that enabling must pick up the new position and not return
    // to the origin.
    a->transform().SetPosition({4, 0, -4});
    Step(10);
    EXPECT_EQ(a->transform().position(), Vector3(4, 0, -4)) << "a disabled agent moves nothing";
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(FlatDistance(a->transform().position(), {4, 0, -4}), 0.01f);
    // The agent needs a destination again here; the attempt made while it was disabled was
    // refused.
    ASSERT_TRUE(a->SetDestination({4, 0, 4}));
    Simulate(4.f);
    EXPECT_LT(FlatDistance(a->transform().position(), {4, 0, 4}), 0.1f);

    // Warp drops the path and puts it on the field.
    EXPECT_TRUE(a->Warp({-5, 3, -5}));
    EXPECT_FALSE(a->hasPath());
    EXPECT_LT(FlatDistance(a->transform().position(), {-5, 0, -5}), 0.01f);
    // The warp target was 3 above the ground, so a height near 0 shows that the agent was put down
    // on the field.
    EXPECT_NEAR(a->transform().position().y, 0.f, 0.15f);
}

TEST_F(NavTest, NothingMovesWhileTimeIsPaused) {
    CreateField();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({0, 0, 0});
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    // timeScale is static and outlives this test's objects. The check before it is set back is an
    // EXPECT, which carries on after a failure, so the reset is still reached.
    Time::timeScale = 0.f;
    Step(30);
    // The agent's own height is used as the expected y, so only x and z are tested: settling on
    // the field may have changed y.
    EXPECT_EQ(a->transform().position(), Vector3(0, a->transform().position().y, 0));
    Time::timeScale = 1.f;
    Step(30);
    EXPECT_GT(a->transform().position().x, 0.5f);
}

// A field is baked once per process for the same inputs: the kept field is the one a fresh
// bake makes, byte for byte, and any change of geometry or settings bakes again.
TEST_F(NavTest, SameGeometryReusesTheBakedFieldAndItEqualsAFreshBake) {
    // Other tests bake the same field and wall in this process. Without clearing, the first bake
    // could come from the cache, depending on which tests ran before.
    NavMeshSystem::ClearFieldCache();
    CreateField();
    GameObject* wall = CreateWall();
    ASSERT_TRUE(nav->Bake());
    EXPECT_FALSE(nav->lastBakeFromCache());
    // Kept as the reference for both the reused field and the second fresh bake.
    const std::vector<unsigned char> fresh = nav->FieldBytes();
    const int polys = nav->polygonCount();
    ASSERT_FALSE(fresh.empty());

    ASSERT_TRUE(nav->Bake());
    EXPECT_TRUE(nav->lastBakeFromCache());
    EXPECT_EQ(nav->FieldBytes(), fresh);
    EXPECT_EQ(nav->polygonCount(), polys);
    // The reused field works: an agent walks around the wall on it.
    NavAgent* a = CreateAgent({0, 0, -5});
    ASSERT_TRUE(a->SetDestination({0, 0, 5}));
    Simulate(8.f);
    EXPECT_LT(FlatDistance(a->transform().position(), {0, 0, 5}), 0.5f);

    // Forces a real bake of unchanged input, to compare it with the first.
    NavMeshSystem::ClearFieldCache();
    ASSERT_TRUE(nav->Bake());
    EXPECT_FALSE(nav->lastBakeFromCache());
    EXPECT_EQ(nav->FieldBytes(), fresh) << "baking is repeatable, so keeping is sound";

    wall->transform().SetPosition({2, 1, 0});
    ASSERT_TRUE(nav->Bake());
    EXPECT_FALSE(nav->lastBakeFromCache()) << "moved geometry is a new field";
    EXPECT_NE(nav->FieldBytes(), fresh);
    // The moved wall has been baked by now, so the larger radius is the only difference left to
    // cause a new bake.
    NavMeshSettings s = nav->settings();
    s.agentRadius = 0.6f;
    nav->SetSettings(s);
    ASSERT_TRUE(nav->Bake());
    EXPECT_FALSE(nav->lastBakeFromCache()) << "new settings are a new field";
}

TEST_F(NavTest, APathToAnotherIslandIsPartialAndHeldAgentsArePushedApart) {
    CreateField();
    auto* island = Make("Island");
    // The island spans x from 17 to 23 and the field ends at 10, which leaves a gap of 7 with no
    // ground.
    island->transform().SetPosition({20, -0.5f, 0});
    island->AddComponent<BoxCollider>()->SetSize({6, 1, 6});
    island->AddComponent<NavMeshSource>();
    ASSERT_TRUE(nav->Bake());
    NavAgent* a = CreateAgent({0, 0, 0});
    // Succeeds although the agent can't get there: the point lies on the field, and only the path
    // tells that it is out of reach.
    ASSERT_TRUE(a->SetDestination({20, 0, 0}));
    Step(10);
    EXPECT_TRUE(a->isPathPartial()) << "no way onto the island";
    ASSERT_TRUE(a->SetDestination({5, 0, 5}));
    Step(10);
    EXPECT_FALSE(a->isPathPartial());

    // Two agents held on the same spot do not stay inside each other.
    NavAgent* b = CreateAgent({-4, 0, -4}, "B");
    NavAgent* c = CreateAgent({-4, 0, -4.05f}, "C");
    // One step with both agents in the crowd before they are held.
    Step();
    b->SetStopped(true);
    c->SetStopped(true);
    Step(60);
    // Agents that are stopped can still be pushed. They start 0.05 apart and must end at more than
    // 0.6, somewhat less than the full 0.8 of two radii.
    EXPECT_GT(FlatDistance(b->transform().position(), c->transform().position()), 0.6f);
}
