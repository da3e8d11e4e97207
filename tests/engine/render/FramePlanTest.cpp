#include <gtest/gtest.h>

#include <set>

#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

// A camera at the origin looking along +z, and helpers to place renderers in front of it.
class FramePlanTest : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        camera = Make("Camera")->AddComponent<Camera>();
    }
    MeshRenderer* Put(const Mesh* mesh, Material* mat, Vector3 pos) {
        GameObject* go = Make("Thing");
        go->transform().SetPosition(pos);
        return go->AddComponent<MeshRenderer>(mesh, mat);
    }
    FramePlan Plan() {
        FramePlan plan;
        BuildFramePlan(*camera, 540, 960, plan);
        return plan;
    }
    Camera* camera = nullptr;
};

TEST_F(FramePlanTest, GroupsByMeshAndLookAndSkipsWhatIsNotLive) {
    const Mesh* meshes[] = {GetPrimitiveMesh(PrimitiveType::Cube),
                            GetPrimitiveMesh(PrimitiveType::Sphere)};
    // Three looks; the second and third materials differ from each other only in colour, so
    // they share a draw and their instances keep their own colours.
    Material mats[4];
    mats[0].rim = 0.5f;
    mats[1].color = {1, 0, 0, 1};
    mats[2].color = {0, 0, 1, 1};
    mats[3].emission = {1, 1, 0};
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 64; ++i)
        all.push_back(Put(meshes[i % 2], &mats[(i / 2) % 4], {(i % 10) - 5.f, 0.f, 20.f + i / 10}));

    FramePlan plan = Plan();
    ASSERT_EQ(plan.groups.size(), 6u);
    std::set<std::pair<const Mesh*, const Material*>> keys;
    uint32_t total = 0;
    for (const DrawGroup& g : plan.groups) {
        keys.insert({g.mesh, g.material});
        const bool shared = g.material == &mats[1] || g.material == &mats[2];
        EXPECT_EQ(g.instanceCount, shared ? 16u : 8u);
        EXPECT_EQ(g.firstInstance, total);  // groups tile the instance buffer
        int red = 0, blue = 0;
        for (uint32_t k = g.firstInstance; k < g.firstInstance + g.instanceCount; ++k) {
            red += plan.instances[k].color == mats[1].color;
            blue += plan.instances[k].color == mats[2].color;
        }
        if (shared) {
            EXPECT_EQ(red, 8);
            EXPECT_EQ(blue, 8);
        }
        total += g.instanceCount;
    }
    EXPECT_EQ(keys.size(), 6u);
    EXPECT_EQ(plan.instances.size(), 64u);
    EXPECT_EQ(plan.drawCalls(), 6 + 1);  // six groups and the sky

    // A see-through material keeps a group of its own even when it looks alike otherwise.
    Material glass = mats[1];
    glass.color.w = 0.5f;
    MeshRenderer* pane = Put(meshes[0], &glass, {0.f, 0.f, 20.f});
    EXPECT_EQ(Plan().groups.size(), 7u);
    // One that thins out near the eye but lies well beyond its fade looks like the others
    // and joins their draw, which then carries no fade; close to the eye it keeps a group of
    // its own: it must not take another's fade, nor give it.
    Material debris = mats[1];
    debris.nearFade = 5.f;
    MeshRenderer* brick = Put(meshes[0], &debris, {0.f, 0.f, 20.f});
    EXPECT_EQ(Plan().groups.size(), 7u);
    MeshRenderer* close = Put(meshes[0], &debris, {0.f, 0.f, 3.f});
    const FramePlan& faded = Plan();
    ASSERT_EQ(faded.groups.size(), 8u);
    int fading = 0;
    for (const DrawGroup& g : faded.groups) {
        if (g.nearFade == 0.f) continue;
        ++fading;
        EXPECT_EQ(g.nearFade, 5.f);
        EXPECT_EQ(g.instanceCount, 1u);
        EXPECT_EQ(faded.instances[g.firstInstance].model[3].z, 3.f);
    }
    EXPECT_EQ(fading, 1);
    Destroy(&pane->gameObject());
    Destroy(&brick->gameObject());
    Destroy(&close->gameObject());
    Step();
    // A disabled renderer, an inactive object and an inactive parent all drop out.
    all[0]->SetEnabled(false);
    all[1]->gameObject().SetActive(false);
    GameObject* parent = Make("Parent");
    all[2]->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_EQ(Plan().instances.size(), 61u);
    all[0]->SetEnabled(true);
    parent->SetActive(true);
    EXPECT_EQ(Plan().instances.size(), 63u);
    // Destroyed at the end of the frame.
    Destroy(&all[3]->gameObject());
    Step();
    EXPECT_EQ(Plan().instances.size(), 62u);
}

