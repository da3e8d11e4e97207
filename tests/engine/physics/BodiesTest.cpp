#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

class BodiesTest : public PhysicsFixture {};

// A wall of kinematic bricks: three rows of three, resting on the ground.
TEST_F(BodiesTest, KinematicStackStandsStillAndReleasedBrickFallsToRest) {
    CreateGround();
    std::vector<Rigidbody*> wall;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            wall.push_back(CreateBrick({col * 1.f - 1.f, 0.25f + row * 0.5f, 0}));
    // A dynamic brick lying on top of the top-right brick, and one far away on the ground.
    Rigidbody* rider = CreateBrick({1, 1.75f + 0.001f, 0}, false, "Rider");
    Rigidbody* loner = CreateBrick({10, 0.25f, 0}, false, "Loner");
    std::vector<Vector3> start;
    for (auto* b : wall)
        start.push_back(b->transform().position());

    Simulate(3.f);
    for (size_t i = 0; i < wall.size(); ++i)
        ExpectNear(wall[i]->transform().position(), start[i], 1e-6f);
    ASSERT_TRUE(rider->IsSleeping());
    ASSERT_TRUE(loner->IsSleeping());
    EXPECT_NEAR(rider->transform().position().y, 1.75f, 0.02f);

    // Release the top-right brick with a push toward +x, as a hit does.
    Rigidbody* hit = wall[8];
    hit->SetKinematic(false);
    hit->AddForce(Vector3(1, 0.5f, 0) * 150.f, ForceMode::Force);
    StepFixed(3);
    EXPECT_FALSE(rider->IsSleeping()) << "the brick resting on the released one wakes";
    EXPECT_TRUE(loner->IsSleeping()) << "a body far away stays asleep";

    Simulate(6.f);
    // It fell off the wall onto the ground and came to rest there.
    EXPECT_LT(hit->transform().position().y, 0.6f);
    EXPECT_GT(hit->transform().position().x, 1.4f);
    EXPECT_TRUE(hit->IsSleeping());
    EXPECT_EQ(hit->velocity(), Vector3(0.f)) << "a sleeping body reports exactly zero";
    // The other kinematic bricks never moved.
    for (size_t i = 0; i < 8; ++i)
        ExpectNear(wall[i]->transform().position(), start[i], 1e-6f);

    // Back to kinematic: it stays exactly where it lies, even when pushed.
    Vector3 restPos = hit->transform().position();
    Quaternion restRot = hit->transform().rotation();
    hit->SetKinematic(true);
    hit->AddForce(Vector3(0, 1000, 0), ForceMode::Impulse);
    Simulate(1.f);
    EXPECT_EQ(hit->transform().position(), restPos);
    EXPECT_EQ(hit->transform().rotation(), restRot);
}

TEST_F(BodiesTest, SwitchingKinematicKeepsThePose) {
    Rigidbody* rb = CreateBrick({0, 5, 0}, true);
    rb->transform().SetRotation(math::Euler(0, 30, 0));
    Simulate(0.5f);
    Vector3 p = rb->transform().position();
    rb->SetKinematic(false);
    EXPECT_EQ(rb->transform().position(), p);
    StepFixed(1);
    // One step of free fall from rest: v = g dt, x = g dt^2 (semi-implicit Euler).
    EXPECT_NEAR(rb->velocity().y, -9.81f * 0.02f, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 5.f - 9.81f * 0.02f * 0.02f, 1e-4f);
    rb->SetKinematic(true);
    Vector3 q = rb->transform().position();
    Simulate(0.5f);
    EXPECT_EQ(rb->transform().position(), q);
    EXPECT_EQ(rb->velocity(), Vector3(0.f));
}

TEST_F(BodiesTest, KinematicBodyFollowsItsTransform) {
    Rigidbody* rb = CreateBrick({0, 1, 0}, true);
    rb->transform().SetPosition({0, 1, 1});
    StepFixed(1);
    // Its velocity is the move over the step.
    EXPECT_NEAR(rb->velocity().z, 1.f / 0.02f, 1e-2f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 1}, {0, -1, 0}, hit, 10.f));
    EXPECT_EQ(hit.rigidbody, rb);
}

