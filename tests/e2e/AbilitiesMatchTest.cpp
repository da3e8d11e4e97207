#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Autoplay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "game/core/MatchStats.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "support/ResetStatics.h"

namespace {

// A seed whose opponent sends both middle archers and cannoneers over its matches on level 6.
constexpr uint64_t kBothUnitsSeed = 3;

// A headless match by the bot on a level where the opponent has its dome, its explosive
// arrows, its heal and its log, from a save that has reached that level.
class AbilitiesMatch : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() /
               ("keepfall-abilities-" + std::to_string(::getpid())))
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
    // A player who has won `won` levels and bought castle level `castle` (the opponent's
    // castle, and so its difficulty, follows it) and arrows to match, as the boot will find it.
    void SaveProgress(int won, int castle) {
        namespace fw = game::framework;
        fw::SA::LoadData();
        fw::SA::saveData().level = won;
        fw::SA::Save();
        fw::SA::Reset();
        ASSERT_TRUE(game::SaveSystem::Save(game::Data(castle, 2, castle, 0, 500, 200, 200)));
    }
    std::string dir;
};

TEST_F(AbilitiesMatch, TheOpponentRaisesItsDomeArmsExplosivesHealsAndRollsItsLog) {
    // The first level where the tuning opens all three to the opponent.
    auto tuning = engine::Assets::LoadJson("settings/GlobalSettings");
    ASSERT_TRUE(tuning) << tuning.error();
    int level = 1;
    for (const char* gate : {"minLevelToActivateCastleShield", "minLevelToActivateExplosiveArrows",
                             "minLevelToActivateHeal"})
        level = std::max(level, (*tuning)[gate]["value"].get<int>());
    SaveProgress(level - 1, 5);
    const std::string audioLog = dir + "-match.audio";
    engine::audio::AudioSystem::Configure({false, false, audioLog});
    std::ostringstream out;
    // A few matches: each ability is the opponent's choice on its own clock, and a short match
    // may end before one of them comes round. A fair player, not a sharp one: a sharp one wins on
    // castle 5 in under 40 s, before the Easy opponent's first heal (about 50 s in) is due (0.5
    // sees every ability with seed 5; with some others its three matches end too soon).
    const int matches = 3;
    auto reports = content::RunAutoplayHeadless(matches, 5, 0.5f, out);
    ASSERT_EQ(reports.size(), static_cast<size_t>(matches)) << out.str();
    EXPECT_EQ(reports[0].level, level);
    game::SideStats ai, me;
    std::istringstream lines(out.str());
    for (const game::MatchReport& r : reports) {
        const game::SideStats& theirs = r.used.of(game::PlayerType::AI);
        ai.castle_shield += theirs.castle_shield;
        ai.explosives += theirs.explosives;
        ai.heal += theirs.heal;
        ai.army += theirs.army;
        ai.log += theirs.log;
        me.castle_shield += r.used.of(game::PlayerType::Player).castle_shield;
        me.army += r.used.of(game::PlayerType::Player).army;
        // The match line a headless run prints carries the same counts.
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const nlohmann::json used = nlohmann::json::parse(line)["abilities"]["opponent"];
        EXPECT_EQ(used["castle_shield"], theirs.castle_shield);
        EXPECT_EQ(used["explosives"], theirs.explosives);
        EXPECT_EQ(used["heal"], theirs.heal);
        EXPECT_EQ(used["shield"], theirs.shield);
        EXPECT_EQ(used["log"], theirs.log);
    }
    EXPECT_GE(ai.castle_shield, 1) << out.str();
    EXPECT_GE(ai.explosives, 1) << out.str();
    EXPECT_GE(ai.heal, 1) << out.str();
    EXPECT_GE(ai.log, 1) << out.str();

    // Each ability that happened was heard: the audio log has a line "seconds cue gain" a cue.
    std::map<std::string, int> heard;
    {
        std::ifstream log(audioLog);
        double seconds = 0.0;
        std::string cue, gain;
        while (log >> seconds >> cue >> gain)
            ++heard[cue];
    }
    std::filesystem::remove(audioLog);
    EXPECT_GT(heard["shield_up"], 0) << "domes raised: " << ai.castle_shield + me.castle_shield;
    EXPECT_GT(heard["heal"], 0);
    EXPECT_GT(heard["log_roll"], 0) << "the logs rumble as they roll";
    if (ai.army + me.army > 0) {
        EXPECT_GT(heard["army_march"], 0);
    }
}

