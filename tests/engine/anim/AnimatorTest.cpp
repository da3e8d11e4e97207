/*
 * Drives an Animator and two constraints through a test world and reads back the transforms they
 * write. The animator tests share a controller built in code, pick a state by parameter or by
 * Play, advance the world and compare the arm's angle with the clip's formula. The constraint
 * tests set sources and weights and step once before checking.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Constraints.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A one-bone rig: "Arm" swings about x; "idle" holds 0 degrees, "swing" goes to 90 over 1 s.
std::shared_ptr<AnimatorController> ArmController() {
    auto c = std::make_shared<AnimatorController>();
    c->boneNames = {"Arm"};
    c->defaultState = "idle";
    // No cross-fade, so an angle read after a switch comes from one state and not from a blend.
    c->crossFade = 0.f;
    c->states["idle"] = {"idle", 1.f, true, [](Pose&, float) {}, {}};
    c->states["swing"] = {"swing",
                          1.f,
                          false,
                          [](Pose& p, float t) { p.rotations[0] = math::Euler(90.f * t, 0, 0); },
                          {{0.5f, "blow"}}};
    c->selectState = [](Animator& a) { return a.GetInteger("State") == 1 ? "swing" : "idle"; };
    return c;
}

class AnimatorTest : public TestWorld {};

TEST_F(AnimatorTest, ParameterPicksTheStateAndEventsFireOnce) {
    auto* body = Make("Body");
    auto* arm = Make("Arm", &body->transform());
    world->BeginBatch();
    auto* anim = body->AddComponent<Animator>();
    anim->controller = ArmController();
    world->EndBatch();
    int blows = 0;
    anim->onEvent = [&](const std::string& e) { blows += e == "blow"; };
    Step(10);
    EXPECT_EQ(anim->currentState(), "idle");
    anim->SetInteger("State", 1);
    Simulate(0.5f);
    EXPECT_EQ(anim->currentState(), "swing");
    EXPECT_NEAR(math::EulerAngles(arm->transform().localRotation()).x, 45.f, 3.f);
    // This brings the clip time to 1.5 s, past its end. The arm must hold at 90 degrees; a looping
    // clip would be back near 0.5 and read about 45.
    Simulate(1.f);
    EXPECT_EQ(blows, 1);  // a clip that does not loop crosses its event once
    EXPECT_NEAR(math::EulerAngles(arm->transform().localRotation()).x, 90.f, 1.f);
}

TEST_F(AnimatorTest, PlayHoldsTheGivenNormalisedTime) {
    auto* body = Make("Body");
    auto* arm = Make("Arm", &body->transform());
    world->BeginBatch();
    auto* anim = body->AddComponent<Animator>();
    anim->controller = ArmController();
    world->EndBatch();
    anim->SetInteger("State", 1);
    for (int i = 0; i < 30; ++i) {
        // Played again before each step, so the time stays at 0.2 and the angle at 90 * 0.2 = 18
        // degrees.
        anim->Play("swing", 0, 0.2f);
        Step(1);
    }
    EXPECT_NEAR(math::EulerAngles(arm->transform().localRotation()).x, 18.f, 0.5f);
}

TEST_F(AnimatorTest, AimConstraintPointsTheAimAxisAtTheSource) {
    auto* spin = Make("Spin");
    auto* target = Make("Target");
    target->transform().SetPosition({0, 0, 10});
    auto* aim = spin->AddComponent<AimConstraint>();
    aim->constrainedObject = &spin->transform();
    aim->sources = {{&target->transform(), 1.f}};
    aim->aimAxis = {-1, 0, 0};
    aim->upAxis = {0, 0, 1};
    aim->weight = 1.f;
    Step(1);
    Vector3 axis = spin->transform().rotation() * Vector3(-1, 0, 0);
    EXPECT_NEAR(axis.z, 1.f, 1e-3f);
    aim->weight = 0.f;
    // Reset by hand, so that a constraint with weight 0 is seen to leave the rotation alone.
    spin->transform().SetRotation(math::kIdentity);
    Step(1);
    EXPECT_EQ(spin->transform().rotation(), math::kIdentity);
}

TEST_F(AnimatorTest, ParentConstraintFollowsTheWeightedSource) {
    auto* ground = Make("Ground");
    auto* hand = Make("Hand");
    hand->transform().SetPosition({5, 1, 0});
    auto* carried = Make("Sword");
    auto* pc = carried->AddComponent<ParentConstraint>();
    pc->sources = {{&ground->transform(), 1.f}, {&hand->transform(), 0.f}};
    // Offsets are taken from the present positions, for the source with weight 0 too. Captured
    // after the hand moves, its offset would be (-6, -2, 0) and the sword would stay at the origin
    // instead of reaching (1, 1, 0).
    pc->CaptureOffsets();
    pc->SetSourceWeight(0, 0.f);
    pc->SetSourceWeight(1, 1.f);
    hand->transform().SetPosition({6, 2, 0});
    Step(1);
    // The offset to the hand was (-5, -1, 0) when captured.
    EXPECT_NEAR(carried->transform().position().x, 1.f, 1e-4f);
    EXPECT_NEAR(carried->transform().position().y, 1.f, 1e-4f);
}

}  // namespace
