/*
 * Plays matches headless to check the sounds they make and the ways out of them through the pause
 * menu. The sound tests configure the audio system first, let the bot play a match, then judge the
 * cue log or the match's printed output. The pause test steps the real scenes from the loader on
 * and waits for each change in a loop with an upper limit, since a scene load takes effect in
 * later frames; a change that never comes ends in a failed assertion, not a hang.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/services/Analytics.h"
#include "engine/time/Time.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "game/hud/PauseMenu.h"
#include "support/TestWorld.h"

namespace {

// One row of the audio log, its fields split by white space, as in "3.5 bow_draw 0.8"; a cue's
// name therefore holds no spaces.
struct Line {
    float time;
    std::string cue;
    float gain;
};

class SoundAndPause : public TestWorld {
  protected:
    // Stops at the first row that doesn't parse. A file that can't be opened gives an empty list,
    // which the caller's check on the size catches.
    std::vector<Line> ReadLog(const std::string& path) {
        std::vector<Line> lines;
        std::ifstream in(path);
        Line l;
        while (in >> l.time >> l.cue >> l.gain)
            lines.push_back(l);
        return lines;
    }
    // The game scene loaded from the loader, the before-game screen up.
    void OpenGame() {
        content::InstallSystems(*world, false);
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        for (int i = 0; i < 600 && !Prepared(); ++i)
            Step();
        ASSERT_TRUE(Prepared());
    }
    // The scene index is tested too, so that a manager found while another scene is active doesn't
    // count.
    static bool Prepared() {
        auto* gm = game::GameManager::Find();
        return engine::SceneManager::activeSceneIndex() == content::kGameScene && gm &&
               gm->prepared();
    }
    static bool Running() { return game::PauseMenu::MatchRunning(); }
};

TEST_F(SoundAndPause, AHeadlessMatchSoundsLikeAMatch) {
    const std::string path = dataDir + "-match.audio";
    engine::audio::AudioSystem::Configure({false, false, path});
    std::ostringstream out;
    auto reports = content::RunAutoplayHeadless(1, 7, 0.7f, out);
    ASSERT_EQ(reports.size(), 1u);
    auto lines = ReadLog(path);
    // Removed before the checks, so that a failed assertion leaves no log behind.
    std::remove(path.c_str());
    ASSERT_GT(lines.size(), 10u);
    // The row where a cue first sounds, or -1, below every real row, when it never does.
    auto first = [&](const std::string& cue) {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].cue == cue) return static_cast<int>(i);
        return -1;
    };
    auto count = [&](const std::string& cue) {
        int n = 0;
        for (const Line& l : lines)
            n += l.cue == cue;
        return n;
    };
    // Before the start the menu's music, then the tap on play and the match's music.
    EXPECT_EQ(lines[0].cue, "music_menu");
    EXPECT_LT(first("button_tap"), first("bow_draw"));
    EXPECT_LT(first("music_match"), first("bow_draw"));
    // Volleys: a draw, a release and a flight each; hits, loosened and landing bricks.
    EXPECT_LT(first("bow_draw"), first("bow_release"));
    EXPECT_EQ(count("bow_release"), count("arrows_flight"));
    EXPECT_GE(count("bow_release"), reports[0].shots) << "at least the bot's own volleys";
    // The player's reloads end with the soft ready cue (all but one cut short by the end).
    EXPECT_GE(count("archers_ready"), reports[0].shots - 1);
    EXPECT_LE(count("archers_ready"), count("bow_release"));
    EXPECT_LT(first("bow_release"), first("archers_ready"));
    for (const char* c : {"arrow_hit_brick", "brick_loose", "brick_land"})
        EXPECT_GT(count(c), 0) << c;
    // The end: its stinger once, after every shot.
    const char* stinger = reports[0].win ? "victory" : "defeat";
    EXPECT_EQ(count(stinger), 1);
    EXPECT_EQ(count(reports[0].win ? "defeat" : "victory"), 0);
    EXPECT_GT(first(stinger), first("arrow_hit_brick"));
    // Equal times pass, since several cues can sound in one frame.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_GE(lines[i].time, lines[i - 1].time);
    for (const Line& l : lines)
        EXPECT_TRUE(l.gain > 0.f && l.gain <= 1.f) << l.cue << " " << l.gain;
}

TEST_F(SoundAndPause, SoundLeavesASeededMatchAsItWas) {
    std::vector<std::string> runs;
    for (bool muted : {false, true}) {
        engine::audio::AudioSystem::Configure({false, muted, ""});
        // Without the resets and the emptied folder the muted run could start from the first run's
        // save and play another level.
        engine::SceneManager::Reset();
        game::framework::SA::Reset();
        std::ostringstream out;
        content::RunAutoplayHeadless(1, 5, 0.7f, out);
        runs.push_back(out.str());
        // The same fresh install for both.
        std::filesystem::remove_all(dataDir);
        engine::DataFolder::Init(dataDir);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

// Each match that starts also ends for analytics: a restart or a quit from the pause menu
// closes it with that as its result.
TEST_F(SoundAndPause, RestartStartsTheLevelAgainAndQuitGoesToTheBeforeGameScreen) {
    engine::services::AnalyticsRecorder analytics;
    // Also expects as many ends as starts, so it may be called only while no match is running.
    auto ends = [&] {
        std::vector<std::string> results;
        int starts = 0;
        for (const auto& e : analytics.events) {
            starts += e.kind == engine::services::AnalyticsKind::ProgressionStart;
            if (e.kind == engine::services::AnalyticsKind::ProgressionFailed ||
                e.kind == engine::services::AnalyticsKind::ProgressionComplete)
                results.push_back(e.data.Get("result"));
        }
        EXPECT_EQ(starts, static_cast<int>(results.size())) << "every start has its end";
        return results;
    };
    OpenGame();
    game::PauseMenu* pm = game::PauseMenu::Find();
    ASSERT_NE(pm, nullptr);
    ASSERT_NE(pm->playButton, nullptr) << "the builder found the play control";
    pm->playButton->CallFunction();
    for (int i = 0; i < 120 && !Running(); ++i)
        Step();
    ASSERT_TRUE(Running());
    pm->Pause();
    ASSERT_TRUE(pm->paused());

    // The Ref turns false once the old menu is destroyed, which a raw pointer can't show; that is
    // the sign that the scene was replaced.
    engine::Ref<game::PauseMenu> old(pm);
    pm->Restart();
    // Asked before the next Step: the match that the restart leads into would add a start without
    // an end.
    EXPECT_EQ(ends(), std::vector<std::string>{"restart"});
    EXPECT_EQ(engine::Time::timeScale, 1.f);
    for (int i = 0; i < 300 && old; ++i)
        Step();
    ASSERT_FALSE(old) << "the level was loaded again";
    for (int i = 0; i < 600 && !Running(); ++i)
        Step();
    EXPECT_TRUE(Running()) << "a restart goes straight into the match";

    // Fetched again, because pm still points at the menu destroyed with the old scene.
    pm = &game::PauseMenu::Get();
    pm->Pause();
    old = pm;
    pm->QuitToMenu();
    EXPECT_EQ(ends(), (std::vector<std::string>{"restart", "quit"}));
    for (int i = 0; i < 300 && old; ++i)
        Step();
    ASSERT_FALSE(old);
    for (int i = 0; i < 600 && !Prepared(); ++i)
        Step();
    ASSERT_TRUE(Prepared());
    // Three seconds in which a match that starts by itself, as after the restart, would show.
    Simulate(3.f);
    EXPECT_FALSE(Running()) << "quit waits on the before-game screen";
    EXPECT_FALSE(game::PauseMenu::Get().paused());
}

}  // namespace
