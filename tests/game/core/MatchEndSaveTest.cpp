#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileTransaction.h"
#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"
#include "game/core/MatchSceneFixture.h"
#include "game/framework/SaveSystem.h"

using game::CoinsResource;
using game::SaveSystem;
using game::framework::SA;

namespace {

class MatchEndSave : public MatchScene {
  protected:
    void TearDown() override {
        engine::FileTransaction::stopAfterStep = -1;
        engine::FileTransaction::failAtStep = -1;
        engine::gSimulateCrashBeforeRename = false;
        MatchScene::TearDown();
    }
    struct Progress {
        int level, coins;
        bool operator==(const Progress&) const = default;
    };
    // What the next start reads: the data folder is opened again (finishing or dropping an
    // interrupted save), then both files are loaded as the loader and the match do.
    Progress NextStart() {
        EXPECT_EQ(engine::DataFolder::Init(dataDir), engine::DataFolder::State::Usable);
        SA::Reset();
        SA::LoadAll();
        auto data = SaveSystem::Load();
        EXPECT_TRUE(data);
        return {SA::saveData().level, data ? data->coins : -1};
    }
    // A won match with three kills; its end saves with the given interruption in place (a
    // kill after a step, or a failed write at one).
    void WinAMatch(int stopAfter = -1, int failAt = -1) {
        Boot();
        MakeGameManager();
        Step(2);
        gm->StartGame();
        // The saves before the match end are on disk: the steps below are the match end's.
        engine::Saves().Flush();
        engine::FileTransaction::stopAfterStep = stopAfter;
        engine::FileTransaction::failAtStep = failAt;
        for (int i = 0; i < 3; ++i)
            gm->IncreaseCoins(CoinsResource::Kill);
        gm->EndGame(true);
        Simulate(settings->endGameDuration + 0.1f);
        engine::FileTransaction::stopAfterStep = -1;
        engine::FileTransaction::failAtStep = -1;
        // The background writer's save is done by the next frame after it is on disk.
        engine::Saves().Flush();
        Step();
    }
    // Saves written at once, or on the writer's thread as the game writes them.
    static void UseWriter(bool background) {
        engine::UseSaveWriter(background ? engine::MakeBackgroundSaveWriter() : nullptr);
    }
    static constexpr bool kWriters[] = {false, true};
};

// A quit (window closed, SIGTERM, Ctrl-C) at any moment of a match's end saves the level and the
// coins of one moment: during the end delay it is the match end itself, so the next start never
// replays a level whose win is already paid.
TEST_F(MatchEndSave, AQuitAtAnyMomentOfTheEndSavesOneStateAndNeverPaysTwice) {
    struct Case {
        const char* moment;
        bool win;
        float afterEnd;  // seconds from the end to the quit
    };
    const Case cases[] = {
        {"a win, at once", true, 0.f},          {"a win, within the end delay", true, 1.f},
        {"a win, after its save", true, 3.f},   {"a loss, within the end delay", false, 1.f},
        {"a loss, after its save", false, 3.f},
    };
    maxLevelCoin = 90;
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        if (!first) {
            TearDown();
            SetUp();
            maxLevelCoin = 90;
        }
        first = false;
        Boot();
        MakeGameManager();
        Step(2);
        gm->StartGame();
        for (int i = 0; i < 3; ++i)
            gm->IncreaseCoins(CoinsResource::Kill);
        gm->EndGame(c.win);
        Simulate(c.afterEnd);
        // A unit of the opponent dying after the end pays nothing: the match is counted.
        gm->IncreaseCoins(CoinsResource::Kill);
        const int coins = gm->coins;
        world->Quit();
        const Progress expected =
            c.win ? Progress{1, 15 + 15 + settings->coinsPerWin} : Progress{0, 15 + 90 / 3};
        EXPECT_EQ(coins, expected.coins);
        EXPECT_EQ(NextStart(), expected);
    }
}

// Going to the background (a hidden tab, a phone's home button) during the end delay saves the
// match end as a quit does; when the delay is over its panel opens and nothing is paid again.
TEST_F(MatchEndSave, GoingToTheBackgroundDuringTheEndDelaySavesTheEndOnce) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "a win" : "a loss");
        if (!win) {
            TearDown();
            SetUp();
        }
        maxLevelCoin = 90;
        Boot();
        MakeGameManager();
        Step(2);
        gm->StartGame();
        for (int i = 0; i < 3; ++i)
            gm->IncreaseCoins(CoinsResource::Kill);
        gm->EndGame(win);
        Simulate(1.f);
        world->EnterBackground();
        const Progress expected =
            win ? Progress{1, 15 + 15 + settings->coinsPerWin} : Progress{0, 15 + 90 / 3};
        EXPECT_EQ(SA::saveData().level, expected.level) << "saved at once";
        EXPECT_EQ(SaveSystem::Load()->coins, expected.coins);
        Simulate(settings->endGameDuration);
        EXPECT_TRUE(PanelShown(win ? game::PanelType::win : game::PanelType::lose));
        EXPECT_EQ(SA::saveData().level, expected.level) << "the level counted once";
        world->Quit();
        EXPECT_EQ(NextStart(), expected);
    }
}