TEST_F(FramePlanTest, TransparentGroupsComeAfterOpaqueOnesFromFarToNear) {
    const Mesh* cube = GetPrimitiveMesh(PrimitiveType::Cube);
    Material near{"Near", {1, 0, 0, 0.5f}}, far{"Far", {0, 1, 0, 0.5f}}, solid{"Solid"},
        fading{"Fading"};
    fading.forceTransparent = true;
    Put(cube, &near, {0, 0, 5});
    Put(cube, &near, {1, 0, 6});
    Put(cube, &far, {0, 0, 40});
    Put(cube, &solid, {0, 0, 30});
    Put(cube, &fading, {0, 0, 20});

    FramePlan plan = Plan();
    ASSERT_EQ(plan.groups.size(), 4u);
    EXPECT_EQ(plan.firstTransparentGroup, 1u);
    EXPECT_EQ(plan.groups[0].material, &solid);
    EXPECT_FALSE(plan.groups[0].transparent);
    EXPECT_EQ(plan.groups[1].material, &far);
    EXPECT_EQ(plan.groups[2].material, &fading);
    EXPECT_EQ(plan.groups[3].material, &near);
    EXPECT_NEAR(plan.groups[3].depth, 5.5f, 1e-4f);
    // Within a transparent group instances go back to front too.
    const DrawGroup& g = plan.groups[3];
    EXPECT_GT(plan.instances[g.firstInstance].model[3].z,
              plan.instances[g.firstInstance + 1].model[3].z);
}

TEST_F(FramePlanTest, CullsWhatTheCameraCannotSee) {
    const Mesh* cube = GetPrimitiveMesh(PrimitiveType::Cube);
    Material m;
    Put(cube, &m, {0, 0, 10});                       // in view
    Put(cube, &m, {0, 0, -10});                      // behind
    Put(cube, &m, {0, 0, 2000});                     // past the far plane
    Put(cube, &m, {100, 0, 10});                     // far to the right
    Put(cube, &m, {0, 0, 0.2f});                     // straddles the near plane: kept
    MeshRenderer* big = Put(cube, &m, {12, 0, 10});  // its edge reaches into view once scaled
    FramePlan plan = Plan();
    EXPECT_EQ(plan.instances.size(), 2u);
    EXPECT_EQ(plan.culledInstances, 4);
    big->transform().SetLocalScale(Vector3(12.f));
    EXPECT_EQ(Plan().instances.size(), 3u);
}

