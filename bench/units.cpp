// Walking units, headless on one core: 60 sword units (30 a side) fighting in the middle of the
// field while both level-8 castles take volleys (the player's every 2 s, the opponent's on its
// own clock). Prints the median and 95th-percentile frame (logic, physics, navigation) and the
// crowd update alone. Then the worst moment of a match: the same fight with 10 middle archers
// (5 a side) and 4 cannoneers (2 a side) shooting while both logs roll through it; as the logs
// strike the two bases, every brick of both castles comes down at once. Prints the frames of
// the roll and of the ten seconds after the strike. Run a Release build.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/Bench.h"
#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/base/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "game/shooting/Arrow.h"
#include "game/units/Log.h"
#include "game/units/Player.h"

using Clock = std::chrono::steady_clock;

namespace {

struct Figures {
    double median, p95, max;
};

Figures Of(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

int Walking(const std::vector<game::Player*>& list) {
    int n = 0;
    for (auto* p : list)
        n += p->IsAvailableToGetAttacked();
    return n;
}

}  // namespace

int main() {
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Error);
    bench::ScratchData data("units");
    game::framework::SA::LoadAll();

    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(7);
    content::WireMatch();
    game::GameManager::seams.loadProgress = [] { return 1.f; };  // no loader scene

    content::BuildField();
    auto* gs = world.Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
    // Thirty a side in one group each; light blows so that the fight lasts the measurement.
    gs->attackersMaxCount = 30;
    gs->attackersGroupCount = 30;
    gs->characterDamageValue = 0.02f;
    content::BuildCastles();
    content::BuildShooting();
    world.Create("LevelManager")->AddComponent<game::LevelManager>();
    auto* gm = world.Create("GameManager")->AddComponent<game::GameManager>();
    content::BuildUnits(*gm);
    auto* nav = world.GetSystem<engine::NavMeshSystem>();
    if (!nav->Bake()) {
        std::fprintf(stderr, "units bench: %s\n", nav->lastError().c_str());
        return 1;
    }
    for (int i = 0; i < 3; ++i)
        world.Frame(1.f / 60.f);
    auto& cm = game::CastlesManager::Get();
    gm->castleLevel = gm->enemyCastleLevel = 8;
    cm.SetCastles(false);
    for (int i = 0; i < 120; ++i)
        world.Frame(1.f / 60.f);

    gm->StartGame();
    gm->charactersHealth = 50.f;  // the units live through the logs' blows
    for (game::PlayerType side : {game::PlayerType::Player, game::PlayerType::AI})
        gm->SendArmy(side);
    const float w = static_cast<float>(engine::Screen::width);
    const float h = static_cast<float>(engine::Screen::height);
    int frame = 0;
    // The player's volley: press, drag up the field, let go; one every two seconds.
    auto step = [&] {
        const int t = frame % 120;
        if (t == 0) engine::Input::PointerDown({w * 0.5f, h * 0.2f});
        if (t > 0 && t <= 20) engine::Input::PointerMove({w * 0.5f, h * (0.2f + 0.03f * t)});
        if (t == 30) engine::Input::PointerUp({w * 0.5f, h * 0.8f});
        ++frame;
    };
    for (int i = 0; i < bench::Count(60 * 9, 30); ++i) {  // pop-in and the walk to the middle
        step();
        world.Frame(1.f / 60.f);
    }

