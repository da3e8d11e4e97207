// How fast a whole match runs headless, how many heap allocations a frame of a steady match
// makes, and how long the game takes to show its before-game screen. Prints its figures; run a
// Release build.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/Bench.h"
#include "bench/support/CountingAllocator.h"
#include "content/Autoplay.h"
#include "content/LevelRun.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/base/Log.h"
#include "engine/core/Profiler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/Window.h"
#include "engine/random/Random.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "engine/ui/UISystem.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"

namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point kProcessStart = Clock::now();

bool PlayShown() {
    auto* go = engine::GameObject::Find("Play");
    return go && go->GetComponentInChildren<game::framework::ButtonClick>() != nullptr;
}

// Heap allocations per frame of a headless autoplay match, from five seconds after its start
// to its end (the first seconds wake pools and fill caches), and apart those of the frame
// that ends it. With `sites`, also where they were made (the ending frame's included).
void AllocationsPerFrame(bool sites, bool libraryFrames = false) {
    bench::ScratchData data("allocations");
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(100);
    content::RegisterScenes();
    game::AutoPlayer* bot = content::AttachAutoPlayer(0.7f);
    engine::SceneManager::LoadScene(content::kLoaderScene);
    std::vector<uint64_t> perFrame;
    perFrame.reserve(60 * 240);
    float startedAt = -1.f;
    uint64_t endFrame = 0;  // the frame that ends the match: the report and the saves
    const int most = bench::Count(60 * 240, 600);
    for (int f = 0; f < most && bot->matchesEnded() < 1; ++f) {
        const bool steady = startedAt >= 0.f && engine::Time::time - startedAt >= 5.f;
        if (steady && sites && perFrame.empty()) bench::StartRecordingSites();
        const uint64_t before = bench::Allocations();
        world.Frame(1.f / 60.f);
        const uint64_t made = bench::Allocations() - before;
        const bool started = game::GameManager::Find() && game::GameManager::Find()->isGameStarted;
        if (started && startedAt < 0.f) startedAt = engine::Time::time;
        if (bot->matchesEnded() > 0)
            endFrame = made;
        else if (steady)
            perFrame.push_back(made);
    }
    bench::StopRecordingSites();
    if (!bench::kCountsAllocations) {
        std::printf("heap allocations: not counted under a sanitizer\n");
    } else if (!perFrame.empty()) {
        uint64_t total = 0;
        for (uint64_t n : perFrame)
            total += n;
        std::vector<uint64_t> sorted = perFrame;
        std::sort(sorted.begin(), sorted.end());
        std::printf(
            "heap allocations per frame of a match after its first 5 s (%zu frames): mean "
            "%.2f, median %llu, max %llu, total %llu; the frame that ends the match %llu\n",
            perFrame.size(), static_cast<double>(total) / static_cast<double>(perFrame.size()),
            static_cast<unsigned long long>(sorted[sorted.size() / 2]),
            static_cast<unsigned long long>(sorted.back()), static_cast<unsigned long long>(total),
            static_cast<unsigned long long>(endFrame));
        if (sites) bench::PrintSites(60, 8, libraryFrames);
    }
    world.Quit();
}

// Level-6 matches one after another in a level run's scratch folder on the temporary folder's
// disk, as `--level 6` plays them: each match's simulated seconds (from its scene load to the
// next) over its wall seconds, and the median.
void LevelSpeed(int matches) {
    bench::ScratchData data("level");
    auto folder = content::LevelRunFolder::Make({6, 3, 3, 3, data.path().string()});
    if (!folder) {
        std::printf("level run: %s\n", folder.error().c_str());
        return;
    }
    std::vector<double> speeds;
    auto mark = Clock::now();
    double simulatedMark = 0.0;
    content::HeadlessMatches run;
    run.matches = matches;
    run.seed = 6;
    run.betweenMatches = [&] {
        const auto now = Clock::now();
        const double wall = std::chrono::duration<double>(now - mark).count();
        const double simulated = engine::Time::time - simulatedMark;
        speeds.push_back(simulated / wall);
        folder.value().Restore();
        mark = Clock::now();
        simulatedMark = engine::Time::time;
    };
    std::ostringstream out;
    content::RunMatchesHeadless(run, out);
    if (speeds.empty()) return;
    std::vector<double> sorted = speeds;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "level 6 (castle 3, health 3, arrows 3), %zu matches on disk: median %.0fx real time",
        speeds.size(), sorted[sorted.size() / 2]);
    std::printf(" (%.0fx to %.0fx)\n", sorted.front(), sorted.back());
}

