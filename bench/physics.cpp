// Step cost of the brick simulation: two castles of kinematic bricks (700) and 200 released
// bricks falling onto the ground, then everything at rest. Prints the median ms per step.
// Then the same scenes through the layer and straight on Bullet, stepped in turn in one run:
// a castle blown apart, the same castle at rest, and how many steps a dropped pile takes to
// fall asleep on each side; with the heap allocations of a layer step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "PlainBullet.h"
#include "bench/support/Bench.h"
#include "content/Systems.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"

using namespace engine;

// Every operator new of the program is counted, so a step's heap allocations can be printed.
// (Bullet's own pools and arrays allocate through malloc and are not in the count.)
static long gAllocations = 0;

// Out of line, so that the compiler does not pair an inlined free with a new it can see.
[[gnu::noinline]] static void Release(void* p) noexcept {
    std::free(p);
}

void* operator new(std::size_t size) {
    ++gAllocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Release(p);
}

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
    steps = bench::Count(steps);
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
    for (; settle < bench::Count(3000) && s.physics->awakeBodyCount() > 0; ++settle)
        s.physics->FixedStep(Time::fixedDeltaTime);
    std::printf("physics %s intact bricks: pile asleep after %.1f s more\n", kind, settle * 0.02f);
    auto rest = TimeSteps(s, 200);
    std::printf("physics %s intact bricks: all 900 at rest: median %.3f ms/step (awake %d)\n", kind,
                Median(rest), s.physics->awakeBodyCount());
}

// ---- the layer against plain Bullet ----

using bench::BrickSpec;
using bench::PlainBullet;

// A castle of loose bricks (10 along x, 5 deep, 7 high, faces touching) and, 40 m away, an
// intact one of kinematic bricks like the opponent's.
std::vector<BrickSpec> CastleScene() {
    std::vector<BrickSpec> out;
    for (float cz : {0.f, 40.f})
        for (int y = 0; y < 7; ++y)
            for (int z = 0; z < 5; ++z)
                for (int x = 0; x < 10; ++x)
                    out.push_back({{x - 4.5f, 0.25f + y * 0.5f, cz + z * 0.5f - 1.f},
                                   Quaternion(1, 0, 0, 0),
                                   cz != 0.f});
    return out;
}

// The scene of Build(false) above (seed 7): two intact castles of kinematic bricks and 200
// bricks dropped from 3 to 7 m with random tilts between them.
std::vector<BrickSpec> PileScene(uint32_t seed) {
    std::vector<BrickSpec> out;
    for (float cz : {-22.f, 22.f})
        for (int y = 0; y < 7; ++y)
            for (int z = 0; z < 5; ++z)
                for (int x = 0; x < 10; ++x)
                    out.push_back({{x - 4.5f, 0.25f + y * 0.5f, cz + z * 0.5f - 1.f},
                                   Quaternion(1, 0, 0, 0),
                                   true});
    Random::InitState(seed);
    for (int i = 0; i < 200; ++i) {
        Vector3 p{(i % 10) * 1.3f - 6.f, 3.f + (i / 50) * 1.2f, ((i / 10) % 5) * 1.1f - 2.5f};
        // The same expression as in Build, so the same draws land in the same places.
        Quaternion q = math::Euler(Random::Range(-20.f, 20.f), Random::Range(0.f, 360.f), 0);
        out.push_back({p, q, false});
    }
    return out;
}

struct LayerScene {
    std::unique_ptr<World> world;
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody*> bodies;
};

LayerScene BuildLayer(const std::vector<BrickSpec>& bricks,
                      const PhysicsSettings& settings = PhysicsSettings{}, int layer = 0) {
    LayerScene s;
    s.world = std::make_unique<World>();
    s.physics = s.world->AddSystem<PhysicsWorld>();
    s.physics->SetSettings(settings);
    // Bricks off the usual layer are a destroyed castle's: they meet the ground alone.
    if (layer != 0) s.physics->IgnoreLayerCollision(layer, layer, true);
    auto* ground = s.world->Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 60});
    for (const BrickSpec& b : bricks) {
        auto* go = s.world->Create("Brick");
        go->layer = layer;
        go->transform().SetPositionAndRotation(b.position, b.rotation);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetKinematic(b.kinematic);
        go->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 0.5f});
        s.bodies.push_back(rb);
    }
    return s;
}

// A blast at the castle's front left corner: an impulse falling off over 6 m.
template <class Apply>
void Blast(const std::vector<BrickSpec>& bricks, Apply apply) {
    const Vector3 centre{-5.f, 1.f, -2.f};
    for (size_t i = 0; i < bricks.size(); ++i) {
        if (bricks[i].kinematic) continue;
        Vector3 d = bricks[i].position - centre;
        float strength = Rigidbody::ExplosionFalloff(8.f, glm::length(d), 6.f);
        if (strength > 0.f) apply(i, glm::normalize(d) * strength);
    }
}

