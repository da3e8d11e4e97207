// Renderer figures: CPU time per frame and draw calls for a match-sized scene (1,500 boxes in
// six materials and 200 particles). Needs a display (Xvfb is fine); without one it prints the
// headless figures only.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/support/Bench.h"
#include "engine/core/World.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Builders.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UISystem.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

// Each MeshRenderer is handed a pointer into this array, so it sits at file scope, where it
// outlives every World that main builds.
Material gMaterials[6];

// Takes no world argument, so main must have made the World first. The MainCamera tag matters too:
// Measure dereferences Camera::main().
void BuildScene() {
    const uint32_t palette[6] = {0x9AA3AD, 0xD9BC8C, 0x3B7DD8, 0xE8772E, 0x6DA544, 0xA8865A};
    for (int i = 0; i < 6; ++i)
        gMaterials[i].color = HexColor(palette[i]);
    GameObject* cam = GameObject::Create("Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 30, -48});
    cam->transform().LookAt({0, 4, 14});
    cam->AddComponent<Camera>();
    GameObject* sun = GameObject::Create("Sun");
    sun->transform().SetRotation(math::Euler(50, 35, 0));
    sun->AddComponent<Light>();
    // The game's looks: haze toward the horizon and a shadow map over both castles.
    RenderSettings::Reset();
    RenderSettings::hazeStart = 90.f;
    RenderSettings::hazeMax = 0.88f;
    RenderSettings::horizonGround = HexColor(0x64A443);
    // The box has to enclose every brick: their centres span x -12.24 to 12.74, y 0.25 to 15.04,
    // and z 0 and 28.
    RenderSettings::shadowMin = Vector3(-15.f, -0.5f, -2.f);
    RenderSettings::shadowMax = Vector3(15.f, 16.f, 30.f);
    // Two castles of 750 bricks each, as the game's walls are laid.
    const Mesh* cube = GetPrimitiveMesh(PrimitiveType::Cube);
    for (int i = 0; i < 1500; ++i) {
        // Integer division lays 25 bricks to a course and 30 courses to a castle. Brick 800 is
        // castle 1, k 50, course 2, slot 0, which puts it at x -12.24, y 1.27, z 28.
        int castle = i / 750, k = i % 750;
        int course = k / 25, slot = k % 25;
        GameObject* b = GameObject::Create("Brick");
        b->transform().SetPosition(
            {(slot - 12) * 1.02f + (course % 2) * 0.5f, 0.25f + course * 0.51f, castle * 28.f});
        b->transform().SetLocalScale({1.f, 0.5f, 0.5f});
        // The colour changes every five courses and the second castle starts three materials on,
        // so each material covers 125 bricks in either castle.
        b->AddComponent<MeshRenderer>(cube, &gMaterials[(course / 5 + castle * 3) % 6]);
    }
    for (int e = 0; e < 2; ++e) {
        GameObject* fx = GameObject::Create("Explosion");
        fx->transform().SetPosition({e * 4.f - 2.f, 2.f, 14.f});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->loop = true;
        ps->duration = 1.f;
        ps->shape = ParticleShape::Sphere;
        ps->startLifetime = 1.f;
        // 100 particles a second living one second each level off at the cap of 100, so the two
        // emitters together hold the 200 particles after about a second.
        ps->rateOverTime = 100.f;
        ps->maxParticles = 100;
        ps->startColor = HexColor(0xFFD23F);
        ps->endColor = HexColor(0x8A8A8A, 0.3f);
        ps->Play();
    }
    // A HUD of 40 elements: 20 rounded panels with a label each.
    namespace ui = engine::ui;
    ui::Canvas* canvas = ui::CreateCanvas("HUD", 10);
    for (int i = 0; i < 20; ++i) {
        ui::Image* panel = ui::CreateImage(&canvas->transform(), "Panel",
                                           ui::Sprite::RoundedRect(18.f), HexColor(0x1F2633, 0.8f));
        // Four columns and five rows, centred by the 1.5: panel 6 is column 2, row 1, at x 85, y
        // -170. The division i / 4 must stay an integer one to give whole rows.
        panel->rectTransform().Place({0.5f, 1.f}, {(i % 4 - 1.5f) * 170.f, -80.f - (i / 4) * 90.f},
                                     {160.f, 76.f});
        ui::Text* label =
            ui::CreateText(&panel->transform(), "Label", "LABEL " + std::to_string(i), 30.f);
        label->rectTransform().Stretch();
    }
}

// The UI canvas drawn over the scene, as the game installs it.
void AddUI(World& world) {
    auto* ui = world.AddSystem<engine::ui::UISystem>(&world);
    // Registered through the class, not an instance, so main can call this before it adds the
    // Renderer.
    Renderer::AddOverlay(ui);
}

// The times are medians over the run, while the counts describe its last frame only.
struct Figures {
    double frameMs = 0, swapMs = 0, planMs = 0;
    int drawCalls = 0, instances = 0, groups = 0, culled = 0;
};

// Advances the world it is given, so a second call carries on where the first stopped. A null
// window skips events and swapping, which leaves the swap time near zero.
Figures Measure(World& world, Renderer& renderer, Window* window, int frames) {
    // A smoke run cuts this to 3 frames. It must stay at least 1, as the median below indexes into
    // the samples.
    frames = bench::Count(frames);
    Figures f;
    std::vector<double> frameTimes, swapTimes, planTimes;
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        if (window) window->PollEvents();
        // A fixed step instead of the elapsed time, so the scene moves on equally on fast and slow
        // machines.
        world.Frame(1.f / 60.f);
        auto t1 = Clock::now();
        if (window) window->SwapBuffers();
        auto t2 = Clock::now();
        // A fresh plan each time, built outside both the frame and swap timings, so planMs is a
        // separate measurement and adds nothing to frameMs.
        FramePlan plan;
        auto p0 = Clock::now();
        BuildFramePlan(*Camera::main(), Screen::width, Screen::height, plan);
        auto p1 = Clock::now();
        frameTimes.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        swapTimes.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
        planTimes.push_back(std::chrono::duration<double, std::milli>(p1 - p0).count());
    }
    // Takes its vector by value, so sorting leaves the samples alone. With an even count it picks
    // the upper middle one: index 150 of 300.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    f.frameMs = median(frameTimes);
    f.planMs = median(planTimes);
    f.swapMs = median(swapTimes);
    f.culled = renderer.stats().culledInstances;
    f.drawCalls = renderer.stats().drawCalls;
    f.instances = renderer.stats().instances;
    f.groups = renderer.stats().groups;
    return f;
}

