#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/debug/DebugDraw.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A camera 20 m back and up, looking at the origin, with the frame plan built headless.
class DebugDrawTest : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        nav = world->AddSystem<NavMeshSystem>();
        renderer = world->AddSystem<Renderer>(Renderer::Backend::Null);
        renderer->planWithoutBackend = true;
        debug = world->AddSystem<DebugDraw>();
        GameObject* cam = Make("Camera");
        cam->transform().SetPosition({0, 12, -20});
        cam->transform().LookAt({0, 0, 0});
        cam->AddComponent<Camera>();
    }
    void Press() {
        Input::KeyDown(DebugDraw::kToggleKey);
        Step();
        Input::KeyUp(DebugDraw::kToggleKey);
    }
    // Line vertices of the last plan drawn in `c`.
    int VerticesIn(const Color& c) const {
        int n = 0;
        for (const ColorVertex& v : renderer->lastPlan().lineVertices)
            if (v.color == c) ++n;
        return n;
    }
    NavMeshSystem* nav = nullptr;
    Renderer* renderer = nullptr;
    DebugDraw* debug = nullptr;
};

TEST_F(DebugDrawTest, KeyTogglesCollidersAndTriggersOffByDefault) {
    Make("Crate")->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    GameObject* zone = Make("Zone");
    zone->transform().SetPosition({3, 0, 0});
    zone->AddComponent<BoxCollider>()->SetTrigger(true);
    Step();
    EXPECT_FALSE(debug->enabled());
    EXPECT_TRUE(renderer->lastPlan().lineIndices.empty()) << "nothing is drawn until asked";

    Press();
    ASSERT_TRUE(debug->enabled());
    // A box is twelve edges, each a ribbon of four vertices and two triangles.
    EXPECT_EQ(VerticesIn(DebugDraw::kSolidColor), 12 * 4);
    EXPECT_EQ(VerticesIn(DebugDraw::kTriggerColor), 12 * 4);
    EXPECT_EQ(renderer->lastPlan().lineIndices.size(), 2u * 12 * 6);

    // A disabled collider leaves the view; a second press turns the draw off.
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    Step();
    EXPECT_EQ(VerticesIn(DebugDraw::kTriggerColor), 0);
    Press();
    EXPECT_FALSE(debug->enabled());
    EXPECT_TRUE(renderer->lastPlan().lineIndices.empty());
}

TEST_F(DebugDrawTest, ShowsTheWalkableFieldAndAnAgentsWayAhead) {
    GameObject* field = Make("Field");
    field->transform().SetPosition({0, -0.5f, 0});
    field->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
    field->AddComponent<NavMeshSource>();
    ASSERT_TRUE(nav->Bake());
    GameObject* walker = Make("Walker");
    walker->transform().SetPosition({-6, 0, -6});
    NavAgent* agent = walker->AddComponent<NavAgent>();
    ASSERT_TRUE(agent->SetDestination({6, 0, 6}));
    debug->SetEnabled(true);
    Step();
    EXPECT_GE(VerticesIn(DebugDraw::kFieldColor), 3 * 4) << "at least one polygon's edges";
    EXPECT_GE(VerticesIn(DebugDraw::kPathColor), 4) << "at least one leg of the path";
    // Once the agent has no path, its line goes.
    agent->ResetPath();
    Step();
    EXPECT_EQ(VerticesIn(DebugDraw::kPathColor), 0);
}

}  // namespace
