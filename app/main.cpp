#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include "app/Options.h"
#include "content/Autoplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "content/TestScene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/base/Log.h"
#include "engine/platform/SafeArea.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/platform/SdlHaptics.h"
#include "engine/platform/Window.h"
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "game/framework/SaveShow.h"

namespace {

volatile int gInterrupted = 0;  // set by the signal handler
void OnSignal(int) {
    gInterrupted = 1;
}

int RunHeadless(const Options& o) {
    if (o.autoplay) {
        auto reports = content::RunAutoplayHeadless(o.matches, o.seedGiven ? o.seed : 1, o.skill,
                                                    std::cout, &gInterrupted);
        return static_cast<int>(reports.size()) == o.matches ? 0 : 1;
    }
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
    content::RegisterTestScene();
    engine::SceneManager::LoadScene(o.testScene ? content::kTestScene : content::kLoaderScene);
    const float dt = 1.f / 60.f;
    for (int frame = 0; (o.frames < 0 || frame < o.frames) && !gInterrupted; ++frame) {
        script.Feed(engine::Time::unscaledTime + dt);
        world.Frame(dt);
        if (world.quitRequested()) break;
    }
    world.Quit();
    return 0;
}

int RunWindowed(const Options& o) {
    using Clock = std::chrono::steady_clock;
    engine::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    auto opened = engine::Window::Open(wo);
    if (!opened) {
        std::fprintf(stderr, "keepfall: %s (try --headless)\n", opened.error().c_str());
        return 1;
    }
    auto window = std::move(opened).value();
    // Rumble where the machine has a device for it; every request is still recorded without.
    auto haptics = engine::SdlHaptics::Open();
    if (haptics) engine::services::Haptics::SetBackend(haptics);
    engine::World world;
    content::InstallSystems(world, true);
    auto* renderer = world.GetSystem<engine::Renderer>();
    engine::RenderQuality::current = o.quality;
    engine::Random::InitState(
        o.seedGiven ? o.seed : static_cast<uint64_t>(Clock::now().time_since_epoch().count()));
    content::RegisterScenes();
    content::RegisterTestScene();
    if (o.autoplay) content::AttachAutoPlayer(o.skill);
    engine::SceneManager::LoadScene(o.testScene ? content::kTestScene : content::kLoaderScene);

    // A screenshot is taken of frame N (--frames N, else the first frame), then the game quits.
    const bool screenshot = !o.screenshot.empty();
    const int shotFrame = screenshot ? std::max(o.frames, 1) : -1;
    const auto frameTime =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / o.fps));
    int status = 0;
    auto last = Clock::now();
    for (int frame = 0; !gInterrupted; ++frame) {
        const auto start = Clock::now();
        window->PollEvents();
        if (window->closeRequested()) break;
        // Real time, clamped so a stall (a dragged window, a breakpoint) is not one huge step.
        float dt = frame == 0 ? 1.f / static_cast<float>(o.fps)
                              : std::chrono::duration<float>(start - last).count();
        dt = std::clamp(dt, 0.f, 0.1f);
        last = start;
        const bool shoot = screenshot && frame + 1 == shotFrame;
        if (shoot && renderer) renderer->RequestCapture();
        world.Frame(dt);
        window->SwapBuffers();
        if (shoot) {
            std::string error = "the renderer could not read the frame back";
            if (!renderer || !renderer->hasCapture() ||
                !engine::WritePng(o.screenshot, renderer->captured(), &error)) {
                std::fprintf(stderr, "keepfall: screenshot failed: %s\n", error.c_str());
                status = 1;
            }
            break;
        }
        if (world.quitRequested()) break;
        if (!screenshot && o.frames >= 0 && frame + 1 >= o.frames) break;
        std::this_thread::sleep_until(start + frameTime);
    }
    world.Quit();
    engine::services::Haptics::SetBackend(nullptr);
    return status;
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
    engine::ApplySafeAreaFromEnvironment();
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "keepfall: --screenshot needs the window; leave out --headless\n");
        return 2;
    }
    if (o.headless) return RunHeadless(o);
    return RunWindowed(o);
}
