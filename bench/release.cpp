// What releasing a castle's bricks costs the physics layer, for 1, 2, 4 and 8 castles of 272
// bricks (a level-8 castle's count): each brick is moved to the destroyed castle's layer (which
// meets only the ground), made dynamic and pushed, as a castle's destruction does it, and the
// next sync hands the changes to the simulation. Each castle stands in a trigger volume (as the
// storeys' shelter and the roofs' reach volumes do), so the simulation holds a pair per brick,
// as in a match. Prints the median of five runs per size, the ratio to the smallest, and the
// first step after the release apart. Run a Release build on one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "bench/support/Bench.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kGround = 9;
constexpr int kFallen = 16;
constexpr int kObjects = 6;
constexpr int kBricksPerCastle = 272;  // 8 along, 2 deep, 17 high

struct Scene {
    std::unique_ptr<World> world;
    PhysicsWorld* physics = nullptr;
    std::vector<Rigidbody*> bricks;
};

Scene Build(int castles) {
    Scene s;
    s.world = std::make_unique<World>();
    s.physics = s.world->AddSystem<PhysicsWorld>();
    for (int l = 0; l < 32; ++l)
        if (l != kGround) s.physics->IgnoreLayerCollision(kFallen, l, true);
    auto* ground = s.world->Create("Ground");
    ground->layer = kGround;
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 60});
    for (int c = 0; c < castles; ++c) {
        const float cx = (c - castles * 0.5f) * 20.f;
        auto* shelter = s.world->Create("Shelter");
        shelter->transform().SetPosition({cx, 4.5f, 0.f});
        auto* volume = shelter->AddComponent<BoxCollider>();
        volume->SetSize({10, 10, 3});
        volume->SetTrigger(true);
        for (int y = 0; y < 17; ++y)
            for (int z = 0; z < 2; ++z)
                for (int x = 0; x < 8; ++x) {
                    auto* go = s.world->Create("Brick");
                    go->layer = kObjects;
                    go->transform().SetPosition(
                        {cx + x - 3.5f, 0.25f + y * 0.5f, z * 0.5f - 0.25f});
                    auto* rb = go->AddComponent<Rigidbody>();
                    rb->SetKinematic(true);
                    go->AddComponent<BoxCollider>()->SetSize({1, 0.5f, 0.5f});
                    s.bricks.push_back(rb);
                }
    }
    // A few steps, so that everything has settled into the simulation's structures.
    for (int i = 0; i < 5; ++i)
        s.physics->FixedStep(Time::fixedDeltaTime);
    return s;
}

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main() {
    const bool quick = bench::Smoke();  // one run of the smallest size
    double first = 0.0;
    for (int castles : {1, 2, 4, 8}) {
        std::vector<double> release, step;
        for (int run = 0; run < (quick ? 1 : 5); ++run) {
            Scene s = Build(castles);
            const auto t0 = Clock::now();
            for (Rigidbody* rb : s.bricks) {
                rb->gameObject().layer = kFallen;
                rb->SetKinematic(false);
                rb->AddForce({0.f, 50.f, 0.f}, ForceMode::Force);
            }
            s.physics->SyncTransforms();
            const auto t1 = Clock::now();
            s.physics->FixedStep(Time::fixedDeltaTime);
            const auto t2 = Clock::now();
            release.push_back(Ms(t0, t1));
            step.push_back(Ms(t1, t2));
        }
        const double ms = Median(release);
        if (first == 0.0) first = ms;
        std::printf("release %4d bricks: %8.3f ms (%.1fx the %d), then the first step %.3f ms\n",
                    castles * kBricksPerCastle, ms, ms / first, kBricksPerCastle, Median(step));
        if (quick) break;
    }
    return 0;
}
