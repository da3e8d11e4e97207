#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileTransaction.h"
#include "engine/platform/Files.h"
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
    // A won match with three kills; its end saves with the given interruption in place.
    void WinAMatch() {
        Boot();
        MakeGameManager();
        Step(2);
        gm->StartGame();
        for (int i = 0; i < 3; ++i)
            gm->IncreaseCoins(CoinsResource::Kill);
        gm->EndGame(true);
        Simulate(settings->endGameDuration + 0.1f);
    }
};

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        if (!first) {
            TearDown();  // a fresh data folder and scene for each moment
            SetUp();
        }
        first = false;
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
            engine::gSimulateCrashBeforeRename = true;
            Simulate(0.3f);
            engine::gSimulateCrashBeforeRename = false;
        } else {
            engine::FileTransaction::stopAfterStep = c.stopAfter;
            WinAMatch();
            engine::FileTransaction::stopAfterStep = -1;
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
            EXPECT_EQ(f.path().filename().string().find(".tmp."), std::string::npos) << f.path();
    }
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