TEST_F(FramePlanTest, ParticlesAndLinesJoinThePlan) {
    Material shared;
    const Mesh* cube = GetPrimitiveMesh(PrimitiveType::Cube);
    Put(cube, &shared, {0, 0, 10});
    GameObject* fx = Make("Sparks");
    fx->transform().SetPosition({0, 0, 10});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->material = &shared;
    ps->startSpeed = 0.f;
    ps->startColor = {1, 0, 0, 1};
    ps->Emit(5);
    auto* line = Make("Line")->AddComponent<LineRenderer>();
    line->SetPositions({{-1, 0, 10}, {0, 1, 10}, {1, 0, 10}});

    FramePlan plan = Plan();
    // Particles with the same mesh and material batch with the renderers.
    ASSERT_EQ(plan.groups.size(), 1u);
    EXPECT_EQ(plan.groups[0].instanceCount, 6u);
    EXPECT_EQ(plan.instances.back().color, Color(1, 0, 0, 1));
    EXPECT_EQ(plan.lineVertices.size(), 6u);
    EXPECT_EQ(plan.lineIndices.size(), 12u);
    EXPECT_EQ(plan.drawCalls(), 1 + 1 + 1);  // group, lines, sky
    // A fading particle colour makes its own transparent group.
    ps->endColor = {1, 0, 0, 0};
    plan = Plan();
    ASSERT_EQ(plan.groups.size(), 2u);
    EXPECT_TRUE(plan.groups[1].transparent);
}

TEST_F(FramePlanTest, NullRendererDrawsNothingButCanCountTheFrame) {
    Renderer r(Renderer::Backend::Null);
    EXPECT_EQ(r.backend(), Renderer::Backend::Null);
    Material m;
    Put(GetPrimitiveMesh(PrimitiveType::Cube), &m, {0, 0, 10});
    r.Render();
    EXPECT_EQ(r.stats().drawCalls, 0);
    r.planWithoutBackend = true;
    r.Render();
    EXPECT_EQ(r.stats().groups, 1);
    EXPECT_EQ(r.stats().drawCalls, 2);
}

// The shadow map is drawn only at high quality and with a shadow box; only opaque, lit casters
// draw into it, and the light's projection holds the whole box.
TEST_F(FramePlanTest, ShadowCastersFollowTheQualityAndTheMaterials) {
    const Mesh* cube = GetPrimitiveMesh(PrimitiveType::Cube);
    Material stone, ground, marker, glass{"Glass", {1.f, 1.f, 1.f, 0.5f}};
    ground.castsShadows = false;
    marker.unlit = true;
    Put(cube, &stone, {0, 0, 10});
    Put(cube, &ground, {1, 0, 10});
    Put(cube, &marker, {2, 0, 10});
    Put(cube, &glass, {3, 0, 10});
    EXPECT_FALSE(Plan().shadows) << "no shadow box, no shadows";

    const Vector3 lo(-20.f, 0.f, -15.f), hi(20.f, 16.f, 45.f);
    RenderSettings::shadowMin = lo;
    RenderSettings::shadowMax = hi;
    Make("Sun")->AddComponent<Light>()->transform().SetRotation(math::Euler(50.f, 30.f, 0.f));
    FramePlan high = Plan();
    EXPECT_TRUE(high.shadows);
    ASSERT_EQ(high.shadowBatches.size(), 1u);
    EXPECT_EQ(high.shadowBatches[0].instanceCount, 1u);
    EXPECT_EQ(high.drawCalls(), 4 + 1 + 1);  // groups, the stone's shadow, the sky

    // Casters of other looks on the same mesh join its shadow draw, whatever order they came
    // in; a second mesh (drawn by its shadow proxy) is a second draw.
    const Mesh* sphere = GetPrimitiveMesh(PrimitiveType::Sphere);
    Material figure, carved;
    figure.rim = 0.4f;
    carved.mortar = 0.05f;
    Put(sphere, &figure, {0, 2, 10});
    Put(cube, &figure, {1, 2, 10});
    Put(cube, &carved, {2, 2, 10});
    high = Plan();
    ASSERT_EQ(high.shadowBatches.size(), 2u);
    EXPECT_EQ(high.shadowBatches[0].mesh, cube);
    EXPECT_EQ(high.shadowBatches[0].instanceCount, 3u);
    EXPECT_EQ(high.shadowBatches[1].mesh, sphere->shadowProxy ? sphere->shadowProxy : sphere);
    for (const ShadowBatch& b : high.shadowBatches)
        for (uint32_t k = b.firstInstance; k < b.firstInstance + b.instanceCount; ++k) {
            const Vector3 at(high.instances[k].model[3]);
            EXPECT_TRUE(b.mesh == cube ? at != Vector3(0, 2, 10) : at == Vector3(0, 2, 10));
        }
    EXPECT_EQ(high.drawCalls(), 7 + 2 + 1);
    for (int i = 0; i < 8; ++i) {
        Vector3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
        Vector4 clip = high.lightViewProjection * Vector4(corner, 1.f);
        for (int a = 0; a < 3; ++a)
            EXPECT_LE(std::abs(clip[a] / clip.w), 1.001f) << "corner " << i << " axis " << a;
    }

    RenderQuality::current = Quality::Low;
    FramePlan low = Plan();
    RenderQuality::current = Quality::High;
    RenderSettings::Reset();
    EXPECT_FALSE(low.shadows);
    EXPECT_EQ(low.quality, Quality::Low);
    EXPECT_EQ(low.drawCalls(), 7 + 1);
}

