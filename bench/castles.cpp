// Castle figures, headless on one core: the frame cost of the game scene's field and both
// castles at level 8 with all their archers, then of the worst moment of a match: both castles
// destroyed at once (every brick released, pushed and falling to the ground) with 100 arrows in
// the air. Before that, what the top storeys' roofs cost: at rest (the castles again with the
// roofs put away) and when both come down at once. Also prints the heap allocations per frame
// of each stretch.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/Bench.h"
#include "bench/support/CountingAllocator.h"
#include "content/Arrows.h"
#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "game/castles/Castle.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/castles/Roof.h"
#include "game/castles/RoofMaterialController.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/ArrowsParent.h"

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p95, max, allocationsPerFrame;
};

// `after(i)` runs after frame i, outside the timing.
template <class After = void (*)(int)>
Figures Measure(
    engine::World& world, int frames, After after = [](int) {}) {
    frames = bench::Count(frames);
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(frames));
    const uint64_t allocations = bench::Allocations();
    for (int i = 0; i < frames; ++i) {
        auto t0 = Clock::now();
        world.Frame(1.f / 60.f);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        after(i);
    }
    const double perFrame =
        static_cast<double>(bench::Allocations() - allocations) / static_cast<double>(frames);
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), perFrame};
}

void Print(const char* what, const Figures& f, const char* extra = "") {
    std::printf("%-32s median %.3f ms  p95 %.3f ms  max %.3f ms  %.1f allocations/frame%s\n", what,
                f.median, f.p95, f.max, f.allocationsPerFrame, extra);
}