void Print(const char* what, const Figures& f) {
    std::printf(
        "%s\n  World::Frame %.3f ms, swap %.3f ms, frame plan alone %.3f ms (medians of 300)\n"
        "  draw calls %d, groups %d, instances %d, culled %d\n",
        what, f.frameMs, f.swapMs, f.planMs, f.drawCalls, f.groups, f.instances, f.culled);
}

}  // namespace

int main() {
    // Declared before the worlds so that it outlives each of them, as they render into it.
    std::unique_ptr<Window> window;
    // A set DISPLAY may still be unusable; Open then returns an error and the run goes on with the
    // headless part alone.
    if (std::getenv("DISPLAY")) {
        WindowOptions o;
        o.hidden = true;
        auto w = Window::Open(o);
        if (w)
            window = std::move(w).value();
        else
            std::printf("no window (%s): headless figures only\n", w.error().c_str());
    }
    {
        World world;
        AddUI(world);
        auto* renderer = world.AddSystem<Renderer>(Renderer::Backend::Null);
        // The Null backend draws nothing; this flag has the plan built all the same, so the frame
        // time includes that work.
        renderer->planWithoutBackend = true;
        BuildScene();
        // Warm-up: half a simulated second whose figures are dropped, keeping first-frame costs
        // out of the next call.
        Measure(world, *renderer, nullptr, 30);
        Print("headless, plan built, no GL:", Measure(world, *renderer, nullptr, 300));
    }
    if (window) {
        for (Quality quality : {Quality::High, Quality::Low}) {
            // Set before the World and Renderer exist, so their setup already runs under this
            // quality.
            RenderQuality::current = quality;
            World world;
            AddUI(world);
            auto* renderer = world.AddSystem<Renderer>(Renderer::Backend::OpenGL);
            BuildScene();
            Measure(world, *renderer, window.get(), 30);
            Print(
                quality == Quality::High
                    ? "OpenGL 540x960, high quality (Mesa llvmpipe; swap includes the rasterising):"
                    : "OpenGL 540x960, low quality:",
                Measure(world, *renderer, window.get(), 300));
        }
    }
    return 0;
}