// A renderer's tint shades its instance within the material's batch; a flash whitens it and
// fades back over its length.
TEST_F(FramePlanTest, TintAndFlashColourOneInstance) {
    Material m{"Stone", {0.5f, 0.4f, 0.2f, 1.f}};
    MeshRenderer* r = Put(GetPrimitiveMesh(PrimitiveType::Cube), &m, {0, 0, 10});
    Put(GetPrimitiveMesh(PrimitiveType::Cube), &m, {1, 0, 10});
    r->tint = Color(0.5f, 1.f, 2.f, 1.f);
    FramePlan plan = Plan();
    ASSERT_EQ(plan.groups.size(), 1u);
    auto colourOf = [&](const FramePlan& p, const MeshRenderer* which) {
        for (const InstanceData& d : p.instances)
            if (Vector3(d.model[3]) == which->transform().position()) return d.color;
        return Color(-1.f);
    };
    EXPECT_EQ(colourOf(plan, r), Color(0.25f, 0.4f, 0.4f, 1.f));

    r->Flash(0.2f);
    const Color white = colourOf(Plan(), r);
    EXPECT_GT(white.x, 1.5f);
    EXPECT_GT(white.z, 1.5f);
    Step(6);  // a tenth of a second: half way back
    const Color half = colourOf(Plan(), r);
    EXPECT_LT(half.x, white.x);
    EXPECT_GT(half.x, 0.25f);
    Step(12);
    EXPECT_EQ(colourOf(Plan(), r), Color(0.25f, 0.4f, 0.4f, 1.f));
}

TEST_F(FramePlanTest, LineRibbonFacesTheCamera) {
    auto* line = Make("Line")->AddComponent<LineRenderer>();
    line->startWidth = 0.4f;
    line->endWidth = 0.2f;
    line->SetPositions({{0, 0, 10}, {0, 5, 10}});
    std::vector<ColorVertex> v;
    std::vector<uint32_t> idx;
    line->BuildRibbon({0, 0, 0}, v, idx);
    ASSERT_EQ(v.size(), 4u);
    // A vertical line seen from -z widens along x, by its width at each end.
    EXPECT_NEAR(std::abs(v[0].position.x - v[1].position.x), 0.4f, 1e-5f);
    EXPECT_NEAR(std::abs(v[2].position.x - v[3].position.x), 0.2f, 1e-5f);
    EXPECT_NEAR(v[0].position.z, 10.f, 1e-5f);
    // Local space follows the object.
    line->useWorldSpace = false;
    line->transform().SetPosition({3, 0, 0});
    v.clear();
    idx.clear();
    line->BuildRibbon({0, 0, 0}, v, idx);
    EXPECT_NEAR((v[0].position.x + v[1].position.x) * 0.5f, 3.f, 1e-5f);
    // Fewer than two points draw nothing.
    line->SetPositionCount(1);
    v.clear();
    idx.clear();
    line->BuildRibbon({0, 0, 0}, v, idx);
    EXPECT_TRUE(idx.empty());
}

}  // namespace