struct ForceCase {
    ForceMode mode;
    float mass;
    Vector3 expectedVelocity;  // after one step, from v = F dt / m, a dt, F / m, F
};

TEST_F(BodiesTest, ForceModesChangeVelocityAsDefined) {
    const Vector3 f{0, 0, 10};
    const float dt = 0.02f;
    const ForceCase cases[] = {
        {ForceMode::Force, 2.f, f * dt / 2.f},
        {ForceMode::Acceleration, 2.f, f * dt},
        {ForceMode::Impulse, 2.f, f / 2.f},
        {ForceMode::VelocityChange, 2.f, f},
    };
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        Rigidbody* rb = CreateBrick({i * 3.f, 10, 0}, false);
        rb->SetUseGravity(false);
        rb->SetMass(cases[i].mass);
        rb->AddForce(f, cases[i].mode);
        bodies.push_back(rb);
    }
    StepFixed(1);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(bodies[i]->velocity(), cases[i].expectedVelocity, 1e-4f);
    }
    // A force lasts one step only.
    StepFixed(1);
    ExpectNear(bodies[0]->velocity(), cases[0].expectedVelocity, 1e-4f);
}

TEST_F(BodiesTest, ExplosionFallsOffWithDistanceAndStopsAtTheRadius) {
    const float force = 10.f, radius = 5.f;
    const float distances[] = {1.f, 3.f, 4.9f, 6.f};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        auto* go = Make("Ball");
        go->transform().SetPosition({distances[i], 0, i * 20.f});
        go->AddComponent<SphereCollider>()->SetRadius(0.2f);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->AddExplosionForce(force, {0, 0, i * 20.f}, radius, 0.f, ForceMode::Impulse);
        bodies.push_back(rb);
    }
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        float expected = force * std::max(0.f, 1.f - distances[i] / radius);
        EXPECT_NEAR(glm::length(bodies[i]->velocity()), expected, 1e-4f);
        if (expected > 0.f) {
            EXPECT_GT(bodies[i]->velocity().x, 0.f) << "pushed away";
        }
    }
    EXPECT_GT(glm::length(bodies[0]->velocity()), glm::length(bodies[1]->velocity()));
    EXPECT_EQ(bodies[3]->velocity(), Vector3(0.f));

    // The upward modifier lifts a body level with the blast.
    auto* go = Make("Lifted");
    go->transform().SetPosition({2, 0, 100});
    go->AddComponent<SphereCollider>();
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->AddExplosionForce(force, {0, 0, 100}, radius, 2.f, ForceMode::VelocityChange);
    EXPECT_GT(rb->velocity().y, 0.f);
    EXPECT_NEAR(rb->velocity().y, rb->velocity().x, 1e-4f) << "aimed from 2 below: 45 degrees";
}

TEST_F(BodiesTest, FrozenRotationKeepsABodyUpright) {
    CreateGround();
    Rigidbody* free = CreateBrick({0, 2, 0}, false, "Free");
    Rigidbody* frozen = CreateBrick({5, 2, 0}, false, "Frozen");
    frozen->SetFreezeRotation(true);
    EXPECT_TRUE(frozen->freezeRotation());
    // Land both on one end so they would topple.
    free->transform().SetRotation(math::Euler(0, 0, 30));
    frozen->transform().SetRotation(math::Euler(0, 0, 30));
    Simulate(2.f);
    EXPECT_GT(math::Angle(free->transform().rotation(), math::Euler(0, 0, 30)), 5.f);
    EXPECT_LT(math::Angle(frozen->transform().rotation(), math::Euler(0, 0, 30)), 0.01f);
}