// Draw calls and frame time of a whole match as a 540 x 960 and a 1280 x 720 window show it
// (when there is a display), on each graphics quality. The frame time is World::Frame plus the
// swap, which on a software rasteriser is where the drawing happens.
// --draws --groups: every ten seconds of the match, what each draw of the scene holds.
bool gListGroups = false;

void DrawsInWindows() {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1280, 720}}) {
        if (!std::getenv("DISPLAY")) break;
        engine::WindowOptions wo;
        wo.hidden = true;
        wo.width = width;
        wo.height = height;
        auto opened = engine::Window::Open(wo);
        if (opened) {
            auto window = std::move(opened).value();
            for (engine::Quality quality : {engine::Quality::High, engine::Quality::Low}) {
                // Pinned, as --quality pins it: the fresh preferences' choice would replace it.
                engine::RenderQuality::current = quality;
                engine::RenderQuality::pinned = true;
                bench::ScratchData data("draws");
                engine::World world;
                content::InstallSystems(world, true);
                auto* renderer = world.GetSystem<engine::Renderer>();
                content::RegisterScenes();
                game::AutoPlayer* bot = content::AttachAutoPlayer(0.7f);
                engine::SceneManager::LoadScene(content::kLoaderScene);
                std::vector<int> draws, sceneGroups, shadowGroups, overlayCalls;
                std::vector<double> frameMs;
                const int most = bench::Count(60 * 240, 120);
                for (int f = 0; f < most && bot->matchesEnded() < 1; ++f) {
                    auto t0 = Clock::now();
                    window->PollEvents();
                    world.Frame(1.f / 60.f);
                    window->SwapBuffers();
                    if (game::GameManager::Find() && game::GameManager::Find()->isGameStarted) {
                        draws.push_back(renderer->stats().drawCalls);
                        const auto& st = renderer->stats();
                        const auto& pl = renderer->lastPlan();
                        sceneGroups.push_back(static_cast<int>(pl.groups.size()));
                        shadowGroups.push_back(
                            pl.shadows ? static_cast<int>(pl.shadowBatches.size()) : 0);
                        overlayCalls.push_back(st.overlayDrawCalls);
                        if (gListGroups && f % 600 == 0) {
                            // What the UI covers: the area of its triangles in screens, and
                            // each large quad's box (the pixels blending costs).
                            engine::DrawList2D list;
                            world.GetSystem<engine::ui::UISystem>()->BuildOverlay(list, width,
                                                                                  height);
                            double area = 0, clear = 0;
                            const auto& v = list.vertices;
                            for (size_t i = 0; i + 2 < list.indices.size(); i += 3) {
                                const auto &a = v[list.indices[i]], &b = v[list.indices[i + 1]],
                                           &c = v[list.indices[i + 2]];
                                const double t = std::abs((b.x - a.x) * (c.y - a.y) -
                                                          (c.x - a.x) * (b.y - a.y)) /
                                                 2.0;
                                area += t;
                                if ((a.rgba >> 24) == 0 && (b.rgba >> 24) == 0 &&
                                    (c.rgba >> 24) == 0)
                                    clear += t;
                                if (t > 0.02 * width * height)
                                    std::printf(
                                        "  UI triangle %.0f px (%.1f%%) %.0f,%.0f %.0f,%.0f "
                                        "%.0f,%.0f rgba %08x\n",
                                        t, 100.0 * t / (width * height), a.x, a.y, b.x, b.y, c.x,
                                        c.y, a.rgba);
                            }
                            std::printf("UI: %.2f screens of triangles, %.2f of them clear\n",
                                        area / (width * height), clear / (width * height));
                            std::printf("frame %d: draws %d overlay %d groups %zu shadow %zu\n", f,
                                        st.drawCalls, st.overlayDrawCalls, pl.groups.size(),
                                        pl.shadowBatches.size());
                            for (const auto& g : pl.groups)
                                std::printf("  %s / %s x%u%s%s\n", g.mesh->name.c_str(),
                                            g.material->name.c_str(), g.instanceCount,
                                            g.transparent ? " T" : "",
                                            pl.CastsShadows(g) ? " S" : "");
                        }
                        frameMs.push_back(
                            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                    }
                }
                std::sort(draws.begin(), draws.end());
                std::sort(frameMs.begin(), frameMs.end());
                if (!draws.empty())
                    std::printf(
                        "%s quality, a match in a %dx%d window (%zu frames): draw calls median "
                        "%d, max %d; frame %.1f ms median, %.1f ms 90th percentile\n",
                        quality == engine::Quality::High ? "high" : "low", width, height,
                        draws.size(), draws[draws.size() / 2], draws.back(),
                        frameMs[frameMs.size() / 2], frameMs[frameMs.size() * 9 / 10]);
                if (!draws.empty()) {
                    auto median = [](std::vector<int>& v) {
                        std::sort(v.begin(), v.end());
                        return v[v.size() / 2];
                    };
                    std::printf("  of which (medians): %d scene groups, %d shadow casters, %d UI\n",
                                median(sceneGroups), median(shadowGroups), median(overlayCalls));
                }
                world.Quit();
            }
            engine::RenderQuality::Reset();
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Error);
    // --saves-at-once: the saves written on the frame, as the build before wrote them.
    const bool atOnce = argc > 1 && std::string(argv[1]) == "--saves-at-once";
    bench::WriteSavesAsTheGame(atOnce);
    if (atOnce) {
        --argc;
        ++argv;
    }
    // --allocation-sites [all]: only the steady match's allocations, with where each was made
    // (all: the standard library's frames too).
    // --draws [--groups]: only the draw calls and frame times in a window.
    if (argc > 1 && std::string(argv[1]) == "--draws") {
        gListGroups = argc > 2 && std::string(argv[2]) == "--groups";
        DrawsInWindows();
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--allocation-sites") {
        AllocationsPerFrame(true, argc > 2 && std::string(argv[2]) == "all");
        return 0;
    }

    // 1. From process start to the before-game screen, headless frames of 1/60 s.
    {
        bench::ScratchData data("boot");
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

    // 2. Autoplay matches: simulated seconds per wall second, and the longest frame of each,
    // saves included (the data folder is on the temporary folder's disk).
    if (bench::Smoke()) {
        std::printf("smoke run: the autoplay matches are left out\n");
    } else {
        for (int run = 0; run < 3; ++run) {
            bench::ScratchData data("match");
            std::ostringstream out;
            engine::Profiler::Reset();
            engine::Profiler::SetEnabled(true);
            // Each frame's wall time, sorted by what the frame did: built a scene, handed a save
            // to the writer (or wrote it, with --saves-at-once), or neither.
            struct Longest {
                double build = 0, save = 0, other = 0;
            } longest;
            auto frameStart = Clock::now();
            int loads = engine::SceneManager::loadCount();
            uint64_t saves = engine::Saves().submitted();
            bool first = true;
            content::HeadlessMatches match;
            match.matches = 1;
            match.seed = 100 + static_cast<uint64_t>(run);
            match.skill = 0.7f;
            match.beforeFrame = [&](double) {
                const auto now = Clock::now();
                const double ms =
                    std::chrono::duration<double, std::milli>(now - frameStart).count();
                if (!first) {
                    double& slot = engine::SceneManager::loadCount() != loads ? longest.build
                                   : engine::Saves().submitted() != saves     ? longest.save
                                                                              : longest.other;
                    slot = std::max(slot, ms);
                }
                first = false;
                loads = engine::SceneManager::loadCount();
                saves = engine::Saves().submitted();
                frameStart = Clock::now();
            };
            auto start = Clock::now();
            auto reports = content::RunMatchesHeadless(match, out);
            double wall = std::chrono::duration<double>(Clock::now() - start).count();
            engine::Profiler::SetEnabled(false);
            double simulated = engine::Time::time;
            const auto frame = engine::Profiler::FiguresOfFrame();
            std::printf(
                "autoplay match %d: %.1f simulated s (match %.1f s) in %.2f wall s = %.0fx real "
                "time; frames: max %.2f ms, %d over 16.7 ms; longest frame that saved %.2f ms, "
                "that built a scene %.2f ms, any other %.2f ms\n",
                run + 1, simulated, reports.empty() ? 0.f : reports[0].seconds, wall,
                simulated / wall, frame.max, frame.overBudget, longest.save, longest.build,
                longest.other);
        }
        engine::Profiler::Reset();
        LevelSpeed(10);
    }

    // 3. Heap allocations per frame of a steady match.
    AllocationsPerFrame(false);

    // 4. Draw calls and frame time in a window.
    DrawsInWindows();
    return 0;
}
