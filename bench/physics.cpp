// Step cost of the brick simulation: two castles of kinematic bricks (700) and 200 released
// bricks falling onto the ground, then everything at rest. Prints the median ms per step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

using namespace engine;

namespace {

struct Scene {
    std::unique_ptr<World> world;
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody*> released;
};

// Bricks 1 x 0.5 x 0.5. Each castle: 10 along x, 5 deep, 7 high = 350, faces touching.
Scene Build(bool intactAreTriggers) {
    Scene s;
    s.world = std::make_unique<World>();
    s.physics = s.world->AddSystem<PhysicsWorld>();
    Random::InitState(7);
    auto* ground = s.world->Create("Ground");
    ground->tag = "Ground";
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 60});
    auto brick = [&](const Vector3& p, bool kinematic) {
        auto* go = s.world->Create("Brick");
        go->tag = "Brick";
        go->transform().SetPosition(p);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(kinematic);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({1, 0.5f, 0.5f});
        if (kinematic && intactAreTriggers) box->SetTrigger(true);
        return rb;
    };
    for (float cz : {-22.f, 22.f})
        for (int y = 0; y < 7; ++y)
            for (int z = 0; z < 5; ++z)
                for (int x = 0; x < 10; ++x)
                    brick({x - 4.5f, 0.25f + y * 0.5f, cz + z * 0.5f - 1.f}, true);
    for (int i = 0; i < 200; ++i) {
        Vector3 p{(i % 10) * 1.3f - 6.f, 3.f + (i / 50) * 1.2f, ((i / 10) % 5) * 1.1f - 2.5f};
        Rigidbody* rb = brick(p, false);
        rb->transform().SetRotation(
            math::Euler(Random::Range(-20.f, 20.f), Random::Range(0.f, 360.f), 0));
        s.released.push_back(rb);
    }
    return s;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

std::vector<double> TimeSteps(Scene& s, int steps) {
    std::vector<double> ms;
    for (int i = 0; i < steps; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        s.physics->FixedStep(Time::fixedDeltaTime);
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return ms;
}

void Report(bool triggers) {
    Scene s = Build(triggers);
    const char* kind = triggers ? "trigger" : "solid";
    auto falling = TimeSteps(s, 150);  // the first 3 s: the 200 fall, land and pile up
    std::printf(
        "physics %s intact bricks: 700 kinematic + 200 falling: median %.3f ms/step, max %.3f "
        "(awake %d)\n",
        kind, Median(falling), *std::max_element(falling.begin(), falling.end()),
        s.physics->awakeBodyCount());
    // Let the pile settle: it slides for up to half a minute before every brick sleeps.
    int settle = 0;
    for (; settle < 3000 && s.physics->awakeBodyCount() > 0; ++settle)
        s.physics->FixedStep(Time::fixedDeltaTime);
    std::printf("physics %s intact bricks: pile asleep after %.1f s more\n", kind, settle * 0.02f);
    auto rest = TimeSteps(s, 200);
    std::printf("physics %s intact bricks: all 900 at rest: median %.3f ms/step (awake %d)\n", kind,
                Median(rest), s.physics->awakeBodyCount());
}

void BM_StepAtRest(benchmark::State& state) {
    Scene s = Build(false);
    for (int i = 0; i < 3000 && s.physics->awakeBodyCount() > 0; ++i)
        s.physics->FixedStep(Time::fixedDeltaTime);
    for (auto _ : state)
        s.physics->FixedStep(Time::fixedDeltaTime);
}
BENCHMARK(BM_StepAtRest)->Unit(benchmark::kMillisecond);

void BM_StepFalling(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Scene s = Build(false);
        state.ResumeTiming();
        for (int i = 0; i < 150; ++i)
            s.physics->FixedStep(Time::fixedDeltaTime);
        state.PauseTiming();
        s = Scene{};
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StepFalling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    Report(false);
    Report(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