TEST_F(BodiesTest, ChildCollidersBelongToTheBody) {
    CreateGround();
    auto* root = Make("Character");
    root->transform().SetPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    auto* leg = Make("Leg", &root->transform());
    leg->transform().SetLocalPosition({0, -0.5f, 0});
    auto* legBox = leg->AddComponent<BoxCollider>();
    legBox->SetSize({0.3f, 1.f, 0.3f});
    EXPECT_EQ(legBox->attachedRigidbody(), rb);

    Record(root);
    Record(leg);
    Simulate(2.f);
    // It stands on its leg: the leg's bottom (1 below the root) on the ground.
    EXPECT_NEAR(root->transform().position().y, 1.f, 0.03f);
    // Both the collider's object and the body's object hear about the ground.
    EXPECT_NE(std::find(log.begin(), log.end(), "Leg CollisionEnter Ground"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "Character CollisionEnter Ground"), log.end());
}

TEST_F(BodiesTest, DisabledAndDestroyedObjectsLeaveTheWorld) {
    CreateGround();
    Rigidbody* a = CreateBrick({0, 0.25f, 0}, true, "A");
    CreateBrick({3, 0.25f, 0}, true, "B");
    EXPECT_EQ(physics->bodyCount(), 2);
    EXPECT_EQ(physics->colliderCount(), 3);

    a->gameObject().SetActive(false);
    EXPECT_EQ(physics->bodyCount(), 1);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.25f, 0}, 0.1f).empty());
    a->gameObject().SetActive(true);
    ASSERT_EQ(Physics::OverlapSphere({0, 0.25f, 0}, 0.1f).size(), 1u);

    Destroy(&a->gameObject());
    StepFixed(1);
    EXPECT_EQ(physics->bodyCount(), 1);
    EXPECT_EQ(physics->colliderCount(), 2);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0.25f, 0}, 0.1f).empty());
}

TEST_F(BodiesTest, SleepAndWakeUp) {
    Rigidbody* rb = CreateBrick({0, 5, 0}, false);
    rb->Sleep();
    EXPECT_TRUE(rb->IsSleeping());
    Simulate(0.5f);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 5.f) << "a sleeping body does not fall";
    rb->WakeUp();
    Simulate(0.5f);
    EXPECT_LT(rb->transform().position().y, 4.f);
}

// A small pile: two bricks side by side, one across them, one dropped tilted onto it.
TEST_F(BodiesTest, SettledPileFallsAsleepStaysQuietAndWakesWhenLifted) {
    CreateGround();
    std::vector<Rigidbody*> pile = {
        CreateBrick({0, 0.25f, -0.26f}, false, "Left"),
        CreateBrick({0, 0.25f, 0.26f}, false, "Right"),
        CreateBrick({0, 0.75f, 0}, false, "Across"),
        CreateBrick({0.2f, 1.6f, 0.1f}, false, "Dropped"),
    };
    pile[2]->transform().SetRotation(math::Euler(0, 90, 0));
    pile[3]->transform().SetRotation(math::Euler(15, 30, 0));
    for (Rigidbody* rb : pile)
        Record(&rb->gameObject());

    // Sleep needs a second below the thresholds; a pile this small settles in a few more.
    int steps = 0;
    while (physics->awakeBodyCount() > 0 && steps < 500) {
        StepFixed(1);
        ++steps;
    }
    ASSERT_EQ(physics->awakeBodyCount(), 0) << "still awake after " << steps << " steps";

    // Asleep, nothing moves and no pair starts or ends, step after step.
    std::vector<Vector3> positions;
    std::vector<Quaternion> rotations;
    for (Rigidbody* rb : pile) {
        positions.push_back(rb->transform().position());
        rotations.push_back(rb->transform().rotation());
    }
    log.clear();
    Simulate(2.f);
    for (size_t i = 0; i < pile.size(); ++i) {
        EXPECT_TRUE(pile[i]->IsSleeping()) << pile[i]->name();
        EXPECT_EQ(pile[i]->transform().position(), positions[i]) << pile[i]->name();
        EXPECT_EQ(pile[i]->transform().rotation(), rotations[i]) << pile[i]->name();
    }
    EXPECT_TRUE(log.empty()) << log.front();

    // Lifted off, the top brick leaves what it rested on: the pairs kept while asleep end.
    pile[3]->AddForce(Vector3(0, 8, 0), ForceMode::VelocityChange);
    StepFixed(5);
    EXPECT_NE(std::find_if(
                  log.begin(), log.end(),
                  [](const std::string& l) { return l.rfind("Dropped CollisionExit ", 0) == 0; }),
              log.end());
}

