// Crowd update cost: 60 agents crossing a 40 x 60 field, 30 from each end. Prints the median ms
// per update.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/Bench.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Collider.h"

using namespace engine;

namespace {

// Only world is owned here. nav and agents are plain pointers to things created through it, so
// they are usable only while the Scene lives; returning a Scene moves the unique_ptr and leaves
// them valid.
struct Scene {
    std::unique_ptr<World> world;
    NavMeshSystem* nav = nullptr;
    std::vector<NavAgent*> agents;
};

Scene Build() {
    Scene s;
    s.world = std::make_unique<World>();
    s.nav = s.world->AddSystem<NavMeshSystem>();
    auto* field = s.world->Create("Field");
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, the height the units
    // start at.
    field->transform().SetPosition({0, -0.5f, 0});
    field->AddComponent<BoxCollider>()->SetSize({40, 1, 60});
    field->AddComponent<NavMeshSource>();
    // The two castle bases stand carved out at the ends.
    for (float z : {-26.f, 26.f}) {
        auto* base = s.world->Create("Base");
        // Centred at y = 1 and 2 high, a base stands on the ground. Its 4 of depth covers 24 to 28
        // from the middle, clear of the units starting at 22.
        base->transform().SetPosition({0, 1, z});
        base->AddComponent<BoxCollider>()->SetSize({10, 2, 4});
        base->AddComponent<NavMeshObstacle>();
    }
    // Baking comes after the field and bases exist. A failure is only printed, and the scene is
    // still filled and returned.
    if (!s.nav->Bake()) std::printf("bake failed: %s\n", s.nav->lastError().c_str());
    for (int i = 0; i < 60; ++i) {
        // i % 30 restarts the lanes for the north group: unit 0 stands at x = -17.4, unit 29 at
        // 17.4 and unit 30 at -16.8.
        bool south = i < 30;
        // Lanes 1.2 apart across the field; the north group is offset half a lane, so the
        // two groups interleave as they cross.
        float x = (i % 30) * 1.2f - 17.4f + (south ? 0.f : 0.6f);
        auto* go = s.world->Create("Unit");
        go->transform().SetPosition({x, 0, south ? -22.f : 22.f});
        auto* a = go->AddComponent<NavAgent>();
        a->SetSpeed(3.f);
        // Straight across is 44 m, about 14.7 s at speed 3.
        a->SetDestination({x, 0, south ? 22.f : -22.f});
        s.agents.push_back(a);
    }
    return s;
}

}  // namespace

void BM_CrowdUpdate(benchmark::State& state) {
    Scene s = Build();
    int frame = 0;
    for (auto _ : state) {
        s.nav->AfterUpdate(1.f / 60.f);
        // 900 updates of 1/60 s are 15 s, just over a straight crossing. Negating the destination
        // flips x too, so a unit sent to (17.4, 0, 22) next heads for (-17.4, 0, -22).
        if (++frame % 900 == 0) {  // keep them crossing
            state.PauseTiming();
            for (NavAgent* a : s.agents)
                a->SetDestination(-a->destination());
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CrowdUpdate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    auto t0 = std::chrono::steady_clock::now();
    Scene s = Build();
    auto t1 = std::chrono::steady_clock::now();
    std::vector<double> ms;
    float closest = 1e9f;
    for (int f = 0; f < bench::Count(60 * 20); ++f) {
        auto a = std::chrono::steady_clock::now();
        s.nav->AfterUpdate(1.f / 60.f);
        auto b = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(b - a).count());
        // All 1770 pairs are checked after each update, outside the timed stretch.
        for (size_t i = 0; i < s.agents.size(); ++i)
            for (size_t j = i + 1; j < s.agents.size(); ++j) {
                // Height is dropped: the distance is between centres on the ground plane.
                Vector3 d =
                    s.agents[i]->transform().position() - s.agents[j]->transform().position();
                closest = std::min(closest, glm::length(Vector2(d.x, d.z)));
            }
    }
    int arrived = 0;
    for (NavAgent* a : s.agents)
        if (a->remainingDistance() < 0.5f) ++arrived;
    // Sorting puts the median in the middle and the maximum last; both reads need at least one
    // sample.
    std::sort(ms.begin(), ms.end());
    std::printf("nav bake 40 x 60 field with 2 carved bases: %.2f ms (%d polygons)\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count(), s.nav->polygonCount());
    // The same field again, as every later match builds it: the kept field is reused.
    auto t2 = std::chrono::steady_clock::now();
    const bool rebaked = s.nav->Bake();
    auto t3 = std::chrono::steady_clock::now();
    std::printf("nav bake of the same field again: %.3f ms (%s)\n",
                std::chrono::duration<double, std::milli>(t3 - t2).count(),
                !rebaked                     ? "failed"
                : s.nav->lastBakeFromCache() ? "reused"
                                             : "baked again");
    std::printf(
        "nav crowd 60 agents crossing 40 x 60: median %.3f ms/update, max %.3f; %d/60 arrived in "
        "20 s; closest pair %.2f m\n",
        ms[ms.size() / 2], ms.back(), arrived, closest);
    bench::RunTimedLoops(argc, argv);
    return 0;
}
