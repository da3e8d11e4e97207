/*
 * Runs overlap, sphere cast, ray cast and closest-point queries against one small scene and
 * compares the answers with distances worked out by hand. SetUp rebuilds the scene for each test,
 * so a test may move its objects freely. The expected numbers follow from the sizes and positions
 * set there and in CreateBrick and CreateGround, so changing one of those means recomputing them.
 * Hits are told apart by object name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;

class QueriesTest : public PhysicsFixture {
  protected:
    // A known layout: ground; bricks on layer 6 at x = 0, 2, 4 (z = 0); a trigger sphere on
    // layer 7 at (0, 1, 2); a capsule on layer 8 at (-3, 1, 0).
    void SetUp() override {
        // The base call comes first because it adds the PhysicsWorld, which is then in place
        // before these colliders are created.
        PhysicsFixture::SetUp();
        CreateGround();
        for (int i = 0; i < 3; ++i) {
            // Kinematic, so the bricks stay put when a test steps the world.
            Rigidbody* b = CreateBrick({i * 2.f, 1, 0}, true, "B" + std::to_string(i));
            b->gameObject().layer = 6;
        }
        auto* t = Make("Zone");
        t->layer = 7;
        t->transform().SetPosition({0, 1, 2});
        auto* s = t->AddComponent<SphereCollider>();
        s->SetRadius(0.5f);
        s->SetTrigger(true);
        auto* c = Make("Pillar");
        c->layer = 8;
        c->transform().SetPosition({-3, 1, 0});
        auto* cap = c->AddComponent<CapsuleCollider>();
        cap->SetRadius(0.3f);
        cap->SetHeight(2.f);
    }
    // Sorted, so the comparison does not depend on the order a query returns. Repeats are kept, so
    // a collider reported twice fails the test.
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (Collider* c : cs)
            out.push_back(c->name());
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(QueriesTest, OverlapSphereFindsExactlyTheCollidersTouched) {
    using V = std::vector<std::string>;
    struct Case {
        Vector3 centre;
        float radius;
        int mask;
        QueryTriggerInteraction triggers;
        V expected;
    };
    // Several radii fall just short of a surface or just past it. From (1, 1, 0) the faces at x =
    // 0.5 and x = 1.5 are both 0.5 away, so 0.49 finds nothing and 0.51 finds two bricks. The
    // pillar's inner segment runs from y = 0.3 to 1.7, so (-2.5, 1.6, 0) is 0.5 from its axis and
    // 0.2 from its surface. The mask ~1 clears layer 0, which drops the ground.
    const Case cases[] = {
        // B0 spans x -0.5..0.5, y 0.75..1.25, z -0.25..0.25.
        {{0, 1, 0}, 0.1f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{"B0"}},
        {{1, 1, 0}, 0.49f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{}},
        {{1, 1, 0}, 0.51f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{"B0", "B1"}},
        // Corners of B0 (0.5, 1.25, 0.25) and B1 (1.5, 1.25, 0.25) are both
        // sqrt(0.25 + 0.0625 + 0.25) = 0.75 from (1, 1.5, 0.75).
        {{1, 1.5f, 0.75f}, 0.74f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{}},
        {{1, 1.5f, 0.75f},
         0.76f,
         Physics::kAllLayers,
         QueryTriggerInteraction::Collide,
         V{"B0", "B1"}},
        // From (0, 1, 1): B0's face is 0.75 away, the zone's surface 0.5.
        {{0, 1, 1}, 0.6f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{"Zone"}},
        {{0, 1, 1}, 0.8f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{"B0", "Zone"}},
        {{0, 1, 1}, 0.8f, Physics::kAllLayers, QueryTriggerInteraction::Ignore, V{"B0"}},
        {{0, 1, 1}, 0.8f, 1 << 7, QueryTriggerInteraction::Collide, V{"Zone"}},
        {{-2.5f, 1.6f, 0},
         0.21f,
         Physics::kAllLayers,
         QueryTriggerInteraction::Collide,
         V{"Pillar"}},
        {{2, 0, 0}, 0.3f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{"Ground"}},
        // From (2, 0.5, 0): B1's bottom is 0.25 away, the ground 0.5.
        {{2, 0.5f, 0}, 0.3f, Physics::kAllLayers, QueryTriggerInteraction::Collide, V{"B1"}},
        {{2, 0.5f, 0},
         0.55f,
         Physics::kAllLayers,
         QueryTriggerInteraction::Collide,
         V{"B1", "Ground"}},
        {{2, 0.5f, 0}, 0.55f, ~1, QueryTriggerInteraction::Collide, V{"B1"}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(i++);
        EXPECT_EQ(Names(Physics::OverlapSphere(c.centre, c.radius, c.mask, c.triggers)),
                  c.expected);
    }
}

TEST_F(QueriesTest, SphereCastReturnsTheNearestHitAndHonoursTheMask) {
    RaycastHit hit;
    // Along +x at brick height from the far left: the pillar (capsule surface at x = -2.7)
    // comes first; a sphere of 0.2 touches it at travel 0.1.
    ASSERT_TRUE(Physics::SphereCast({-5, 1, 0}, 0.2f, {1, 0, 0}, hit, 20.f));
    EXPECT_EQ(hit.collider->name(), "Pillar");
    // The sphere's centre stops at x = -3.5, its own radius short of the pillar's near side at
    // -3.3, so the travel is 1.5.
    EXPECT_NEAR(hit.distance, 5.f - 3.f - 0.3f - 0.2f, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.f, 0.01f);
    EXPECT_NEAR(hit.point.x, -3.3f, 0.01f);

    // Without layer 8 the first brick is next: face at x = -0.5.
    ASSERT_TRUE(Physics::SphereCast({-5, 1, 0}, 0.2f, {1, 0, 0}, hit, 20.f, ~(1 << 8)));
    EXPECT_EQ(hit.collider->name(), "B0");
    // Distance is the travel of the centre, 4.3, not the 4.5 from the start to the face.
    EXPECT_NEAR(hit.distance, 5.f - 0.5f - 0.2f, 0.01f);
    EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());

    // Too short to reach, or masked out entirely.
    EXPECT_FALSE(Physics::SphereCast({-5, 1, 0}, 0.2f, {1, 0, 0}, hit, 1.f));
    EXPECT_FALSE(Physics::SphereCast({-5, 1, 0}, 0.2f, {1, 0, 0}, hit, 20.f, 1 << 3));
    // Starting inside B0: B0 is not reported, B1 is.
    ASSERT_TRUE(Physics::SphereCast({0, 1, 0}, 0.1f, {1, 0, 0}, hit, 20.f, 1 << 6));
    EXPECT_EQ(hit.collider->name(), "B1");
}

TEST_F(QueriesTest, RaycastHitsGroundAndSkipsTriggersWhenAsked) {
    RaycastHit hit;
    // At z = 2 the ray passes clear of the bricks, which end at z = 0.25, and meets the zone's top
    // at y = 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 5, 2}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(hit.collider->name(), "Zone");
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    ASSERT_TRUE(Physics::Raycast({0, 5, 2}, {0, -1, 0}, hit, 10.f, Physics::kAllLayers,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider->name(), "Ground");
    EXPECT_NEAR(hit.distance, 5.f, 0.01f);
    EXPECT_NEAR(hit.normal.y, 1.f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 2}, {0, 1, 0}, 10.f));
    // A zero direction must count as a miss.
    EXPECT_FALSE(Physics::Raycast({0, 5, 2}, {0, 0, 0}, 10.f));
}

TEST_F(QueriesTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    StepFixed(1);
    // No step follows the move, so the queries themselves must pick up the new position.
    GameObject::Find("B2")->transform().SetPosition({20, 1, 0});
    EXPECT_TRUE(Physics::OverlapSphere({4, 1, 0}, 0.2f).empty());
    EXPECT_EQ(Names(Physics::OverlapSphere({20, 1, 0}, 0.2f)), std::vector<std::string>{"B2"});
}

TEST_F(QueriesTest, ClosestPointOnEachShape) {
    auto* box = GameObject::Find("B0")->GetComponent<BoxCollider>();
    EXPECT_EQ(box->ClosestPoint({0, 1, 0}), Vector3(0, 1, 0)) << "inside: the point itself";
    // Each axis is clamped to the box by itself: 3 becomes 0.5 in x and 1.25 in y.
    Vector3 q = box->ClosestPoint({3, 3, 0});
    EXPECT_NEAR(q.x, 0.5f, 1e-5f);
    EXPECT_NEAR(q.y, 1.25f, 1e-5f);
    auto* cap = GameObject::Find("Pillar")->GetComponent<CapsuleCollider>();
    // The height includes the caps: centre 1 plus half of 2 gives 2, where adding the radius as
    // well would give 2.3.
    q = cap->ClosestPoint({-3, 10, 0});
    EXPECT_NEAR(q.y, 2.f, 1e-5f) << "top of the cap";
    // A rotated, scaled box: 1 x 0.5 x 0.5 scaled 2 and turned 90 degrees about y.
    auto* go = Make("Turned");
    go->transform().SetPosition({0, 10, 0});
    go->transform().SetRotation(math::Euler(0, 90, 0));
    go->transform().SetLocalScale(Vector3(2.f));
    auto* turned = go->AddComponent<BoxCollider>();
    turned->SetSize({1, 0.5f, 0.5f});
    q = turned->ClosestPoint({0, 10, 5});
    EXPECT_NEAR(q.z, 1.f, 1e-5f) << "the long side now lies along z";
    // Half sizes in world units: 0.5 * 2 = 1 for the long side, now on z, and 0.25 * 2 = 0.5 on x.
    Bounds b = turned->bounds();
    EXPECT_NEAR(b.extents.z, 1.f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
}