    std::vector<double> frames, crowd, cpu;
    int fightingMin = 1000, archersMin = 1000, shots = 0;
    // Frames of the run as it goes on, each timed (logic, physics, navigation) with the crowd
    // update alone; the fewest units of each kind on the field are kept.
    auto measure = [&](int n) {
        n = bench::Count(n);
        frames.clear();
        crowd.clear();
        cpu.clear();
        fightingMin = archersMin = 1000;
        shots = 0;
        for (int i = 0; i < n; ++i) {
            step();
            const auto t0 = Clock::now();
            const double c0 = bench::CpuMs();
            world.Frame(1.f / 60.f);
            cpu.push_back(bench::CpuMs() - c0);
            frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            crowd.push_back(nav->lastCrowdSeconds() * 1000.0);
            fightingMin =
                std::min(fightingMin, Walking(gm->playerAttackers) + Walking(gm->enemyAttackers));
            archersMin =
                std::min(archersMin, Walking(gm->playerArchers) + Walking(gm->enemyArchers));
            for (auto* list : {&gm->playerArchers, &gm->enemyArchers, &gm->playerCannoneers,
                               &gm->enemyCannoneers})
                for (auto* p : *list)
                    for (game::Arrow* a : p->test)
                        shots += a->isShooted && a->directShot;
        }
    };
    measure(600);
    const Figures f = Of(frames), c = Of(crowd);
    std::printf(
        "units: at least %d of 60 sword units on the field over 10 s; castle health %.0f "
        "/ %.0f; match running: %s\n",
        fightingMin, cm.playerHealth, cm.enemyHealth, gm->isGameStarted ? "yes" : "no");
    std::printf(
        "whole frame (logic + physics + navigation): median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        f.median, f.p95, f.max);
    std::printf(
        "crowd update alone:                         median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        c.median, c.p95, c.max);

    // The worst moment. Five middle archers a side (the sixth member of each pool is kept out)
    // and two cannoneers a side join the fight; a side's archers come two by two, one send
    // after the other has risen.
    for (auto* list : {&gm->playerArchers, &gm->enemyArchers})
        if (list->size() > 5) list->resize(5);
    // The castles come down brick by brick but stand in the match to its end: their health is
    // out of reach, so that the fight and the shots go on through the measurement.
    cm.playerHealth = cm.enemyHealth = 1e6f;
    for (int k = 0; k < 3; ++k) {
        for (game::PlayerType side : {game::PlayerType::Player, game::PlayerType::AI}) {
            gm->SendArchers(side);
            if (k == 0) gm->SendCannoneers(side);
        }
        for (int i = 0; i < bench::Count(90);
             ++i) {  // a send stops the side's last one: let it rise
            step();
            world.Frame(1.f / 60.f);
        }
    }
    for (int i = 0; i < bench::Count(60 * 2); ++i) {  // the last pop-ins, the first wait and aim
        step();
        world.Frame(1.f / 60.f);
    }
    gm->LaunchLog(game::PlayerType::Player);
    gm->LaunchLog(game::PlayerType::AI);
    std::vector<double> rolling;
    for (int i = 0; i < 60 * 15; ++i) {
        if (!gm->logPlayer->launched() && !gm->logEnemy->launched()) break;
        step();
        const auto t0 = Clock::now();
        world.Frame(1.f / 60.f);
        rolling.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (gm->logPlayer->launched() || gm->logEnemy->launched()) {
        std::fprintf(stderr, "units bench: the logs never reached the castles\n");
        return 1;
    }
    const Figures roll = Of(rolling);
    std::printf(
        "both logs rolling through the fight and the shooters: median %.3f ms  p95 %.3f ms  "
        "max %.3f ms\n",
        roll.median, roll.p95, roll.max);
    // The logs have struck; both castles come down at once as a castle's destruction brings
    // it down (its archers killed, every brick released), but the match goes on.
    // As a castle's fall does it: each shown block's archers killed, and for each one every
    // shown block released again (a brick is pushed once per shown block).
    size_t released = 0;
    for (auto* blocks : {&cm.playerCastleBlocks, &cm.enemyCastleBlocks}) {
        for (auto* b : *blocks) {
            if (!b->gameObject().activeSelf()) continue;
            b->KillPlayers();
            for (auto* other : *blocks)
                if (other->gameObject().activeSelf()) other->EnableBricks();
        }
        for (auto* b : *blocks)
            if (b->gameObject().activeSelf())
                for (auto* brick : b->bricks)
                    released += brick->gameObject().activeInHierarchy();
    }
    engine::Profiler::Reset();
    engine::Profiler::SetEnabled(true);
    measure(600);
    engine::Profiler::SetEnabled(false);
    const int cannoneers = Walking(gm->playerCannoneers) + Walking(gm->enemyCannoneers);
    const Figures worst = Of(frames), worstCrowd = Of(crowd), worstCpu = Of(cpu);
    std::printf(
        "worst moment: %zu bricks released at once; over 10 s at least %d of 60 sword units and "
        "%d of 10 middle archers on the field, %d of 4 cannoneers at the end, %d shot-frames of "
        "direct shots in the air; match running: %s\n",
        released, fightingMin, archersMin, cannoneers, shots, gm->isGameStarted ? "yes" : "no");
    std::printf(
        "worst moment, whole frame:                  median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        worst.median, worst.p95, worst.max);
    std::printf(
        "worst moment, whole frame, processor time:  median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        worstCpu.median, worstCpu.p95, worstCpu.max);
    std::printf(
        "worst moment, crowd update alone:           median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        worstCrowd.median, worstCrowd.p95, worstCrowd.max);
    std::printf("worst moment by section:\n%s", engine::Profiler::Report().c_str());
    world.Quit();
    return 0;
}
