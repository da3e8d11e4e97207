#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/base/Log.h"
#include "engine/io/Nrbf.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileTransaction.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SaveWriter.h"
#include "game/framework/RecordFile.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "support/TestWorld.h"

using game::Data;
using game::SaveSystem;
using game::framework::SA;

namespace {

// Holds the writer's thread before each save it writes until the test lets it go.
class Gate {
  public:
    void Arrive() {
        std::unique_lock lock(m_);
        ++arrived_;
        cv_.notify_all();
        cv_.wait(lock, [&] { return open_; });
    }
    void AwaitArrivals(int n) {
        std::unique_lock lock(m_);
        cv_.wait(lock, [&] { return arrived_ >= n; });
    }
    void Open() {
        std::lock_guard lock(m_);
        open_ = true;
        cv_.notify_all();
    }
    int arrived() {
        std::lock_guard lock(m_);
        return arrived_;
    }

  private:
    std::mutex m_;
    std::condition_variable cv_;
    int arrived_ = 0;
    bool open_ = false;
};

class SaveWriting : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        engine::UseSaveWriter(engine::MakeBackgroundSaveWriter());
        engine::gBeforeSaveWrite = [this](const engine::SaveJob&) { gate.Arrive(); };
    }
    void TearDown() override {
        gate.Open();
        engine::Saves().Flush();
        engine::FileTransaction::failAtStep = -1;
        engine::gSimulateCrashBeforeRename = false;
        TestWorld::TearDown();
    }
    // The level the app save holds on disk, read past the writer; -1 when there is none.
    int LevelOnDisk() {
        auto bytes = engine::ReadFileBytes(SA::savePath());
        if (!bytes) return -1;
        auto record = engine::nrbf::Read(*bytes);
        auto data = record ? game::framework::SaveData::FromRecord(record.value())
                           : engine::Result<game::framework::SaveData>::Fail(record.error());
        EXPECT_TRUE(data) << data.error();
        return data ? data.value().level : -1;
    }
    // The app save with `level`, in one transaction with `note` as its log line.
    bool SaveLevel(int level, const std::string& note) {
        SA::saveData().level = level;
        return game::framework::SaveTogether([] { return SA::Save(); }, note);
    }
    Gate gate;
};

// The records are taken as they are when the save is asked for: what the game changes while
// the write waits is not in it, and the game reads its own save back before it is on disk.
TEST_F(SaveWriting, TheRecordsAsAskedForAreWrittenAndReadBackBeforeTheyAreOnDisk) {
    SA::LoadAll();
    ASSERT_TRUE(SaveLevel(3, "the first"));
    gate.AwaitArrivals(1);
    ASSERT_TRUE(SaveSystem::Save(Data(2, 3, 4, 321, 300, 100, 130)));
    SA::saveData().level = 4;  // after the request: not saved
    EXPECT_EQ(LevelOnDisk(), -1) << "the write waits on its own thread";

    auto read = game::framework::ReadRecordFile(SA::savePath());
    ASSERT_TRUE(read && read.value());
    EXPECT_EQ(game::framework::SaveData::FromRecord(*read.value()).value().level, 3);
    auto data = SaveSystem::Load();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->coins, 321) << "the waiting save is read, not the missing file";

    gate.Open();
    engine::Saves().Flush();
    EXPECT_EQ(LevelOnDisk(), 3);
    EXPECT_EQ(SaveSystem::Load()->coins, 321);
    EXPECT_FALSE(engine::FileExists(dataDir + "/" + engine::FileTransaction::kJournalName));
}

// Saves asked for while one is written join into one write: each file as last asked for, and
// only the last state's line in the log.
TEST_F(SaveWriting, SavesAskedForDuringAWriteJoinIntoTheNextOne) {
    SA::LoadAll();
    engine::LogCapture log;
    ASSERT_TRUE(SaveLevel(1, "state one"));
    gate.AwaitArrivals(1);
    ASSERT_TRUE(SaveLevel(2, "state two"));
    ASSERT_TRUE(SaveSystem::Save(Data(1, 1, 1, 50, 100, 100, 100)));  // another file
    ASSERT_TRUE(SaveLevel(3, "state three"));
    EXPECT_EQ(engine::Saves().submitted(), 4u);
    EXPECT_EQ(engine::Saves().finished(), 0u);

    gate.Open();
    engine::Saves().Flush();
    EXPECT_EQ(gate.arrived(), 2) << "two writes for four saves";
    EXPECT_EQ(engine::Saves().finished(), 4u);
    EXPECT_EQ(LevelOnDisk(), 3);
    EXPECT_EQ(SaveSystem::Load()->coins, 50) << "a file of a joined save is kept";
    EXPECT_TRUE(log.Contains("state one"));
    EXPECT_FALSE(log.Contains("state two")) << "never written as such";
    EXPECT_EQ(log.Count("state three"), 1);
}

