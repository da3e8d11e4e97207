#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"

using namespace engine;

class EventsTest : public PhysicsFixture {
  protected:
    // A body-less trigger sphere, as an arrow carries.
    GameObject* CreateArrow(const Vector3& pos, int layer = 0) {
        auto* go = Make("Arrow");
        go->layer = layer;
        go->transform().SetPosition(pos);
        auto* c = go->AddComponent<SphereCollider>();
        c->SetRadius(0.1f);
        c->SetTrigger(true);
        return go;
    }
    std::vector<std::string> Only(const std::string& who) const {
        std::vector<std::string> out;
        for (auto& l : log)
            if (l.rfind(who + " ", 0) == 0) out.push_back(l);
        return out;
    }
    static std::vector<std::string> WithoutStay(std::vector<std::string> v) {
        std::erase_if(v, [](const std::string& s) { return s.find("Stay") != std::string::npos; });
        return v;
    }
};

TEST_F(EventsTest, TriggerMovedThroughARowReportsEnterAndExitForEachOnce) {
    // Three kinematic bricks 2 apart along x; the arrow flies through them by its transform.
    for (int i = 0; i < 3; ++i)
        CreateBrick({i * 2.f, 1, 0}, true, "B" + std::to_string(i));
    GameObject* arrow = CreateArrow({-2, 1, 0});
    Record(arrow);
    for (int step = 0; step <= 80; ++step) {
        arrow->transform().SetPosition({-2.f + step * 0.1f, 1, 0});
        StepFixed(1);
    }
    EXPECT_EQ(WithoutStay(Only("Arrow")),
              (std::vector<std::string>{"Arrow TriggerEnter B0", "Arrow TriggerExit B0",
                                        "Arrow TriggerEnter B1", "Arrow TriggerExit B1",
                                        "Arrow TriggerEnter B2", "Arrow TriggerExit B2"}));
    // Stay comes only between enter and exit: the brick is 1 long, the arrow 0.2 wide, so
    // it overlaps for about 1.2 / 0.1 = 12 steps, one of them the enter.
    auto all = Only("Arrow");
    auto enter = std::find(all.begin(), all.end(), "Arrow TriggerEnter B1");
    auto exit = std::find(all.begin(), all.end(), "Arrow TriggerExit B1");
    long stays = std::count(enter, exit, "Arrow TriggerStay B1");
    EXPECT_EQ(stays, exit - enter - 1);
    EXPECT_NEAR(static_cast<double>(stays), 11.0, 1.0);
}

TEST_F(EventsTest, BothSidesHearTheTriggerEvenWithoutBodies) {
    // A body-less trigger against the body-less ground (an arrow landing).
    CreateGround();
    GameObject* arrow = CreateArrow({0, 1, 0});
    Record(arrow);
    Record(GameObject::Find("Ground"));
    StepFixed(1);
    EXPECT_TRUE(log.empty());
    arrow->transform().SetPosition({0, 0.05f, 0});
    StepFixed(1);
    // The ground registered first, so its side hears first.
    EXPECT_EQ(log,
              (std::vector<std::string>{"Ground TriggerEnter Arrow", "Arrow TriggerEnter Ground"}));
}

TEST_F(EventsTest, LayerMatrixFiltersPairsAndRuntimeLayerChangesTakeEffect) {
    Physics::IgnoreLayerCollision(7, 8);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 7)) << "symmetric";
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(7, 6));
    Rigidbody* six = CreateBrick({0, 1, 0}, true, "Six");
    six->gameObject().layer = 6;
    Rigidbody* eight = CreateBrick({0, 1, 3}, true, "Eight");
    eight->gameObject().layer = 8;
    GameObject* a = CreateArrow({0, 1, 0}, 7);
    GameObject* b = CreateArrow({0, 1, 3}, 7);
    a->name = "A";
    b->name = "B";
    Record(a);
    Record(b);
    StepFixed(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A TriggerEnter Six"}));

    // The brick hit by the first arrow moves to an ignored layer: the pair ends; the other
    // brick moves to a layer that meets arrows: its pair starts.
    log.clear();
    six->gameObject().layer = 8;
    eight->gameObject().layer = 6;
    StepFixed(1);
    EXPECT_EQ(log, (std::vector<std::string>{"A TriggerExit Six", "B TriggerEnter Eight"}));
}