// Rubble sleeps where it is still: a brick lying near one that keeps moving, close enough for
// their bounds to overlap but not touching, falls asleep; a brick that lands on it wakes it.
TEST_F(BodiesTest, ABrickNearAMovingOneSleepsAndOneLandingOnItWakesIt) {
    CreateGround();
    Rigidbody* still = CreateBrick({0, 0.25f, 0}, false, "Still");
    Rigidbody* busy = CreateBrick({0, 0.25f, 0.55f}, false, "Busy");  // 5 cm apart
    int steps = 0;
    for (; steps < 200 && !still->IsSleeping(); ++steps) {
        busy->WakeUp();  // as game code that keeps pushing it would
        StepFixed(1);
    }
    EXPECT_TRUE(still->IsSleeping()) << "still awake after " << steps << " steps";
    EXPECT_FALSE(busy->IsSleeping());
    EXPECT_LT(steps, 100) << "a second below the thresholds is enough";

    Rigidbody* falling = CreateBrick({0, 1.5f, 0}, false, "Falling");
    bool woke = false;
    for (int i = 0; i < 50 && !woke; ++i) {
        busy->WakeUp();
        StepFixed(1);
        woke = !still->IsSleeping();
    }
    EXPECT_TRUE(woke) << "the brick landed on it and it slept on";
    Simulate(0.5f);
    EXPECT_NEAR(falling->transform().position().y, 0.75f, 0.05f) << "it rests on the brick";
}

// Bodies on a light layer fall asleep after the lighter deactivation time; a body moved onto
// such a layer takes it from the next sync.
TEST_F(BodiesTest, BodiesOnALightLayerSleepSooner) {
    PhysicsSettings s;
    s.deactivationTime = 1.f;
    s.lightLayers = 1u << 16;
    s.lightDeactivationTime = 0.2f;
    physics->SetSettings(s);
    CreateGround();
    Rigidbody* usual = CreateBrick({-2, 0.25f, 0}, false, "Usual");
    Rigidbody* light = CreateBrick({2, 0.25f, 0}, false, "Light");
    light->gameObject().layer = 16;
    StepFixed(150);  // both come to rest on the ground
    auto secondsToSleep = [&](Rigidbody* rb) {
        rb->WakeUp();
        for (int i = 1; i <= 300; ++i) {
            StepFixed(1);
            if (rb->IsSleeping()) return i * Time::fixedDeltaTime;
        }
        return 99.f;
    };
    const float usualSleeps = secondsToSleep(usual);
    const float lightSleeps = secondsToSleep(light);
    // Each sleeps a little after its time at rest has passed, by the same few steps.
    const float lag = usualSleeps - 1.f;
    EXPECT_GE(lag, 0.f);
    EXPECT_LT(lag, 0.5f);
    EXPECT_NEAR(lightSleeps - 0.2f, lag, 0.05f);
    usual->gameObject().layer = 16;
    EXPECT_NEAR(secondsToSleep(usual) - 0.2f, lag, 0.05f) << "moved onto the light layer";
}

