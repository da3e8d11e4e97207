// Walking units, headless on one core: 60 sword units (30 a side) fighting in the middle of the
// field while both level-8 castles take volleys (the player's every 2 s, the opponent's on its
// own clock). Prints the median and 95th-percentile frame (logic, physics, navigation) and the
// crowd update alone. Then the worst moment of a match: both logs roll through the fight and
// strike the two castles' bases in the same frame, each blast bringing its level-8 castle down;
// prints the frames of the roll and of the impact and collapse. Run a Release build.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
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
    const auto dir = std::filesystem::temp_directory_path() /
                     ("keepfall-bench-units-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::DataFolder::Init(dir.string());
    engine::Preferences::Unload();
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
    auto* cm = game::CastlesManager::instance.get();
    gm->castleLevel = gm->enemyCastleLevel = 8;
    cm->SetCastles(false);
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
    for (int i = 0; i < 60 * 9; ++i) {  // pop-in and the walk to the middle
        step();
        world.Frame(1.f / 60.f);
    }

    std::vector<double> frames, crowd;
    int fightingMin = 1000;
    for (int i = 0; i < 600; ++i) {
        step();
        const auto t0 = Clock::now();
        world.Frame(1.f / 60.f);
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        crowd.push_back(nav->lastCrowdSeconds() * 1000.0);
        fightingMin =
            std::min(fightingMin, Walking(gm->playerAttackers) + Walking(gm->enemyAttackers));
    }
    const Figures f = Of(frames), c = Of(crowd);
    std::printf(
        "units: at least %d of 60 sword units on the field over 10 s; castle health %.0f "
        "/ %.0f; match running: %s\n",
        fightingMin, cm->playerHealth, cm->enemyHealth, gm->isGameStarted ? "yes" : "no");
    std::printf(
        "whole frame (logic + physics + navigation): median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        f.median, f.p95, f.max);
    std::printf(
        "crowd update alone:                         median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        c.median, c.p95, c.max);

    gm->LaunchLog(game::PlayerType::Player);
    gm->LaunchLog(game::PlayerType::AI);
    std::vector<double> rolling, impact;
    int walkingAtImpact = -1, impactFrames = 0;
    for (int i = 0; i < 60 * 15 && impactFrames < 180; ++i) {
        step();
        // Just before they strike, both castles are brought under a log's share, so that each
        // blast brings its castle down (and the volleys cannot end the match first).
        if (walkingAtImpact < 0 && gm->logPlayer->logTransform->position().z > 24.f) {
            cm->playerHealth = std::min(cm->playerHealth, 11.f * cm->PlayerCastleBrickValue);
            cm->enemyHealth = std::min(cm->enemyHealth, 11.f * cm->enemyCastleBrickValue);
        }
        const int walking = Walking(gm->playerAttackers) + Walking(gm->enemyAttackers);
        const auto t0 = Clock::now();
        world.Frame(1.f / 60.f);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        const bool landed = !gm->logPlayer->launched() && !gm->logEnemy->launched();
        if (landed && walkingAtImpact < 0) walkingAtImpact = walking;
        (landed ? impact : rolling).push_back(ms);
        impactFrames += landed;
    }
    if (impact.empty()) {
        std::fprintf(stderr, "units bench: the logs never reached the castles\n");
        return 1;
    }
    const Figures roll = Of(rolling), hit = Of(impact);
    std::printf(
        "logs: %d of 60 sword units on the field as both logs strike; castle health %.0f / "
        "%.0f after\n",
        walkingAtImpact, cm->playerHealth, cm->enemyHealth);
    std::printf(
        "both logs rolling through the fight:        median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        roll.median, roll.p95, roll.max);
    std::printf(
        "logs strike, both castles collapse, 0-3 s:  median %.3f ms  p95 %.3f ms  max "
        "%.3f ms\n",
        hit.median, hit.p95, hit.max);
    world.Quit();
    std::filesystem::remove_all(dir);
    return 0;
}