// Six hands over each castle with their arrow pools; returns every arrow (54 a side).
std::vector<game::Arrow*> ArrowsOverCastles(engine::World& world, game::CastlesManager& cm) {
    std::vector<game::Arrow*> arrows;
    for (auto side : {game::PlayerType::Player, game::PlayerType::AI}) {
        const float z = side == game::PlayerType::Player ? cm.playerCastle->transform().position().z
                                                         : cm.enemyCastle->transform().position().z;
        for (int i = 0; i < 6; ++i) {
            engine::GameObject* hand = world.Create("BenchHand");
            hand->transform().SetPosition({(i - 2.5f) * 1.5f, 8.f, z});
            content::AddArrowPool(&hand->transform(), side, false);
            for (game::Arrow* a : hand->GetComponent<game::ArrowsParent>()->arrows) {
                a->Initilize(side);
                arrows.push_back(a);
            }
        }
    }
    return arrows;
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

int main(int argc, char** argv) {
    // --allocation-sites: where the worst moment's allocations are made.
    const bool sites = argc > 1 && std::string(argv[1]) == "--allocation-sites";
    // The match's end saves, as the game does; into a folder of its own, never the player's.
    bench::WriteSavesAsTheGame();
    bench::ScratchData data("castles");
    game::framework::SA::LoadAll();
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(7);

    auto* gs = world.Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
    gs->playerObjectsLayerID = 12;  // each side's arrows meet the other side's objects
    gs->enemyObjectsLayerID = 6;
    content::WireMatch();
    game::GameManager::seams.loadProgress = [] { return 1.f; };  // no loader scene
    content::BuildField();
    content::BuildCastles();
    world.Create("LevelManager")->AddComponent<game::LevelManager>();
    auto* gm = world.Create("GameManager")->AddComponent<game::GameManager>();
    gm->castleLevel = gm->enemyCastleLevel = 8;
    gm->charactersHealth = 1.f;
    auto* found = game::CastlesManager::Find();
    if (!found) {
        std::fprintf(stderr, "castles bench: the castles were not built\n");
        return 1;
    }
    game::CastlesManager& cm = *found;
    cm.SetCastles(false);
    world.Frame(1.f / 60.f);
    // The start read the fresh progress (castle 1): both castles at level 8 again.
    gm->castleLevel = gm->enemyCastleLevel = 8;
    cm.SetCastles(false);
    world.Frame(1.f / 60.f);

    size_t bricks = 0, archers = 0;
    for (auto* blocks : {&cm.playerCastleBlocks, &cm.enemyCastleBlocks})
        for (auto* b : *blocks) {
            bricks += b->bricks.size();
            archers += static_cast<size_t>(b->maxCapacity);
        }
    std::printf("scene: %zu bricks, %zu archers in two castles of %zu blocks\n", bricks, archers,
                cm.playerCastleBlocks.size());

    Measure(world, 60);  // warm up
    Figures intact = Measure(world, 600);
    Print("intact, level 8, all archers:", intact);

    std::vector<game::Roof*> roofs;
    for (auto* blocks : {&cm.playerCastleBlocks, &cm.enemyCastleBlocks})
        for (auto* b : *blocks)
            if (b->roof) roofs.push_back(b->roof);
    auto showRoofs = [&](bool on) {
        for (game::Roof* r : roofs) {
            r->gameObject().SetActive(on);
            if (r->roofMaterialController) r->roofMaterialController->gameObject().SetActive(on);
        }
    };
    showRoofs(false);
    Measure(world, 60);
    char count[64];
    std::snprintf(count, sizeof count, "  (%zu roofs)", roofs.size());
    Print("intact, roofs put away:", Measure(world, 600), count);
    showRoofs(true);
    Measure(world, 60);
    // Both roofs struck at once: falling, breaking, their tiles tumbling down the storeys.
    for (game::Roof* r : roofs)
        r->ActivateRoof();
    Print("both roofs coming down, 0-3 s:", Measure(world, 180));
    Measure(world, 360);  // the tiles are cleared away

    gm->isGameStarted = true;
    // The worst moment: 100 arrows loosed at both castles as both come down at once.
    std::vector<game::Arrow*> arrows = ArrowsOverCastles(world, cm);
    Measure(world, 30);  // the pools wake and settle in their hands
    const engine::Vector3 player = cm.playerCastle->transform().position();
    const engine::Vector3 enemy = cm.enemyCastle->transform().position();
    for (size_t i = 0; i < arrows.size() && i < 100; ++i) {
        game::Arrow* a = arrows[i];
        const bool mine = a->source == game::PlayerType::Player;
        const engine::Vector3 start = a->transform().position();
        // Shown first, as an archer's draw shows its arrows: a hidden arrow does not fly.
        a->gameObject().SetActive(true);
        a->Shot((mine ? enemy : player) + engine::Vector3(0.f, 2.f, 0.f), start, false, false);
    }
    auto flying = [&] {
        size_t n = 0;
        for (game::Arrow* a : arrows)
            n += a->IsFlying() && a->gameObject().activeInHierarchy();
        return n;
    };
    std::printf("arrows loosed: %zu in the air\n", flying());
    auto t0 = Clock::now();
    cm.SetCastleHealth(game::PlayerType::Player, 1e9f);
    cm.SetCastleHealth(game::PlayerType::AI, 1e9f);
    double blow = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("destruction calls (archers killed, bricks released): %.3f ms, %zu loose bricks\n",
                blow, LooseBricks(cm.enemyCastleBlocks) + LooseBricks(cm.playerCastleBlocks));
    if (sites) bench::StartRecordingSites();
    size_t stillFlying = 0;
    // The first three seconds: everything in the air.
    Figures falling = Measure(world, 180, [&](int i) {
        if (i == 29 || i == 0) stillFlying = flying();
    });
    bench::StopRecordingSites();
    char air[64];
    std::snprintf(air, sizeof air, "  (%zu arrows in the air at 0.5 s)", stillFlying);
    Print("worst moment, 0-3 s:", falling, air);
    if (sites) bench::PrintSites(20, 8);
    Figures settling = Measure(world, 240);
    char left[64];
    std::snprintf(left, sizeof left, "  (%zu bricks left loose)",
                  LooseBricks(cm.enemyCastleBlocks) + LooseBricks(cm.playerCastleBlocks));
    Print("both destroyed, 3-7 s:", settling, left);
    world.Quit();
    return 0;
}
