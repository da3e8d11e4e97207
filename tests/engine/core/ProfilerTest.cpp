/*
 * Checks that the profiler splits frame time into sections, reports figures for them and stays
 * silent when off. The fixture turns on the static profiler for each test, the world steps frames,
 * and the tests then read the per-section figures and the text report. Busy supplies a known
 * minimum of script time, so lower bounds can be checked without relying on the speed of the
 * machine.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Profiler.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// Spins for a fixed time in Update: known work for the scripts section.
class Busy : public Component {
  public:
    std::chrono::microseconds spin{200};

  protected:
    void Update() override {
        // Waits on the steady clock, which never goes backwards, so each Update takes at least the
        // spin time.
        const auto until = std::chrono::steady_clock::now() + spin;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

class ProfilerTest : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Profiler data is static, so earlier samples are cleared before recording starts and
        // again in TearDown.
        Profiler::Reset();
        Profiler::SetEnabled(true);
    }
    void TearDown() override {
        Profiler::SetEnabled(false);
        Profiler::Reset();
        TestWorld::TearDown();
    }
};

TEST_F(ProfilerTest, EverySystemWithWorkShowsItsTime) {
    world->AddSystem<PhysicsWorld>();
    auto* nav = world->AddSystem<NavMeshSystem>();
    auto* renderer = world->AddSystem<Renderer>(Renderer::Backend::Null);
    renderer->planWithoutBackend = true;
    Make("Camera")->transform().SetPosition({0, 5, -15});
    // Make has just added the camera object, so it is the last one in the world's list.
    world->objects().back()->AddComponent<Camera>();
    Make("Script")->AddComponent<Busy>();
    GameObject* ground = Make("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({30, 1, 30});
    ground->AddComponent<NavMeshSource>();
    ASSERT_TRUE(nav->Bake());
    // Static because the renderers keep its address and the fixture's world outlives the locals of
    // the test body.
    static Material grey{"Grey", HexColor(0x808080)};
    for (int i = 0; i < 40; ++i) {
        GameObject* box = Make("Box");
        // Forms 8 columns and 5 rows: i = 39 gives x = 7 * 1.5 - 6 = 4.5 and y = 2 + 4 * 1.2 =
        // 6.8. The integer division i / 8 picks the row.
        box->transform().SetPosition({(i % 8) * 1.5f - 6.f, 2.f + (i / 8) * 1.2f, 0});
        box->AddComponent<BoxCollider>();
        box->AddComponent<Rigidbody>();
        box->AddComponent<MeshRenderer>(GetPrimitiveMesh(PrimitiveType::Cube), &grey);
    }
    for (int i = 0; i < 10; ++i) {
        GameObject* walker = Make("Walker");
        walker->transform().SetPosition({-10.f, 0, i * 1.5f - 7.f});
        // The target mirrors the start in x and z, so the walkers' routes cross: i = 0 goes from z
        // = -7 to z = 7.
        walker->AddComponent<NavAgent>()->SetDestination({10.f, 0, 7.f - i * 1.5f});
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->boneNames = {"Arm"};
    controller->defaultState = "Wave";
    controller->states["Wave"].sample = [](Pose& pose, float t) {
        // Index 0 matches boneNames[0], "Arm", which is also the name of the child given to each
        // figure below.
        pose.rotations[0] = math::Euler(0.f, 0.f, 90.f * t);
    };
    for (int i = 0; i < 50; ++i) {
        GameObject* figure = Make("Figure");
        Make("Arm", &figure->transform());
        figure->AddComponent<Animator>()->controller = controller;
    }
    Step(60);

    ASSERT_EQ(Profiler::frames(), 60);
    const std::string report = Profiler::Report();
    for (int i = 0; i < static_cast<int>(ProfileSection::Count); ++i) {
        const char* name = ProfileSectionName(static_cast<ProfileSection>(i));
        // The spaces around the name keep it from matching inside a longer section name.
        EXPECT_NE(report.find(std::string("  ") + name + " "), std::string::npos) << name;
    }
    // Figures are in milliseconds, so 0.2 is the default 200 microsecond spin.
    EXPECT_GE(Profiler::FiguresOf(ProfileSection::Scripts).median, 0.2) << "the busy Update";
    for (ProfileSection s :
         {ProfileSection::PhysicsStep, ProfileSection::Simulation, ProfileSection::Navigation,
          ProfileSection::Animation, ProfileSection::FramePlan})
        EXPECT_GT(Profiler::FiguresOf(s).p95, 0.0) << ProfileSectionName(s);
    // Sections are exclusive: together they are the whole frame.
    double sum = 0.0;
    for (int i = 0; i < static_cast<int>(ProfileSection::Count); ++i)
        sum += Profiler::FiguresOf(static_cast<ProfileSection>(i)).mean;
    // Means add up across sections, which medians and percentiles do not, so the sum is compared
    // by mean.
    EXPECT_NEAR(sum, Profiler::FiguresOfFrame().mean, 1e-3);
    const auto& f = Profiler::FiguresOf(ProfileSection::Scripts);
    EXPECT_LE(f.median, f.p95);
}

TEST_F(ProfilerTest, TheLongestFrameAndTheFramesOverBudgetAreReported) {
    auto* busy = Make("Script")->AddComponent<Busy>();
    Step(3);
    busy->spin = std::chrono::microseconds(20000);  // two frames over a 60 Hz frame
    Step(2);
    busy->spin = std::chrono::microseconds(0);
    Step(3);
    const auto scripts = Profiler::FiguresOf(ProfileSection::Scripts);
    // Of the eight frames, only the two with a 20 ms spin pass the budget.
    EXPECT_EQ(scripts.overBudget, 2);
    EXPECT_GE(scripts.max, 20.0);
    // The whole frame also holds the other sections, so further frames may go over and only a
    // lower bound is checked.
    EXPECT_GE(Profiler::FiguresOfFrame().overBudget, 2);
    const std::string report = Profiler::Report();
    // The line break after the number keeps a count such as 20 from matching.
    EXPECT_NE(report.find("over 2\n"), std::string::npos) << report;
}

TEST_F(ProfilerTest, OffRecordsNothing) {
    Profiler::SetEnabled(false);
    Make("Script")->AddComponent<Busy>();
    Step(5);
    EXPECT_EQ(Profiler::frames(), 0);
    // With no samples, the figures read as zero.
    EXPECT_EQ(Profiler::FiguresOf(ProfileSection::Scripts).median, 0.0);
}

}  // namespace
