// Castle figures, headless on one core: the frame cost of the game scene's field and both
// castles at level 8 with all their archers, then of the frames after the opponent's castle is
// destroyed at once (every brick released, pushed and falling to the ground).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p95, max;
};

Figures Measure(engine::World& world, int frames) {
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        world.Frame(1.f / 60.f);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

size_t LooseBricks(const std::vector<game::CastleBlock*>& blocks) {
    size_t n = 0;
    for (auto* b : blocks)
        for (auto* brick : b->bricks)
            if (brick->gameObject().activeInHierarchy() && brick->rb && !brick->rb->isKinematic())
                ++n;
    return n;
}

}  // namespace

int main() {
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(7);

    auto* gs = world.Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
    gs->playerObjectsLayerID = 12;  // each side's arrows meet the other side's objects
    gs->enemyObjectsLayerID = 6;
    content::BuildField();
    content::BuildCastles();
    auto* gm = world.Create("GameManager")->AddComponent<game::GameManager>();
    gm->castleLevel = gm->enemyCastleLevel = 8;
    gm->charactersHealth = 1.f;
    auto* cm = game::CastlesManager::instance.get();
    if (!cm) {
        std::fprintf(stderr, "castles bench: the castles were not built\n");
        return 1;
    }
    cm->SetCastles(false);
    world.Frame(1.f / 60.f);

    size_t bricks = 0, archers = 0;
    for (auto* blocks : {&cm->playerCastleBlocks, &cm->enemyCastleBlocks})
        for (auto* b : *blocks) {
            bricks += b->bricks.size();
            archers += static_cast<size_t>(b->maxCapacity);
        }
    std::printf("scene: %zu bricks, %zu archers in two castles of %zu blocks\n", bricks, archers,
                cm->playerCastleBlocks.size());

    Measure(world, 60);  // warm up
    Figures intact = Measure(world, 600);
    std::printf("intact, level 8, all archers:  median %.3f ms  p95 %.3f ms  max %.3f ms\n",
                intact.median, intact.p95, intact.max);

    gm->isGameStarted = true;
    auto t0 = Clock::now();
    cm->SetCastleHealth(game::PlayerType::Player, 1e9f);
    double blow = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("destruction call (archers killed, bricks released): %.3f ms, %zu loose bricks\n",
                blow, LooseBricks(cm->enemyCastleBlocks));
    Figures falling = Measure(world, 180);  // the first three seconds: everything in the air
    std::printf("destroyed castle, 0-3 s:      median %.3f ms  p95 %.3f ms  max %.3f ms\n",
                falling.median, falling.p95, falling.max);
    Figures settling = Measure(world, 240);
    std::printf(
        "destroyed castle, 3-7 s:      median %.3f ms  p95 %.3f ms  max %.3f ms  (%zu "
        "bricks left loose)\n",
        settling.median, settling.p95, settling.max, LooseBricks(cm->enemyCastleBlocks));
    world.Quit();
    return 0;
}
