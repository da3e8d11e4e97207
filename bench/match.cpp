// How fast a whole match runs headless, and how long the game takes to show its before-game
// screen. Prints its figures; run a Release build.
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "content/Autoplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/time/Time.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

std::string FreshDataFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("keepfall-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::DataFolder::Init(dir.string());
    engine::Preferences::Unload();
    game::framework::SA::Reset();
    return dir.string();
}

bool PlayShown() {
    auto* go = engine::GameObject::Find("Play");
    return go && go->GetComponentInChildren<game::framework::ButtonClick>() != nullptr;
}

}  // namespace

int main() {
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Error);

    // 1. From process start to the before-game screen, headless frames of 1/60 s.
    std::string dir = FreshDataFolder("boot");
    {
        engine::World world;
        content::InstallSystems(world, false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        int frames = 0;
        while (!PlayShown() && frames < 3600) {
            world.Frame(1.f / 60.f);
            ++frames;
        }
        double wall = std::chrono::duration<double>(Clock::now() - kProcessStart).count();
        std::printf(
            "before-game screen: %.3f s of wall time from process start (headless), "
            "%.2f s of game time (%d frames: the loading bar and fades a window shows)\n",
            wall, engine::Time::unscaledTime, frames);
        world.Quit();
    }
    std::filesystem::remove_all(dir);

    // 2. Autoplay matches: simulated seconds per wall second.
    for (int run = 0; run < 3; ++run) {
        dir = FreshDataFolder("match");
        std::ostringstream out;
        auto start = Clock::now();
        auto reports = content::RunAutoplayHeadless(1, 100 + run, 0.7f, out);
        double wall = std::chrono::duration<double>(Clock::now() - start).count();
        double simulated = engine::Time::time;
        std::printf(
            "autoplay match %d: %.1f simulated s (match %.1f s) in %.2f wall s = %.0fx real time\n",
            run + 1, simulated, reports.empty() ? 0.f : reports[0].seconds, wall, simulated / wall);
        std::filesystem::remove_all(dir);
    }
    return 0;
}