double Ms(std::chrono::steady_clock::time_point t0, std::chrono::steady_clock::time_point t1) {
    return std::chrono::duration<double, std::milli>(t1 - t0).count();
}

struct Paired {
    double layerMs = 0, plainMs = 0;
    double layerAllocations = 0;  // median heap allocations of a layer step
};

// Steps both for `steps` steps, taking turns at going first; medians of each side.
Paired TimePaired(LayerScene& layer, PlainBullet& plain, int steps) {
    steps = bench::Count(steps);
    std::vector<double> a, b, allocations;
    const float dt = Time::fixedDeltaTime;
    for (int i = 0; i < steps; ++i) {
        for (int turn = 0; turn < 2; ++turn) {
            bool layerTurn = (turn + i) % 2 == 0;
            long before = gAllocations;
            auto t0 = std::chrono::steady_clock::now();
            if (layerTurn)
                layer.physics->FixedStep(dt);
            else
                plain.Step(dt);
            auto t1 = std::chrono::steady_clock::now();
            (layerTurn ? a : b).push_back(Ms(t0, t1));
            if (layerTurn) allocations.push_back(static_cast<double>(gAllocations - before));
        }
    }
    return {Median(a), Median(b), Median(allocations)};
}

// Steps until nothing is awake (at most two minutes of simulation); the number of steps.
template <class StepFn, class AwakeFn>
int StepsToSleep(StepFn step, AwakeFn awake) {
    int n = 0;
    for (; n < bench::Count(6000) && awake() > 0; ++n)
        step();
    return n;
}

void ReportAgainstBullet() {
    const float dt = Time::fixedDeltaTime;
    auto castle = CastleScene();
    LayerScene layer = BuildLayer(castle);
    PlainBullet plain(castle);
    Blast(castle,
          [&](size_t i, const Vector3& v) { layer.bodies[i]->AddForce(v, ForceMode::Impulse); });
    Blast(castle, [&](size_t i, const Vector3& v) { plain.ApplyImpulse(i, v); });
    Paired fall = TimePaired(layer, plain, 150);
    std::printf(
        "layer vs Bullet, castle collapsing (350 loose + 350 kinematic, first 3 s): layer %.3f "
        "ms, Bullet %.3f ms, ratio %.2f; layer heap allocations per step %.0f\n",
        fall.layerMs, fall.plainMs, fall.layerMs / fall.plainMs, fall.layerAllocations);
    StepsToSleep([&] { layer.physics->FixedStep(dt); },
                 [&] { return layer.physics->awakeBodyCount(); });
    StepsToSleep([&] { plain.Step(dt); }, [&] { return plain.awakeBodyCount(); });
    Paired rest = TimePaired(layer, plain, 500);
    std::printf(
        "layer vs Bullet, castle at rest: layer %.3f ms, Bullet %.3f ms, ratio %.2f (awake %d / "
        "%d); layer heap allocations per step %.0f\n",
        rest.layerMs, rest.plainMs, rest.layerMs / rest.plainMs, layer.physics->awakeBodyCount(),
        plain.awakeBodyCount(), rest.layerAllocations);

    // Arrows stuck in the rubble: triggers report a stay every step, through the same buffers.
    for (int i = 0; i < 20; ++i) {
        auto* arrow = layer.world->Create("Arrow");
        arrow->transform().SetPosition({i * 0.5f - 5.f, 0.3f, -1.f});
        auto* c = arrow->AddComponent<SphereCollider>();
        c->SetRadius(0.1f);
        c->SetTrigger(true);
    }
    for (int i = 0; i < 20; ++i)
        layer.physics->FixedStep(dt);
    std::vector<double> stuck;
    for (int i = 0; i < bench::Count(200); ++i) {
        long before = gAllocations;
        layer.physics->FixedStep(dt);
        stuck.push_back(static_cast<double>(gAllocations - before));
    }
    std::printf(
        "layer, castle at rest with 20 triggers in it: heap allocations per step median %.0f, "
        "max %.0f\n",
        Median(stuck), *std::max_element(stuck.begin(), stuck.end()));

    // A pile's path to sleep is chaotic (a brick that teeters one step longer keeps its
    // neighbours awake), so one drop says little: compare the medians of several.
    std::vector<double> layerSteps, plainSteps;
    std::printf("layer vs Bullet, steps until 200 dropped bricks sleep (layer/Bullet):");
    for (uint32_t seed = 1; seed <= (bench::Smoke() ? 1u : 7u); ++seed) {
        auto pile = PileScene(seed);
        LayerScene layerPile = BuildLayer(pile);
        PlainBullet plainPile(pile);
        layerSteps.push_back(StepsToSleep([&] { layerPile.physics->FixedStep(dt); },
                                          [&] { return layerPile.physics->awakeBodyCount(); }));
        plainSteps.push_back(
            StepsToSleep([&] { plainPile.Step(dt); }, [&] { return plainPile.awakeBodyCount(); }));
        std::printf(" %.0f/%.0f", layerSteps.back(), plainSteps.back());
        std::fflush(stdout);
    }
    std::printf("; median layer %.0f, Bullet %.0f\n", Median(layerSteps), Median(plainSteps));
}