TEST_F(EventsTest, CallbackSeesTagAndLayerOfTheOther) {
    Rigidbody* brick = CreateBrick({0, 1, 0}, true, "Brick");
    brick->gameObject().layer = 12;
    GameObject* arrow = CreateArrow({0, 1, 0}, 8);
    std::string tag;
    int layer = -1;
    Rigidbody* body = nullptr;
    Record(arrow)->onEvent = [&](const std::string& ev, Collider& other) {
        if (ev != "TriggerEnter") return;
        tag = other.gameObject().tag;
        layer = other.gameObject().layer;
        body = other.attachedRigidbody();
    };
    StepFixed(1);
    EXPECT_EQ(tag, "Brick");
    EXPECT_EQ(layer, 12);
    EXPECT_EQ(body, brick);
}

TEST_F(EventsTest, DeactivatingInACallbackStopsFurtherEventsAndLeavesTheWorld) {
    // One arrow touching two bricks at once; the first brick's handler switches the arrow off.
    CreateBrick({0, 1, 0}, true, "B0");
    CreateBrick({0.9f, 1, 0}, true, "B1");
    GameObject* arrow = CreateArrow({0.45f, 1, 0});
    Record(arrow);
    Recorder* b0 = Record(GameObject::Find("B0"));
    Record(GameObject::Find("B1"));
    b0->onEvent = [&](const std::string& ev, Collider& other) {
        if (ev == "TriggerEnter") other.gameObject().SetActive(false);
    };
    StepFixed(1);
    // Pairs are delivered in registration order: (B0, Arrow) first, B0's side first. After
    // B0 switched the arrow off nothing more is said about it this step or later.
    EXPECT_EQ(log, (std::vector<std::string>{"B0 TriggerEnter Arrow"}));
    StepFixed(2);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({0.45f, 1, 0}, 0.01f, Physics::kAllLayers).size() == 2u)
        << "only the two bricks remain";

    // Switched on again it re-enters the world and meets the bricks anew.
    log.clear();
    b0->onEvent = nullptr;
    arrow->SetActive(true);
    StepFixed(1);
    EXPECT_EQ(log, (std::vector<std::string>{"B0 TriggerEnter Arrow", "Arrow TriggerEnter B0",
                                             "B1 TriggerEnter Arrow", "Arrow TriggerEnter B1"}));
}

TEST_F(EventsTest, DestroyInCallbackIsSafe) {
    CreateBrick({0, 1, 0}, true, "B0");
    GameObject* arrow = CreateArrow({0, 1, 0});
    Record(arrow)->onEvent = [&](const std::string&, Collider& other) {
        Destroy(&other.gameObject());
        Destroy(arrow);
    };
    StepFixed(3);
    EXPECT_EQ(WithoutStay(log), (std::vector<std::string>{"Arrow TriggerEnter B0"}));
    EXPECT_EQ(physics->colliderCount(), 0);
}

TEST_F(EventsTest, FallingBrickReportsCollisionWithGround) {
    CreateGround();
    Rigidbody* rb = CreateBrick({0, 2, 0}, false, "Falling");
    Recorder* rec = Record(&rb->gameObject());
    Record(GameObject::Find("Ground"));
    Simulate(2.f);
    ASSERT_FALSE(rec->collisions.empty());
    EXPECT_EQ(log.front(), "Ground CollisionEnter Falling");
    EXPECT_EQ(log[1], "Falling CollisionEnter Ground");
    const Collision& c = rec->collisions.front();
    EXPECT_EQ(c.gameObject->tag, "Ground");
    EXPECT_EQ(c.rigidbody, nullptr);
    // Falling 1.75 m: about sqrt(2 g h) = 5.9 m/s at impact; the ground's minus ours is up.
    EXPECT_NEAR(c.relativeVelocity.y, std::sqrt(2.f * 9.81f * 1.75f), 0.3f);
    ASSERT_GT(c.contactCount(), 0);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(c.GetContact(0).point.y, 0.f, 0.02f);
    // It lands flat and stays: one enter, no exit.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Falling CollisionEnter Ground"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Falling CollisionExit Ground"), 0);

    // Lifted off by code: exit.
    log.clear();
    rb->transform().SetPosition({0, 3, 0});
    StepFixed(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Ground CollisionExit Falling",
                                             "Falling CollisionExit Ground"}));
}