// Matches on a level where the opponent's unit clock runs: over a few of them its draws send
// both middle archers and cannoneers, and each match line counts what its match sent.
TEST_F(AbilitiesMatch, TheOpponentSendsMiddleArchersAndCannoneers) {
    SaveProgress(5, 5);  // level 6
    std::ostringstream out;
    const int matches = 3;
    auto reports = content::RunAutoplayHeadless(matches, kBothUnitsSeed, 0.7f, out);
    ASSERT_EQ(reports.size(), static_cast<size_t>(matches)) << out.str();
    int archers = 0, cannoneers = 0;
    std::istringstream lines(out.str());
    for (const game::MatchReport& r : reports) {
        const game::SideStats& ai = r.used.of(game::PlayerType::AI);
        archers += ai.archers;
        cannoneers += ai.cannoneers;
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const nlohmann::json used = nlohmann::json::parse(line)["abilities"]["opponent"];
        EXPECT_EQ(used["archers"], ai.archers);
        EXPECT_EQ(used["cannoneers"], ai.cannoneers);
    }
    EXPECT_GE(archers, 1) << out.str();
    EXPECT_GE(cannoneers, 1) << out.str();
}

// The player's own actions are heard in a bot match on a level where every card is open: a
// card's tap, a giant stepping onto the field, shields raised, and the fall of a castle with
// one roar of its own over a few brick knocks; the stinger ends the music, and no loop starts
// again under the end panel.
TEST_F(AbilitiesMatch, EveryActionHasItsCue) {
    SaveProgress(5, 3);  // level 6
    const std::string audioLog = dir + "-cues.audio";
    engine::audio::AudioSystem::Configure({false, false, audioLog});
    std::ostringstream out;
    auto reports = content::RunAutoplayHeadless(2, 3, 0.6f, out);
    ASSERT_EQ(reports.size(), 2u) << out.str();
    struct Heard {
        double at;
        std::string cue;
    };
    std::vector<Heard> lines;
    {
        std::ifstream log(audioLog);
        Heard h;
        std::string gain;
        while (log >> h.at >> h.cue >> gain)
            lines.push_back(h);
    }
    std::filesystem::remove(audioLog);
    auto count = [&](const std::string& cue) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const Heard& h) { return h.cue == cue; }));
    };
    int presses = 0, giants = 0, shields = 0, falls = 0;
    for (const game::MatchReport& r : reports) {
        r.presses.ForEachAbility([&](const char*, int n) { presses += n; });
        giants += r.used.of(game::PlayerType::Player).giant + r.used.of(game::PlayerType::AI).giant;
        shields +=
            r.used.of(game::PlayerType::Player).shield + r.used.of(game::PlayerType::AI).shield;
        falls += r.timedOut ? 0 : 1;
    }
    ASSERT_GT(presses, 0) << "the bot used cards: " << out.str();
    EXPECT_EQ(count("ability_button"), presses) << "one tap cue a card taken";
    EXPECT_EQ(count("giant_arrive"), giants);
    EXPECT_EQ(count("figures_shield_up"), shields);
    EXPECT_EQ(count("castle_collapse"), falls);
    ASSERT_GT(falls, 0) << out.str();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].cue != "castle_collapse") continue;
        // Under the roar the bricks' landings are thinned to a few, not one a brick.
        int knocks = 0;
        size_t j = i + 1;
        for (; j < lines.size() && lines[j].at < lines[i].at + 2.0; ++j)
            knocks += lines[j].cue == "brick_land";
        EXPECT_LE(knocks, 9) << "landings in the 2 s after a collapse";
        // From the fall to the next match's before-game screen: the stinger, and no music.
        bool stinger = false;
        for (j = i + 1; j < lines.size() && lines[j].cue != "music_menu"; ++j) {
            stinger = stinger || lines[j].cue == "victory" || lines[j].cue == "defeat";
            EXPECT_NE(lines[j].cue, "music_match") << "at " << lines[j].at;
        }
        EXPECT_TRUE(stinger);
        if (j < lines.size()) {
            EXPECT_GT(lines[j].at, lines[i].at + 3.0) << "the menu's loop waits for its screen";
        }
    }
}

}  // namespace
