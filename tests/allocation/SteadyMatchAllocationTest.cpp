// A steady match allocates nothing from the heap a frame. This is a program of its own: the
// counting allocator stands in for malloc and friends in the whole process.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "content/Autoplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
#include "game/bot/AutoPlayer.h"
#include "game/core/GameManager.h"
#include "support/ResetStatics.h"

namespace {

struct Frame {
    int index;
    float matchSeconds;
    uint64_t allocations;
};

// The bot plays a match headless; after `warmUp` seconds of play (pools wake, caches fill)
// each frame's allocations are counted for `counted` seconds, or until the match ends.
std::vector<Frame> AllocatingFrames(uint64_t seed, float warmUp, float counted,
                                    int* framesCounted) {
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(seed);
    content::RegisterScenes();
    game::AutoPlayer* bot = content::AttachAutoPlayer(0.7f);
    engine::SceneManager::LoadScene(content::kLoaderScene);
    std::vector<Frame> allocating;
    allocating.reserve(1024);
    *framesCounted = 0;
    float startedAt = -1.f;
    for (int f = 0; f < 60 * 240; ++f) {
        const bool started =
            game::GameManager::instance && game::GameManager::instance->isGameStarted;
        if (started && startedAt < 0.f) startedAt = engine::Time::time;
        const float played = startedAt < 0.f ? 0.f : engine::Time::time - startedAt;
        if (played > warmUp + counted) break;
        const bool counting = started && played >= warmUp;
        if (counting && *framesCounted == 0) bench::StartRecordingSites();
        const uint64_t before = bench::Allocations();
        world.Frame(1.f / 60.f);
        const uint64_t made = bench::Allocations() - before;
        // The frame that ends the match writes the report and the saves: not a steady frame.
        if (bot->matchesEnded() > 0) break;
        if (counting) {
            ++*framesCounted;
            if (made > 0) allocating.push_back({f, played, made});
        }
    }
    bench::StopRecordingSites();
    world.Quit();
    return allocating;
}

class SteadyMatchAllocations : public ::testing::TestWithParam<uint64_t> {
  protected:
    void SetUp() override {
        if (!bench::kCountsAllocations) GTEST_SKIP() << "a sanitizer brings its own allocator";
        dir = (std::filesystem::temp_directory_path() /
               ("keepfall-allocations-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::remove_all(dir);
        engine::DataFolder::Init(dir);
        engine::Preferences::Unload();
        ResetClassStatics();
    }
    void TearDown() override {
        ResetClassStatics();
        engine::Preferences::Unload();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_P(SteadyMatchAllocations, NoFrameAllocatesAfterTheFirstSeconds) {
    int counted = 0;
    std::vector<Frame> allocating = AllocatingFrames(GetParam(), 5.f, 20.f, &counted);
    // The match must really have been played past the warm-up for the count to mean anything.
    EXPECT_GT(counted, 60 * 10);
    for (const Frame& f : allocating)
        ADD_FAILURE() << "frame " << f.index << " (" << f.matchSeconds << " s into the match) made "
                      << f.allocations << " heap allocations";
    if (!allocating.empty()) bench::PrintSites(20, 10);  // where, to find the cause
}

// Seeds give matches of different shots, units and abilities.
INSTANTIATE_TEST_SUITE_P(Seeds, SteadyMatchAllocations, ::testing::Values(100, 7, 42));

}  // namespace