// Islands of light bodies alone take the light residual threshold; the rest of the world is
// solved exactly as it would be without them, even when Bullet batches both into one group.
TEST_F(BodiesTest, OnlyIslandsOfLightBodiesTakeTheLightResidual) {
    struct Poses {
        std::vector<Vector3> usual, light;
    };
    // Two small piles falling onto the ground side by side, one of them on layer 16.
    auto run = [&](float lightResidual, bool withLightPile) {
        SetUp();
        PhysicsSettings s;
        s.residualThreshold = 0.001f;
        s.lightLayers = 1u << 16;
        s.lightResidualThreshold = lightResidual;
        physics->SetSettings(s);
        CreateGround();
        std::vector<Rigidbody*> usual, light;
        for (float x : {-3.f, 3.f}) {
            if (x > 0 && !withLightPile) continue;
            auto& pile = x < 0 ? usual : light;
            for (int i = 0; i < 4; ++i) {
                Rigidbody* rb = CreateBrick({x + 0.1f * i, 0.3f + 0.6f * i, 0.05f * i}, false);
                rb->transform().SetRotation(math::Euler(10.f * i, 25.f * i, 0));
                if (x > 0) rb->gameObject().layer = 16;
                pile.push_back(rb);
            }
        }
        StepFixed(40);
        Poses p;
        for (Rigidbody* rb : usual)
            p.usual.push_back(rb->transform().position());
        for (Rigidbody* rb : light)
            p.light.push_back(rb->transform().position());
        return p;
    };
    const Poses loose = run(1.f, true);  // a light island stops after its first pass
    const Poses alone = run(0.001f, false);
    const Poses even = run(0.001f, true);
    EXPECT_EQ(loose.usual, alone.usual) << "the usual pile solved as if alone";
    EXPECT_NE(loose.light, even.light) << "the light pile took its own threshold";
}

// Bricks that meet only the ground fall through each other onto it, over a kinematic slab of
// the ground's layer that slides under them. The broadphase's shortcut for them (a few
// partners) and its whole tree walk (taken when the ground's layer holds too many colliders)
// find the same contacts and leave every brick where the other leaves it (only the order in
// which contacts are told differs, with the registrations of the far colliders).
TEST_F(BodiesTest, BodiesThatMeetOnlyTheGroundPlayAlikeThroughTheShortcut) {
    struct Outcome {
        std::vector<Vector3> poses;
        std::set<std::string> met;
    };
    auto run = [&](int farColliders) {
        SetUp();
        PhysicsSettings s;
        s.lightLayers = 1u << 16;
        physics->SetSettings(s);
        physics->IgnoreLayerCollision(16, 16, true);
        CreateGround();
        // Far off the pile, they change nothing but the number of the ground layer's colliders.
        for (int i = 0; i < farColliders; ++i)
            Make("Far")->AddComponent<BoxCollider>()->transform().SetPosition(
                {100.f + 3.f * i, 0.5f, 100.f});
        Rigidbody* slab = CreateBrick({-2, 0.25f, 0}, true, "Slab");
        std::vector<Rigidbody*> bricks;
        for (int i = 0; i < 12; ++i) {
            Rigidbody* rb = CreateBrick({0.15f * (i % 3), 0.8f + 0.3f * i, 0.1f * (i % 4)}, false,
                                        "Brick" + std::to_string(i));
            rb->transform().SetRotation(math::Euler(17.f * i, 29.f * i, 0));
            rb->gameObject().layer = 16;
            Record(&rb->gameObject());
            bricks.push_back(rb);
        }
        for (int i = 0; i < 150; ++i) {
            slab->transform().SetPosition({-2.f + 0.03f * std::min(i, 90), 0.25f, 0});
            StepFixed(1);
        }
        Outcome o;
        for (Rigidbody* rb : bricks)
            o.poses.push_back(rb->transform().position());
        for (const std::string& line : log)
            if (line.find(" CollisionEnter ") != std::string::npos) o.met.insert(line);
        return o;
    };
    const Outcome shortcut = run(0);
    const Outcome tree = run(40);
    EXPECT_EQ(shortcut.met, tree.met);
    EXPECT_TRUE(shortcut.met.count("Brick0 CollisionEnter Slab")) << "the slab met the bricks";
    for (const std::string& line : shortcut.met)
        EXPECT_EQ(line.find("CollisionEnter Brick"), std::string::npos) << line;
    for (size_t i = 0; i < shortcut.poses.size(); ++i) {
        EXPECT_EQ(shortcut.poses[i], tree.poses[i]) << "brick " << i;
        EXPECT_GT(shortcut.poses[i].y, 0.2f) << "brick " << i << " stays above the ground";
    }
}