// A write that fails at any step of the match end stops the commit, keeps the journal where it
// was written, tells the player once and saves nothing more in the run: the next start reads
// the state before the match (nothing reached the disk) or after it (the journal did), never a
// mix, and the match played on in the same run starts from the game's own state.
TEST_F(MatchEndSave, AFailedWriteAtAnyStepStopsSavingAndTheNextStartReadsOneState) {
    const Progress before{0, 0};
    const Progress after{1, 15 + 15 + settings->coinsPerWin};
    struct Case {
        const char* step;
        int failAt;
        bool failed;  // told to the player
        Progress expected;
    };
    const Case cases[] = {
        {"the journal", 1, true, before},
        {"save.data", 2, true, after},
        {"dataSave.dat", 3, true, after},
        {"the journal's removal (the files are whole)", 4, false, after},
    };
    bool first = true;
    for (bool background : kWriters)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.step);
            SCOPED_TRACE(background ? "the background writer" : "written at once");
            if (!first) {
                TearDown();
                SetUp();
            }
            first = false;
            UseWriter(background);
            std::vector<std::string> told;
            engine::DataFolder::onSavingFailed = [&](const std::string& why) {
                told.push_back(why);
            };
            WinAMatch(-1, c.failAt);
            ASSERT_EQ(told.size(), c.failed ? 1u : 0u);
            EXPECT_EQ(engine::DataFolder::savingFailed(), c.failed);
            if (c.failed) {
                EXPECT_NE(told[0].find(dataDir), std::string::npos) << told[0];
                EXPECT_NE(told[0].find("No space left on device"), std::string::npos) << told[0];
            }
            EXPECT_EQ(engine::FileExists(dataDir + "/" + engine::FileTransaction::kJournalName),
                      c.failAt >= 2);

            // The next match of the run, with a purchase and a quit: nothing reaches the disk
            // after a failure, and the match starts from the level and coins the game holds.
            const int coins = gm->coins;
            world->Destroy(&gm->gameObject());
            Step();
            MakeGameManager();
            Step(2);
            EXPECT_EQ(gm->coins, coins);
            EXPECT_EQ(SA::saveData().level, 1);
            gm->StartGame();
            gm->EndGame(true);
            Simulate(settings->endGameDuration + 0.1f);
            world->Quit();
            EXPECT_EQ(told.size(), c.failed ? 1u : 0u) << "told once";
            const Progress twoWins{2, after.coins + settings->coinsPerWin};
            EXPECT_EQ(NextStart(), c.failed ? c.expected : twoWins);
        }
}

// A purchase reaches the disk shortly after it is made, once for a run of taps, without
// waiting for PLAY or a quit.
TEST_F(MatchEndSave, PurchasesAreSavedShortlyAfterTheyAreMade) {
    ASSERT_TRUE(SaveSystem::Save(game::Data(1, 1, 1, 100000, 100, 100, 100)));
    Boot();
    MakeGameManager();
    Step(2);
    gm->UpgradeArrows();
    Step();
    gm->UpgradeCastle();
    EXPECT_EQ(SaveSystem::Load()->arrowsLevel, 1) << "a run of taps is saved once, after it";
    Simulate(game::GameManager::kPurchaseSaveDelay + 0.1f);
    auto saved = SaveSystem::Load();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->arrowsLevel, 2);
    EXPECT_EQ(saved->castleLevel, 2);
    EXPECT_EQ(saved->coins, gm->coins);
    EXPECT_LT(saved->coins, 100000);
}

