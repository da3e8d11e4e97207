// What watching a match again costs: the bot plays a match with the recorder on, then the
// replay starts (the scene built from the record and its first frame run), scrubs back to the
// middle and forward to the end (each re-simulated without drawing), and the kept file's size.
// Prints its figures; run a Release build. KEEPFALL_BENCH_SMOKE=1 runs a few frames only.
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/MatchReplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/base/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/random/Random.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace replay = content::replay;

constexpr float kSkill = 0.5f;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

void ShownFrame(engine::World& world) {
    const replay::FramePlan plan = replay::PlanFrame(1);
    for (int i = 0; i < plan.steps; ++i)
        world.Frame(1.f / 60.f);
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

}  // namespace

int main() {
    const bool smoke = std::getenv("KEEPFALL_BENCH_SMOKE") != nullptr;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("keepfall-bench-replay-" + std::to_string(::getpid()));
    engine::DataFolder::Init(dir.string());
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Error);
    int status = 0;
    {
        engine::World world;
        content::InstallSystems(world, false);
        engine::Random::InitState(3);
        content::RegisterScenes();
        game::AutoPlayer* bot = content::AttachAutoPlayer(kSkill);
        bot->random = engine::RandomStream(3);
        replay::StartRecording();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        // Matches in a row until one lasts about 90 s (the later levels play longer).
        const int cap = smoke ? 120 : 60 * 3000;
        std::string seen;
        for (int i = 0, played = 0; i < cap && played < 8; ++i) {
            ShownFrame(world);
            if (replay::LastKeptPath() == seen) continue;
            seen = replay::LastKeptPath();
            ++played;
            if (replay::LastRecord()->frames >= 85 * 60) break;
        }
        if (!replay::LastRecord()) {
            std::printf(smoke ? "bench_replay: smoke run, no match played to its end\n"
                              : "bench_replay: the bot's match did not end\n");
            status = smoke ? 0 : 1;
        } else {
            bot->drives = false;
            const auto match = *replay::LastRecord();
            const auto bytes = std::filesystem::file_size(replay::LastKeptPath());
            std::printf("match: level %d, %.1f s (%d frames), %zu frames with input\n", match.level,
                        match.frames / 60.0, match.frames, match.input.size());
            std::printf("kept replay: %llu bytes\n", static_cast<unsigned long long>(bytes));
            std::vector<double> starts, back, forward;
            for (int run = 0; run < 5; ++run) {
                auto t0 = Clock::now();
                std::string why;
                if (!replay::Watch(match, &why)) {
                    std::printf("bench_replay: %s\n", why.c_str());
                    status = 1;
                    break;
                }
                ShownFrame(world);  // builds the scene at its end
                ShownFrame(world);  // the replay's first frame
                starts.push_back(Ms(t0, Clock::now()));
                replay::Seek(match.frames);
                ShownFrame(world);
                auto t1 = Clock::now();
                replay::Seek(match.frames / 2);
                ShownFrame(world);
                auto t2 = Clock::now();
                replay::Seek(match.frames);
                ShownFrame(world);
                auto t3 = Clock::now();
                back.push_back(Ms(t1, t2));
                forward.push_back(Ms(t2, t3));
                if (!replay::matchedHash().value_or(false)) {
                    std::printf("bench_replay: the replay did not end in the match's state\n");
                    status = 1;
                }
            }
            // A scrub back to the middle simulates the first half of the match.
            const double simRate = (match.frames / 2) / 60.0 / (Median(back) / 1000.0);
            std::printf("replay start (scene built, first frame): median %.1f ms\n",
                        Median(starts));
            std::printf("scrub back from the end to the middle: median %.1f ms\n", Median(back));
            std::printf("scrub forward from the middle to the end: median %.1f ms\n",
                        Median(forward));
            std::printf("re-simulation: about %.0fx real time\n", simRate);
            replay::Leave([] {});
        }
        world.Quit();
    }
    replay::Reset();
    engine::DataFolder::Release();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return status;
}