// Knocked-loose piles with every solver pass run and with the game's settings (the solver
// stopping once a pass corrects little): the tallest point of the pile once it is asleep and
// the steps it took, for the castle blown apart and the seven dropped piles.
void ReportPiles() {
    const float dt = Time::fixedDeltaTime;
    struct Outcome {
        double top = 0, steps = 0, ms = 0;
    };
    auto settle = [&](const std::vector<BrickSpec>& bricks, const PhysicsSettings& settings,
                      bool blast, int layer = 0, std::vector<Vector3>* at05 = nullptr,
                      std::vector<Vector3>* at1 = nullptr) {
        LayerScene scene = BuildLayer(bricks, settings, layer);
        if (blast)
            Blast(bricks, [&](size_t i, const Vector3& v) {
                scene.bodies[i]->AddForce(v, ForceMode::Impulse);
            });
        Outcome o;
        const auto t0 = std::chrono::steady_clock::now();
        int step = 0;
        o.steps = StepsToSleep(
            [&] {
                scene.physics->FixedStep(dt);
                ++step;
                for (auto [when, out] : {std::pair{25, at05}, std::pair{50, at1}})
                    if (out && step == when)
                        for (Rigidbody* rb : scene.bodies)
                            out->push_back(rb->transform().position());
            },
            [&] { return scene.physics->awakeBodyCount(); });
        o.ms = Ms(t0, std::chrono::steady_clock::now()) / std::max(1.0, o.steps);
        for (size_t i = 0; i < bricks.size(); ++i)
            if (!bricks[i].kinematic)
                o.top = std::max<double>(o.top, scene.bodies[i]->transform().position().y + 0.25);
        return o;
    };
    const PhysicsSettings every{}, game = content::GamePhysicsSettings();
    auto line = [&](const char* what, const std::vector<BrickSpec>& bricks, bool blast) {
        const Outcome a = settle(bricks, every, blast), b = settle(bricks, game, blast);
        std::printf(
            "%s: every pass: top %.2f m, asleep after %.0f steps (%.3f ms/step); the game's: "
            "top %.2f m, %.0f steps (%.3f ms/step)\n",
            what, a.top, a.steps, a.ms, b.top, b.steps, b.ms);
        return std::pair{a, b};
    };
    line("pile, castle blown apart", CastleScene(), true);
    // A destroyed castle's bricks on their own layer, falling through each other to the ground:
    // the light settings with the residual of standing piles against the light residual, and
    // how far apart the bricks are after half a second and a second.
    {
        PhysicsSettings before = game;
        before.lightResidualThreshold = before.residualThreshold;
        const int fallen = 16;  // the layer the game's physics settings make light
        std::vector<Vector3> a05, a1, b05, b1;
        const auto bricks = CastleScene();
        const Outcome a = settle(bricks, before, true, fallen, &a05, &a1);
        const Outcome b = settle(bricks, game, true, fallen, &b05, &b1);
        auto apart = [](const std::vector<Vector3>& x, const std::vector<Vector3>& y) {
            double most = 0;
            for (size_t i = 0; i < std::min(x.size(), y.size()); ++i)
                most = std::max<double>(most, glm::length(x[i] - y[i]));
            return most;
        };
        std::printf(
            "pile, destroyed castle blown apart (light layer): light residual %.3g: top %.2f m, "
            "asleep after %.0f steps (%.3f ms/step); the game's %.3g: top %.2f m, %.0f steps "
            "(%.3f ms/step); bricks at most %.3f m apart at 0.5 s, %.3f m at 1 s\n",
            before.lightResidualThreshold, a.top, a.steps, a.ms, game.lightResidualThreshold, b.top,
            b.steps, b.ms, apart(a05, b05), apart(a1, b1));
    }
    std::vector<double> everySteps, gameSteps, everyTop, gameTop;
    for (uint32_t seed = 1; seed <= (bench::Smoke() ? 1u : 7u); ++seed) {
        char what[48];
        std::snprintf(what, sizeof what, "pile, 200 dropped, seed %u", seed);
        auto [a, b] = line(what, PileScene(seed), false);
        everySteps.push_back(a.steps);
        gameSteps.push_back(b.steps);
        everyTop.push_back(a.top);
        gameTop.push_back(b.top);
    }
    std::printf(
        "piles dropped, medians: every pass top %.2f m, %.0f steps; the game's top %.2f m, %.0f "
        "steps\n",
        Median(everyTop), Median(everySteps), Median(gameTop), Median(gameSteps));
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
    ReportAgainstBullet();
    ReportPiles();
    Report(false);
    Report(true);
    bench::RunTimedLoops(argc, argv);
    return 0;
}