// The match end writes the journal, save.data, dataSave.dat, then removes the journal. Stopped
// after any step, the next start reads the state before the match or the one after it.
TEST_F(MatchEndSave, AKillAtAnyStepLeavesTheStateBeforeOrAfterTheMatch) {
    const Progress before{0, 0};
    const Progress after{1, 15 + 15 + settings->coinsPerWin};
    struct Case {
        const char* moment;
        int stopAfter;   // FileTransaction step; -1 with the journal's rename left out
        bool mixOnDisk;  // the files themselves disagree until the next start
        Progress expected;
    };
    const Case cases[] = {
        {"the journal written, not yet renamed", -1, false, before},
        {"the journal in place", 1, false, after},
        {"save.data written", 2, true, after},
        {"both files written, the journal left", 3, false, after},
    };
    bool first = true;
    for (bool background : kWriters)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.moment);
            SCOPED_TRACE(background ? "the background writer" : "written at once");
            if (!first) {
                TearDown();  // a fresh data folder and scene for each moment
                SetUp();
            }
            first = false;
            UseWriter(background);
            if (c.stopAfter < 0) {
                // The first write of the match end is the journal's.
                Boot();
                MakeGameManager();
                Step(2);
                gm->StartGame();
                for (int i = 0; i < 3; ++i)
                    gm->IncreaseCoins(CoinsResource::Kill);
                gm->EndGame(true);
                Simulate(settings->endGameDuration - 0.2f);
                engine::Saves().Flush();
                engine::gSimulateCrashBeforeRename = true;
                Simulate(0.3f);
                engine::Saves().Flush();
                engine::gSimulateCrashBeforeRename = false;
            } else {
                WinAMatch(c.stopAfter);
            }
            if (c.mixOnDisk) {
                // Read without the recovery: the new level beside the old coins.
                SA::Reset();
                SA::LoadAll();
                EXPECT_EQ(SA::saveData().level, 1);
                EXPECT_EQ(SaveSystem::Load()->coins, 0);
            }
            EXPECT_EQ(NextStart(), c.expected);
            EXPECT_FALSE(engine::FileExists(dataDir + "/" + engine::FileTransaction::kJournalName));
            for (const auto& f : std::filesystem::directory_iterator(dataDir))
                EXPECT_EQ(f.path().filename().string().find(".tmp."), std::string::npos)
                    << f.path();
        }
}

// Levels have no last number: a win at the largest count the record holds keeps it, and the
// save reads back as the player's own, not as a damaged file.
TEST_F(MatchEndSave, AWinAtTheLargestLevelCountKeepsItAndTheSaveReadsBack) {
    Boot();
    SA::saveData().level = INT32_MAX;
    MakeGameManager();
    Step(2);
    gm->StartGame();
    gm->EndGame(true);
    Simulate(settings->endGameDuration + 0.1f);
    engine::LogCapture log;
    EXPECT_EQ(NextStart(), (Progress{INT32_MAX, settings->coinsPerWin}));
    EXPECT_FALSE(log.Contains("cannot read"));
    EXPECT_FALSE(engine::FileExists(dataDir + "/save.data.damaged"));
}

TEST_F(MatchEndSave, AnOldDataFolderWithoutAJournalLoadsAsBefore) {
    ASSERT_TRUE(SaveSystem::Save(game::Data(2, 3, 4, 321, 300, 100, 130)));
    SA::LoadAll();
    SA::saveData().level = 5;
    SA::Save();
    EXPECT_EQ(NextStart(), (Progress{5, 321}));
}

TEST_F(MatchEndSave, ADamagedJournalIsSetAsideAndTheSavesStand) {
    ASSERT_TRUE(SaveSystem::Save(game::Data(2, 3, 4, 321, 300, 100, 130)));
    std::string journal = dataDir + "/" + engine::FileTransaction::kJournalName;
    ASSERT_TRUE(engine::WriteFileAtomic(journal, std::string("keepfall save journal 1\nsave")));
    engine::LogCapture log;
    EXPECT_EQ(NextStart().coins, 321);
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_TRUE(engine::FileExists(journal + ".damaged"));
    EXPECT_FALSE(engine::FileExists(journal));
}

TEST(SaveJournal, EncodesAndDecodesEveryEntryAndRefusesTruncation) {
    using Entry = engine::FileTransaction::Entry;
    std::vector<Entry> entries{{"save.data", {1, 2, '\n', 0}}, {"dataSave.dat", {}}};
    auto bytes = engine::FileTransaction::EncodeJournal(entries);
    std::vector<Entry> back;
    ASSERT_TRUE(engine::FileTransaction::DecodeJournal(bytes, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "save.data");
    EXPECT_EQ(back[0].bytes, entries[0].bytes);
    EXPECT_TRUE(back[1].bytes.empty());
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<long>(cut));
        EXPECT_FALSE(engine::FileTransaction::DecodeJournal(part, back)) << cut;
    }
    // Names are plain file names: a journal never writes outside its folder.
    auto outside = engine::FileTransaction::EncodeJournal({{"../x", {1}}});
    EXPECT_FALSE(engine::FileTransaction::DecodeJournal(outside, back));
}

}  // namespace
