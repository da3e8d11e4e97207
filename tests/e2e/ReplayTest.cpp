/*
 * Plays whole matches headless and compares what comes out with an earlier result: a hash kept in
 * the data folder, or the lines of a run made just before. Both tests go through Run, which resets
 * the state shared by the whole process and then hands the match settings on, so that a second run
 * starts like the first. The settings hold plain pointers to the script and the recorder, so both
 * are opened before Run and have to outlive it.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/Autoplay.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/InputRecorder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScriptedInput.h"
#include "game/core/GameManager.h"
#include "game/framework/SA.h"

namespace {

const std::string kData = std::string(KEEPFALL_TESTS_DIR) + "/e2e/data/";
const char* kRepin =
    "If the match changed on purpose, run scripts/pin-replay and commit "
    "tests/e2e/data/level1-match.input and level1-match.pin.";

// Each run starts from a fresh install in a folder of its own, as a player's first match.
class Replay : public ::testing::Test {
  protected:
    void TearDown() override {
        // Comes before the loop because it adds one more folder to dirs, which the loop then
        // removes with the others.
        Fresh();
        for (const auto& d : dirs)
            std::filesystem::remove_all(d);
        std::filesystem::remove(recordFile);
    }
    void Fresh() {
        // The process id keeps test processes running side by side apart, and the count keeps the
        // runs of one test apart: process 4711 uses keepfall-replay-4711-0, then
        // keepfall-replay-4711-1.
        std::string dir =
            (std::filesystem::temp_directory_path() /
             ("keepfall-replay-" + std::to_string(::getpid()) + "-" + std::to_string(dirs.size())))
                .string();
        // A folder left by an earlier process with the same id would bring its save along; a
        // missing one is no error.
        std::filesystem::remove_all(dir);
        dirs.push_back(dir);
        engine::DataFolder::Init(dir);
        engine::Preferences::Unload();
        game::framework::SA::Reset();
        game::GameManager::seams = {};
        engine::SceneManager::Reset();
    }
    // Writes through lines unchecked, so it must not be null.
    std::vector<game::MatchReport> Run(content::HeadlessMatches run, std::string* lines) {
        Fresh();
        std::ostringstream out;
        auto reports = content::RunMatchesHeadless(run, out);
        *lines = out.str();
        return reports;
    }
    std::vector<std::string> dirs;
    const std::string recordFile = (std::filesystem::temp_directory_path() /
                                    ("keepfall-replay-" + std::to_string(::getpid()) + ".input"))
                                       .string();
};

TEST_F(Replay, TheStoredLevelOneMatchReplaysToItsPinnedHash) {
    auto pinText = engine::ReadFileText(kData + "level1-match.pin");
    ASSERT_TRUE(pinText) << "no " << kData << "level1-match.pin. " << kRepin;
    uint64_t seed = 0;
    std::string pinned;
    std::istringstream pin(*pinText);
    // Reads a key, then its value. The rest of an unknown key's line is dropped, with key as
    // scratch space: "note made by hand" loses "made by hand".
    for (std::string key; pin >> key;) {
        if (key == "seed")
            pin >> seed;
        else if (key == "hash")
            pin >> pinned;
        else
            std::getline(pin, key);
    }
    ASSERT_FALSE(pinned.empty()) << "level1-match.pin holds no hash. " << kRepin;
    auto script = engine::ScriptedInput::Load(kData + "level1-match.input");
    ASSERT_TRUE(script) << script.error();

    content::HeadlessMatches run;
    run.seed = seed;
    run.botPlays = false;
    run.script = &script.value();
    std::string lines;
    auto reports = Run(run, &lines);
    ASSERT_EQ(reports.size(), 1u) << "the stored script no longer plays a whole match. " << kRepin
                                  << "\n"
                                  << lines;
    EXPECT_EQ(reports[0].level, 1);
    EXPECT_FALSE(reports[0].timedOut);
    EXPECT_EQ(content::HashText(reports[0].stateHash), pinned)
        << "the replayed level-1 match ended in another state. " << kRepin << "\n"
        << lines;
}

TEST_F(Replay, TheBotsRecordedInputPlaysTheSameMatchesWithoutTheBot) {
    // Two matches, so the script's times have to hold across a scene load.
    content::HeadlessMatches run;
    run.matches = 2;
    run.seed = 21;
    auto recorder = engine::InputRecorder::Open(recordFile);
    ASSERT_TRUE(recorder) << recorder.error();
    run.recorder = &recorder.value();
    std::string played;
    auto reports = Run(run, &played);
    // Closed before the file is loaded below, so that the script is read from a finished
    // recording.
    ASSERT_TRUE(recorder.value().Close()) << recorder.value().error();
    ASSERT_EQ(reports.size(), 2u) << played;
    EXPECT_GT(recorder.value().recorded(), 0);

    auto script = engine::ScriptedInput::Load(recordFile);
    ASSERT_TRUE(script) << script.error();
    // The copy keeps the seed and the two matches; only the source of the input changes.
    content::HeadlessMatches replay = run;
    replay.botPlays = false;
    replay.recorder = nullptr;
    replay.script = &script.value();
    std::string replayed;
    Run(replay, &replayed);
    EXPECT_EQ(replayed, played) << "the same JSON lines, hash and all";
}

}  // namespace