TEST_F(EventsTest, KinematicBricksDoNotCollideWithEachOtherOrTheGround) {
    CreateGround();
    Rigidbody* a = CreateBrick({0, 0.25f, 0}, true, "A");
    Rigidbody* b = CreateBrick({0, 0.75f, 0}, true, "B");
    Record(&a->gameObject());
    Record(&b->gameObject());
    Simulate(0.5f);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventsTest, OrderIsStableAcrossRuns) {
    auto run = [this] {
        log.clear();
        CreateGround();
        // append, not a literal + a temporary: GCC 12 warns falsely (-Wrestrict) on the latter.
        for (int i = 0; i < 6; ++i)
            Record(&CreateBrick({i * 0.3f, 1.f + i * 0.6f, 0}, false,
                                std::string("D").append(std::to_string(i)))
                        ->gameObject());
        Simulate(2.f);
        return log;
    };
    auto first = run();
    world = std::make_unique<World>();
    physics = world->AddSystem<PhysicsWorld>();
    auto second = run();
    EXPECT_GT(first.size(), 6u);
    EXPECT_EQ(first, second);
}

// Kind, layer and trigger changes are gathered and handed to the simulation at the next sync:
// what counts is how a body or collider ends up, however often it changed on the way. Each case
// drops a loose brick onto a platform after changes made in one frame.
struct GatheredChangeCase {
    const char* name;
    // Changes to the falling brick and the body-less platform it falls onto, made in one go.
    std::function<void(Rigidbody& brick, Collider& platform)> change;
    std::vector<std::string> expected;  // the brick's first events
    bool staysPut = false;              // still where it was, frozen
};

class GatheredChanges : public EventsTest,
                        public ::testing::WithParamInterface<GatheredChangeCase> {};

TEST_P(GatheredChanges, OnlyTheStateAtTheNextSyncCounts) {
    Physics::IgnoreLayerCollision(16, 0);  // layer 16 falls through the platform
    GameObject* platform = Make("Platform");
    platform->transform().SetPosition({0, 0.5f, 0});
    auto* box = platform->AddComponent<BoxCollider>();
    box->SetSize({4, 1, 4});
    Rigidbody* brick = CreateBrick({0, 2.f, 0}, true, "Brick");
    Record(&brick->gameObject());
    StepFixed(2);
    GetParam().change(*brick, *box);
    Simulate(1.5f);
    std::vector<std::string> events = WithoutStay(Only("Brick"));
    if (events.size() > GetParam().expected.size()) events.resize(GetParam().expected.size());
    EXPECT_EQ(events, GetParam().expected);
    const float y = brick->transform().position().y;
    if (GetParam().staysPut)
        EXPECT_NEAR(y, 2.f, 1e-4f);
    else
        EXPECT_LT(y, 1.5f) << "it fell";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GatheredChanges,
    ::testing::Values(GatheredChangeCase{"released",
                                         [](Rigidbody& b, Collider&) { b.SetKinematic(false); },
                                         {"Brick CollisionEnter Platform"}},
                      GatheredChangeCase{"releasedAndFrozenAgain",
                                         [](Rigidbody& b, Collider&) {
                                             b.SetKinematic(false);
                                             b.SetKinematic(true);
                                         },
                                         {},
                                         true},
                      GatheredChangeCase{"releasedOntoAnIgnoredLayer",
                                         [](Rigidbody& b, Collider&) {
                                             b.gameObject().layer = 16;
                                             b.SetKinematic(false);
                                         },
                                         {}},
                      GatheredChangeCase{"releasedAndItsLayerBackBeforeTheStep",
                                         [](Rigidbody& b, Collider&) {
                                             b.gameObject().layer = 16;
                                             b.SetKinematic(false);
                                             b.gameObject().layer = 0;
                                         },
                                         {"Brick CollisionEnter Platform"}},
                      GatheredChangeCase{
                          "releasedOntoAPlatformMadeATrigger",
                          [](Rigidbody& b, Collider& p) {
                              p.SetTrigger(true);
                              b.SetKinematic(false);
                          },
                          {"Brick TriggerEnter Platform", "Brick TriggerExit Platform"}},
                      GatheredChangeCase{"releasedOntoAPlatformMadeATriggerAndSolidAgain",
                                         [](Rigidbody& b, Collider& p) {
                                             p.SetTrigger(true);
                                             b.SetKinematic(false);
                                             p.SetTrigger(false);
                                         },
                                         {"Brick CollisionEnter Platform"}}),
    [](const ::testing::TestParamInfo<GatheredChangeCase>& info) {
        return std::string(info.param.name);
    });
