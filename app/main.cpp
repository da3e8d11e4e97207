#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

#include "app/Options.h"
#include "content/Autoplay.h"
#include "content/LevelRun.h"
#include "content/MatchReplay.h"
#include "content/SaveNotice.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "content/TestScene.h"
#include "engine/audio/AudioSystem.h"
#include "engine/base/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Background.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceHaptics.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/SafeArea.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/ScriptedInput.h"
#include "engine/platform/Window.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebStorage.h"
#endif
#include "engine/random/Random.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "game/bot/StateHash.h"
#include "game/core/Challenge.h"
#include "game/core/DebugKeys.h"
#include "game/framework/SaveShow.h"

namespace {

volatile int gInterrupted = 0;  // set by the signal handler
void OnSignal(int) {
    gInterrupted = 1;
}

// The input script to play and the record to write, as the options name them.
struct ReplayFiles {
    std::optional<engine::ScriptedInput> script;
    std::optional<engine::InputRecorder> recorder;
};

// Loads and opens what the options name; prints the reason and returns false when one fails.
bool OpenReplayFiles(const Options& o, ReplayFiles& files) {
    if (o.autoplay && !o.inputScript.empty()) {
        std::fprintf(stderr,
                     "keepfall: --autoplay and --input-script both play the player's side; "
                     "give one of them\n");
        return false;
    }
    if (!o.inputScript.empty()) {
        auto loaded = engine::ScriptedInput::Load(o.inputScript);
        if (!loaded) {
            std::fprintf(stderr, "keepfall: %s\n", loaded.error().c_str());
            return false;
        }
        files.script = std::move(loaded).value();
    }
    if (!o.recordInput.empty()) {
        auto opened = engine::InputRecorder::Open(o.recordInput);
        if (!opened) {
            std::fprintf(stderr, "keepfall: %s\n", opened.error().c_str());
            return false;
        }
        files.recorder = std::move(opened).value();
    }
    return true;
}

// Input for the frame about to run: the script's events, then the record of all queued ones.
void ReplayFrame(ReplayFiles& files, long long frame) {
    const double now = content::HeadlessScriptTime(frame);
    if (files.script) files.script->Feed(now);
    if (files.recorder) files.recorder->Capture(now);
}

int CloseRecord(ReplayFiles& files, int status) {
    if (files.recorder && !files.recorder->Close()) {
        std::fprintf(stderr, "keepfall: %s\n", files.recorder->error().c_str());
        return status ? status : 1;
    }
    return status;
}

void PrintHash(const Options& o, int frames) {
    if (o.printHash)
        std::printf("{\"frames\":%d,\"hash\":\"%s\"}\n", frames,
                    content::HashText(game::MatchStateHash()).c_str());
}

int RunHeadless(const Options& o, const content::LevelRunFolder* levelRun) {
    ReplayFiles files;
    if (!OpenReplayFiles(o, files)) return 2;
    if (o.autoplay || (files.script && o.matchesGiven)) {
        content::HeadlessMatches run;
        run.matches = o.matches;
        run.seed = o.seedGiven ? o.seed : 1;
        run.skill = o.skill;
        run.shopper = o.shopper;
        run.botPlays = o.autoplay;
        run.script = files.script ? &*files.script : nullptr;
        run.recorder = files.recorder ? &*files.recorder : nullptr;
        run.interrupted = &gInterrupted;
        run.maxFrames = o.frames;
        if (levelRun)
            run.betweenMatches = [levelRun] {
                if (!levelRun->Restore())
                    std::fprintf(stderr, "keepfall: the level run's records could not be reset\n");
            };
        auto reports = content::RunMatchesHeadless(run, std::cout);
        // --frames N ends the run after N frames, as it does any other.
        const bool complete = static_cast<int>(reports.size()) == o.matches ||
                              (o.frames >= 0 && run.framesRun >= o.frames);
        if (!complete && files.script && !gInterrupted)
            std::fprintf(stderr, "keepfall: the input script \"%s\" ended after %d of %d matches\n",
                         o.inputScript.c_str(), static_cast<int>(reports.size()), o.matches);
        return CloseRecord(files, complete ? 0 : 1);
    }
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(o.seedGiven ? o.seed : 1);
    content::RegisterScenes();
    content::RegisterTestScene();
    engine::SceneManager::LoadScene(o.testScene ? content::kTestScene : content::kLoaderScene);
    const float dt = 1.f / 60.f;
    int frame = 0;
    for (; (o.frames < 0 || frame < o.frames) && !gInterrupted; ++frame) {
        ReplayFrame(files, frame);
        world.Frame(dt);
        if (world.quitRequested()) {
            ++frame;
            break;
        }
    }
    PrintHash(o, frame);
    world.Quit();
    return CloseRecord(files, 0);
}

int RunWindowed(const Options& o) {
    using Clock = std::chrono::steady_clock;
    ReplayFiles files;
    if (!OpenReplayFiles(o, files)) return 2;
    // A kept match to show: refused before any window opens when it is damaged or another
    // build's.
    std::optional<game::framework::MatchRecord> shown;
    if (!o.replay.empty()) {
        auto loaded = game::framework::MatchRecord::Load(o.replay);
        std::string wrong = loaded ? loaded->Check() : loaded.error();
        if (!wrong.empty()) {
            std::fprintf(stderr, "keepfall: --replay: %s%s\n",
                         loaded ? ("\"" + o.replay + "\": ").c_str() : "", wrong.c_str());
            return 2;
        }
        shown = std::move(loaded).value();
    }
    // A script played or recorded keeps one frame of the fixed frame time a shown frame, so
    // that it plays the same match headless; otherwise real time sets how many frames of it a
    // shown frame steps.
    const bool scripted = files.script || files.recorder;
    engine::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    // The match shown runs on the screen it was played on; the window starts at that size.
    if (shown && !o.windowGiven) {
        wo.width = shown->screen.width;
        wo.height = shown->screen.height;
    }
    auto opened = engine::Window::Open(wo);
    if (!opened) {
        std::fprintf(stderr, "keepfall: %s (try --headless)\n", opened.error().c_str());
        return 1;
    }
    auto window = std::move(opened).value();
    // Rumble where the machine has a device for it; every request is still recorded without.
    auto haptics = engine::OpenDeviceHaptics();
    if (haptics) engine::services::Haptics::SetBackend(haptics);
    engine::World world;
    content::InstallSystems(world, true);
    // Sent to the background, the game may be closed with no quit (a hidden browser tab).
    engine::Background::SetListener([&world] { world.EnterBackground(); });
    auto* renderer = world.GetSystem<engine::Renderer>();
    if (o.qualityGiven) {
        engine::RenderQuality::current = o.quality;
        engine::RenderQuality::pinned = true;
    }
    const uint64_t seed =
        o.seedGiven ? o.seed : static_cast<uint64_t>(Clock::now().time_since_epoch().count());
    engine::Random::InitState(seed);
    // Without --seed the record is no use unless the seed is known.
    if (files.recorder)
        std::fprintf(stderr, "keepfall: recording input to \"%s\" (replay with --seed %llu)\n",
                     o.recordInput.c_str(), static_cast<unsigned long long>(seed));
    content::RegisterScenes();
    content::RegisterTestScene();
    if (o.autoplay) content::AttachAutoPlayer(o.skill, o.shopper);
    // Every match played in the window is kept, to be watched again.
    if (!scripted) content::replay::StartRecording();
    if (shown) {
        std::string why;
        // Shown as the loader's first scene, once the game's services are up; EXIT closes it.
        content::replay::SetLeaveAction([&world] { world.RequestQuit(); });
        if (!content::replay::Watch(std::move(*shown), &why, false)) {
            std::fprintf(stderr, "keepfall: --replay: %s\n", why.c_str());
            return 2;
        }
    }
    // A folder that cannot hold saves, and a save that fails later in the run, are shown once.
    // In the browser the page has a notice of its own for them, off the field, which the
    // player can close.
#ifdef __EMSCRIPTEN__
    const auto showSaveProblem = [](const std::string& why) { engine::web::ShowSaveProblem(why); };
#else
    const auto showSaveProblem = [](const std::string& why) { content::ShowSaveNotice(why); };
#endif
    if (engine::DataFolder::state() == engine::DataFolder::State::Unusable)
        showSaveProblem(engine::DataFolder::problem());
    engine::DataFolder::onSavingFailed = showSaveProblem;
    engine::SceneManager::LoadScene(o.testScene ? content::kTestScene : content::kLoaderScene);

    // A screenshot is taken of frame N (--frames N, else the first frame), then the game quits.
    const bool screenshot = !o.screenshot.empty();
    const int shotFrame = screenshot ? std::max(o.frames, 1) : -1;
    int status = 0;
    int framesRun = 0;
    auto* audio = world.GetSystem<engine::audio::AudioSystem>();
    constexpr float kStep = 1.f / 60.f;
    float owed = 0.f;  // real time not stepped yet
    auto oneFrame = [&](int frame, float dt) {
        if (gInterrupted) return false;
        window->PollEvents();
        if (window->closeRequested()) return false;
        // Every frame of the world is the fixed frame time: a match is the same match
        // whatever the display does, and can be kept and shown again.
        int realSteps = 1;
        if (!scripted && !screenshot && o.frames < 0) {
            owed = std::min(owed + dt, 4.f * kStep);
            realSteps = std::max(1, static_cast<int>(owed / kStep));
            owed = std::max(0.f, owed - static_cast<float>(realSteps) * kStep);
        }
        const content::replay::FramePlan plan =
            scripted ? content::replay::FramePlan{} : content::replay::PlanFrame(realSteps);
        const bool shoot = screenshot && frame + 1 == shotFrame;
        if (plan.steps == 0) {
            // Paused: drawn again as it stands, the controls over it still answering.
            if (renderer) renderer->drawFrames = true;
            if (shoot && renderer) renderer->RequestCapture();
            world.Redraw();
        }
        for (int step = 0; step < plan.steps; ++step) {
            const bool last = step + 1 == plan.steps;
            if (renderer) renderer->drawFrames = last;
            if (audio) audio->silenced = plan.silent && !last;
            ReplayFrame(files, frame);
            if (shoot && last && renderer) renderer->RequestCapture();
            world.Frame(kStep);
            if (world.quitRequested()) break;
        }
        ++framesRun;
        window->SwapBuffers();
        if (shoot) {
            std::string error = "the renderer could not read the frame back";
            if (!renderer || !renderer->hasCapture() ||
                !engine::WritePng(o.screenshot, renderer->captured(), &error)) {
                std::fprintf(stderr, "keepfall: screenshot failed: %s\n", error.c_str());
                status = 1;
            }
            return false;
        }
        if (world.quitRequested()) return false;
        return screenshot || o.frames < 0 || frame + 1 < o.frames;
    };
    engine::RunFrameLoop(o.fps, oneFrame, [&] {
        PrintHash(o, framesRun);
        engine::Background::SetListener(nullptr);
        world.Quit();
        engine::services::Haptics::SetBackend(nullptr);
        status = CloseRecord(files, status);
    });
    return status;
}

// Takes the data folder. A folder another game holds stops the run unless the player asked to
// play without saving; one that cannot hold saves stops a headless run before it plays, and
// the window shows a notice. Returns the exit code, or 0 to play on.
int OpenDataFolder(const Options& o) {
    using State = engine::DataFolder::State;
    State state = engine::DataFolder::Init(o.dataDir);
    const std::string& why = engine::DataFolder::problem();
    // A replay only reads: it may run beside the game that holds the folder.
    const bool noSave = o.noSave || !o.replay.empty();
    if (state == State::InUse && !noSave) {
        std::fprintf(stderr,
                     "keepfall: %s; close that game first, or start with --no-save to play "
                     "without saving\n",
                     why.c_str());
        return 1;
    }
    if (o.noSave) engine::DataFolder::DisableSaving("progress is not saved (--no-save)");
    if (!o.replay.empty())
        engine::DataFolder::DisableSaving("nothing is saved while a replay is shown");
    // Asked to play without saving, a folder that cannot hold saves is no reason to stop.
    if (state == State::Unusable && o.headless && !noSave) {
        std::fprintf(stderr, "keepfall: %s\n", why.c_str());
        return 1;
    }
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
    // A level run plays in a scratch folder of its own: the player's progress is only read.
    std::optional<content::LevelRunFolder> levelRun;
    if (o.level > 0) {
        auto made = content::LevelRunFolder::Make({o.level, o.upgradeCastle, o.upgradeHealth,
                                                   o.upgradeArrows,
                                                   engine::DataFolder::Resolve(o.dataDir)});
        if (!made) {
            std::fprintf(stderr, "keepfall: %s\n", made.error().c_str());
            return 2;
        }
        levelRun.emplace(std::move(made).value());
    } else if (int code = OpenDataFolder(o); code != 0) {
        return code;
    }
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Like the input record, a sound log that cannot be written stops the run before it plays.
    if (!o.audioLog.empty()) {
        std::FILE* probe = std::fopen(o.audioLog.c_str(), "a");
        if (!probe) {
            std::fprintf(stderr, "keepfall: --audio-log: cannot write \"%s\": %s\n",
                         o.audioLog.c_str(), std::strerror(errno));
            return 2;
        }
        std::fclose(probe);
    }
    engine::ApplySafeAreaFromEnvironment();
    // Only the window plays through the sound device; headless runs record what they play.
    engine::audio::AudioSystem::Configure({!o.headless, o.mute, o.audioLog});
    if (o.headless && !o.screenshot.empty()) {
        std::fprintf(stderr, "keepfall: --screenshot needs the window; leave out --headless\n");
        return 2;
    }
    engine::Profiler::SetEnabled(o.profile);
    if (o.debugKeys) game::DebugKeys::enabled = true;
#ifndef __EMSCRIPTEN__
    // Saves are written on a thread of their own, so no frame waits for the disk.
    engine::UseSaveWriter(engine::MakeBackgroundSaveWriter());
#endif
    if (auto c = game::ParseChallenge(o.challenge)) game::ChallengeSetting::Pin(*c);
    int status = o.headless ? RunHeadless(o, levelRun ? &*levelRun : nullptr) : RunWindowed(o);
    // Everything handed to the writer is on disk (or its failure told) before the exit.
    engine::FinishSaves();
    // The window showed it; a headless run ends on it with an error.
    if (o.headless && engine::DataFolder::savingFailed()) {
        std::fprintf(stderr, "keepfall: %s\n", engine::DataFolder::problem().c_str());
        if (status == 0) status = 1;
    }
    if (o.profile) std::fputs(engine::Profiler::Report().c_str(), stderr);
    return status;
}
