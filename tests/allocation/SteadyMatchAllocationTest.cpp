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
#include "game/core/MatchStats.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "support/ResetStatics.h"

namespace {

struct Frame {
    int index;
    float matchSeconds;
    uint64_t allocations;
};

// What the counted frames went through, so that a case can show it measured what it names.
struct Stretch {
    int frames = 0;
    int paused = 0;  // frames of a tutorial step, which stops the match's clock
    game::SideStats opponent;
};

// The bot plays a match headless; after `warmUp` seconds of play (pools wake, caches fill)
// each frame's allocations are counted for `counted` seconds, or until the match ends.
std::vector<Frame> AllocatingFrames(uint64_t seed, float warmUp, float counted, Stretch* stretch) {
    engine::World world;
    content::InstallSystems(world, false);
    engine::Random::InitState(seed);
    content::RegisterScenes();
    game::AutoPlayer* bot = content::AttachAutoPlayer(0.7f);
    engine::SceneManager::LoadScene(content::kLoaderScene);
    std::vector<Frame> allocating;
    allocating.reserve(1024);
    *stretch = {};
    float startedAt = -1.f;
    for (int f = 0; f < 60 * 240; ++f) {
        const bool started = game::GameManager::Find() && game::GameManager::Find()->isGameStarted;
        if (started && startedAt < 0.f) startedAt = engine::Time::time;
        const float played = startedAt < 0.f ? 0.f : engine::Time::time - startedAt;
        if (played > warmUp + counted) break;
        const bool counting = started && played >= warmUp;
        if (counting && stretch->frames == 0) bench::StartRecordingSites();
        const game::framework::SaveData savedBefore = game::framework::SA::saveData();
        const int sitesBefore = bench::SitesRecorded();
        const uint64_t before = bench::Allocations();
        world.Frame(1.f / 60.f);
        const uint64_t made = bench::Allocations() - before;
        // The frame in which a castle falls ends the match once (its analytics event, the end
        // sequence's start); the frames after it play that sequence and the one that ends it
        // writes the report and the saves. None of them is steady play.
        const bool over = !game::GameManager::Find() || !game::GameManager::Get().isGameStarted ||
                          bot->matchesEnded() > 0;
        if (over) {
            bench::ForgetSitesSince(sitesBefore);  // its sites would mislead the search
            if (started || bot->matchesEnded() > 0) break;
            continue;
        }
        // A frame that writes the save file to record a step done once in a player's life
        // (the tutorial, a first-match hint) is not steady play either.
        if (!(game::framework::SA::saveData() == savedBefore)) {
            bench::ForgetSitesSince(sitesBefore);
            continue;
        }
        if (counting) {
            if (engine::Time::timeScale == 0.f) ++stretch->paused;
            ++stretch->frames;
            if (made > 0) allocating.push_back({f, played, made});
        }
    }
    bench::StopRecordingSites();
    stretch->opponent = game::MatchStats::current.of(game::PlayerType::AI);
    world.Quit();
    return allocating;
}

struct Case {
    const char* name;
    int levelsWon;  // 0: a fresh data folder, whose first match is the tutorial level
    uint64_t seed;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SteadyMatchAllocations : public ::testing::TestWithParam<Case> {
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
        if (GetParam().levelsWon > 0) SaveProgress(GetParam().levelsWon);
    }
    // A player who has won `won` levels, with the castle bought up to the level (the
    // opponent's castle follows it), as the boot will find it.
    static void SaveProgress(int won) {
        namespace fw = game::framework;
        fw::SA::LoadData();
        fw::SA::saveData().level = won;
        fw::SA::Save();
        fw::SA::Reset();
        ASSERT_TRUE(game::SaveSystem::Save(game::Data(won, 2, 2, 0, 500, 200, 200)));
    }
    void TearDown() override {
        ResetClassStatics();
        engine::Preferences::Unload();
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

TEST_P(SteadyMatchAllocations, NoFrameAllocatesAfterTheFirstSeconds) {
    Stretch stretch;
    std::vector<Frame> allocating = AllocatingFrames(GetParam().seed, 5.f, 200.f, &stretch);
    // The match must really have been played past the warm-up for the count to mean anything,
    // through what the case is about.
    EXPECT_GT(stretch.frames, 60 * 10);
    if (GetParam().levelsWon == 0) {
        EXPECT_GT(stretch.paused, 0) << "no tutorial step was measured";
    } else {
        EXPECT_GE(stretch.opponent.archers, 1);
        EXPECT_GE(stretch.opponent.cannoneers, 1);
        EXPECT_GE(stretch.opponent.log, 1);
    }
    for (const Frame& f : allocating)
        ADD_FAILURE() << "frame " << f.index << " (" << f.matchSeconds << " s into the match) made "
                      << f.allocations << " heap allocations";
    if (!allocating.empty()) bench::PrintSites(20, 10);  // where, to find the cause
}

// Whole matches: the tutorial match of a fresh data folder (its steps pause the match), and
// ordinary matches on level 6, where the opponent sends middle archers and cannoneers and rolls
// its log (seeds 66 and 109 draw all three). Seeds give different shots, units and abilities.
INSTANTIATE_TEST_SUITE_P(Matches, SteadyMatchAllocations,
                         ::testing::Values(Case{"Tutorial100", 0, 100}, Case{"Tutorial7", 0, 7},
                                           Case{"Tutorial42", 0, 42}, Case{"Level6Units66", 5, 66},
                                           Case{"Level6Log109", 5, 109}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
