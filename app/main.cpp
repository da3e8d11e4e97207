#include <csignal>
#include <cstdio>
#include <iostream>

#include "app/Options.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Log.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/framework/SaveShow.h"

namespace {

volatile std::sig_atomic_t gInterrupted = 0;
void OnSignal(int) {
    gInterrupted = 1;
}

int RunHeadless(const Options& o) {
    engine::ScriptedInput script;
    if (!o.inputScript.empty()) {
        auto loaded = engine::ScriptedInput::Load(o.inputScript);
        if (!loaded) {
            std::fprintf(stderr, "keepfall: %s\n", loaded.error().c_str());
            return 2;
        }
        script = std::move(loaded).value();
    }
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(o.seedGiven ? o.seed : 1);
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kLoaderScene);
    const float dt = 1.f / 60.f;
    for (int frame = 0; (o.frames < 0 || frame < o.frames) && !gInterrupted; ++frame) {
        script.Feed(engine::Time::unscaledTime + dt);
        world.Frame(dt);
        if (world.quitRequested()) break;
    }
    world.Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    auto parsed = ParseOptions(argc, argv);
    if (!parsed) {
        std::fprintf(stderr, "keepfall: %s\n%s", parsed.error().c_str(), UsageText());
        return 2;
    }
    const Options& o = parsed.value();
    if (!o.command.empty() && o.command[0] == "help") {
        std::fputs(UsageText(), stdout);
        return 0;
    }
    if (!o.command.empty() && o.command[0] == "save")
        return game::framework::RunSaveCommand(o.command, engine::DataFolder::Resolve(o.dataDir),
                                               std::cout, std::cerr);
    if (!o.command.empty()) {
        std::fprintf(stderr, "keepfall: unknown command \"%s\"\n%s", o.command[0].c_str(),
                     UsageText());
        return 2;
    }
    engine::Assets::SetExecutablePath(argv[0]);
    engine::DataFolder::Init(o.dataDir);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    if (o.headless) return RunHeadless(o);
    std::fprintf(stderr,
                 "keepfall: the window needs the renderer, which is not built yet; "
                 "run with --headless\n");
    return 1;
}
