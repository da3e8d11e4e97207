#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/LevelRun.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "support/LevelRunTest.h"

namespace {

// Level runs played in process, each in its own scratch folder, as `--level` plays them.
class LevelRuns : public LevelRunTest {
  protected:
    std::vector<game::MatchReport> Play(int level, float skill, int matches, uint64_t seed,
                                        int castle = 1, int health = 1, int arrows = 1) {
        auto folder = content::LevelRunFolder::Make({level, castle, health, arrows, ""});
        EXPECT_TRUE(folder) << folder.error();
        if (!folder) return {};
        content::HeadlessMatches run;
        run.matches = matches;
        run.seed = seed;
        run.skill = skill;
        const content::LevelRunFolder& f = folder.value();
        run.betweenMatches = [&f] { EXPECT_TRUE(f.Restore()); };
        std::ostringstream out;
        auto reports = content::RunMatchesHeadless(run, out);
        engine::Preferences::Unload();
        ResetClassStatics();
        return reports;
    }
};

// A castle's start health from the tuning.
float StartHealth(const char* row, int castle) {
    auto tuning = engine::Assets::LoadJson("settings/GlobalSettings");
    EXPECT_TRUE(tuning) << tuning.error();
    return tuning ? (*tuning)[row]["value"][castle - 1].get<float>() : 1.f;
}

// How well a run went, finer than the win rate of a few matches: a win scores 1 plus the share
// of the player's castle left standing, a loss the share of the opponent's castle brought down.
float Score(const std::vector<game::MatchReport>& reports, float playerStart, float enemyStart) {
    float sum = 0.f;
    for (const auto& r : reports)
        sum += r.win ? 1.f + r.playerHealth / playerStart : 1.f - r.enemyHealth / enemyStart;
    return reports.empty() ? 0.f : sum / static_cast<float>(reports.size());
}

TEST_F(LevelRuns, EveryMatchPlaysTheAskedLevelWithTheAskedUpgrades) {
    auto reports = Play(3, 0.9f, 3, 4);
    ASSERT_EQ(reports.size(), 3u);
    for (const auto& r : reports) {
        EXPECT_EQ(r.level, 3) << "a win does not advance a level run";
        EXPECT_EQ(r.castleLevel, 1);
        EXPECT_FALSE(r.timedOut);
    }
}

// A level run's scratch folder is thrown away, so its saves skip the flushes to disk; the
// player's folder, whose records it copies, and any other folder keep them, also once it is gone.
TEST_F(LevelRuns, OnlyTheScratchFolderSkipsTheFlushes) {
    const std::string player = testing::TempDir() + "keepfall-player-folder";
    std::string scratch;
    {
        auto folder = content::LevelRunFolder::Make({3, 1, 1, 1, player});
        ASSERT_TRUE(folder) << folder.error();
        scratch = folder.value().path();
        EXPECT_TRUE(engine::FlushSkipped(scratch));
        EXPECT_TRUE(engine::FlushSkipped(scratch + "/"));
        for (const std::string& other :
             {player, scratch + "x", scratch.substr(0, scratch.size() - 1), scratch + "/sub"})
            EXPECT_FALSE(engine::FlushSkipped(other)) << other;
    }
    EXPECT_FALSE(engine::FlushSkipped(scratch)) << "the run is over";
}

// Every match of a level run starts from the same records, coins included, and the run does not
// shop: each match's line shows its own coins, none carried over from the match before.
TEST_F(LevelRuns, EachMatchReportsItsOwnCoins) {
    auto reports = Play(2, 0.5f, 2, 4);
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports) {
        SCOPED_TRACE("match " + std::to_string(r.match));
        EXPECT_GT(r.coins, 0) << "a match pays coins, won or lost";
        EXPECT_EQ(r.coinsSpent, 0);
        EXPECT_EQ(r.coinsEarned, r.coins);
    }
}

// A higher skill plays better at every level: the same seeds on two levels, each with the
// upgrades its players typically hold, three skills. Twelve matches a cell leave some noise, so
// a step up in skill may score a little lower, but the sharpest player must clearly outplay
// the clumsiest. (With a thumb-sized finger the skills' runs of eight on level 5 differ by
// less than their noise; from level 6 the clumsiest loses clearly more often. On level 10 the
// opponent's quicker, harder volleys narrow the gap: the sharpest scores 0.15 to 0.26 above the
// clumsiest over seeds 115 to 120.)
TEST_F(LevelRuns, AHigherSkillNeverPlaysWorse) {
    struct Cell {
        int level, castle, health, arrows;
        uint64_t seed;
        float clearly;  // how far the sharpest must score above the clumsiest
    };
    const float skills[] = {0.1f, 0.5f, 0.9f};
    for (const Cell& c : {Cell{6, 2, 3, 3, 101, 0.3f}, Cell{10, 4, 5, 4, 115, 0.2f}}) {
        std::vector<float> scores;
        for (float skill : skills) {
            auto reports = Play(c.level, skill, 12, c.seed, c.castle, c.health, c.arrows);
            ASSERT_EQ(reports.size(), 12u);
            scores.push_back(Score(reports, StartHealth("playerHealthSettings", c.castle),
                                   StartHealth("enemyHealthSettings", c.castle)));
        }
        SCOPED_TRACE("level " + std::to_string(c.level) + ": scores " + std::to_string(scores[0]) +
                     ", " + std::to_string(scores[1]) + ", " + std::to_string(scores[2]));
        EXPECT_GE(scores[1], scores[0] - 0.15f);
        EXPECT_GE(scores[2], scores[1] - 0.15f);
        EXPECT_GT(scores[2], scores[0] + c.clearly);
    }
}

}  // namespace