// A quit waits for the save under way: the game lets go of its folder with the save on disk.
TEST_F(SaveWriting, AQuitWaitsForTheWriteUnderWay) {
    SA::LoadAll();
    ASSERT_TRUE(SaveLevel(7, "before the quit"));
    gate.AwaitArrivals(1);
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gate.Open();
    });
    world->Quit();
    const int onDisk = LevelOnDisk();
    later.join();
    EXPECT_EQ(onDisk, 7);
}

// A write that fails on the writer's thread is told at the next frame, once, naming the folder
// and why; the save waiting behind it is dropped (the journal is still due to replace files),
// nothing more is taken, and the next start finishes the failed save from its journal.
TEST_F(SaveWriting, AFailedWriteIsToldAtTheNextFrameAndNothingAfterItIsWritten) {
    std::vector<std::string> told;
    engine::DataFolder::onSavingFailed = [&](const std::string& why) { told.push_back(why); };
    SA::LoadAll();
    engine::FileTransaction::failAtStep = 2;  // the journal is written, save.data is not
    ASSERT_TRUE(SaveLevel(5, "fails"));
    engine::FileTransaction::failAtStep = -1;
    gate.AwaitArrivals(1);
    ASSERT_TRUE(SaveLevel(6, "waits behind it"));
    gate.Open();
    engine::Saves().Flush();
    EXPECT_TRUE(told.empty()) << "told on the main thread, not the writer's";

    Step();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(dataDir), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("No space left on device"), std::string::npos) << told[0];
    EXPECT_TRUE(engine::DataFolder::savingFailed());
    EXPECT_EQ(LevelOnDisk(), -1) << "the waiting save did not land beside the journal";
    EXPECT_TRUE(engine::FileExists(dataDir + "/" + engine::FileTransaction::kJournalName));
    EXPECT_FALSE(engine::Saves().Submit({dataDir, {{"save.data", {1, 2, 3}}}, "", -1, -1}));
    Step();
    EXPECT_EQ(told.size(), 1u) << "told once";

    EXPECT_EQ(engine::DataFolder::Init(dataDir), engine::DataFolder::State::Usable);
    EXPECT_EQ(LevelOnDisk(), 5);
}

// The preferences go through the writer too: read back before they are on disk, and a write
// of them that fails stops no saving (it never did: the file keeps its last values).
TEST_F(SaveWriting, PreferencesAreReadBackBeforeTheyAreOnDiskAndTheirFailureStopsNoSave) {
    const std::string prefs = engine::Preferences::filePath();
    engine::Preferences::SetInt("LastLevel", 4);
    gate.AwaitArrivals(1);
    EXPECT_FALSE(engine::FileExists(prefs));
    engine::Preferences::Unload();
    EXPECT_EQ(engine::Preferences::GetInt("LastLevel", 1), 4);
    gate.Open();
    engine::Saves().Flush();
    auto text = engine::ReadFileText(prefs);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"LastLevel\": 4"), std::string::npos) << *text;

    engine::gSimulateCrashBeforeRename = true;
    engine::Preferences::SetInt("LastLevel", 5);
    engine::Saves().Flush();
    engine::gSimulateCrashBeforeRename = false;
    Step();
    EXPECT_FALSE(engine::DataFolder::savingFailed());
    EXPECT_NE(engine::ReadFileText(prefs)->find("\"LastLevel\": 4"), std::string::npos);
    SA::LoadAll();
    ASSERT_TRUE(SaveLevel(2, "after it"));
    engine::Saves().Flush();
    EXPECT_EQ(LevelOnDisk(), 2);
}

}  // namespace
