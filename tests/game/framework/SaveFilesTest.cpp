/*
 * Checks the two save files on disk: the app record that SA keeps in save.data and the progression
 * record that SaveSystem keeps in dataSave.dat. The tests save through these two classes or plant
 * a file by hand, then look at the file's bytes, the record parsed from them, the log and what a
 * load gives back. SA holds its record in static state, so a test calls SA::Reset before
 * SA::LoadAll to prove that the values come from the file. A file that cannot be taken is reported
 * by the load and copied to ".damaged" by the next save.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/io/Nrbf.h"
#include "engine/platform/Assets.h"
#include "engine/platform/Files.h"
#include "game/framework/RecordFile.h"
#include "game/framework/SA.h"
#include "game/framework/SaveShow.h"
#include "game/framework/SaveSystem.h"
#include "support/TestWorld.h"

using game::Data;
using game::SaveSystem;
using game::framework::SA;

namespace {

class SaveFiles : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // SA's state is static and would carry a level or settings from one test into the next.
        SA::Reset();
    }
    void TearDown() override {
        // The switch is global, and a failed ASSERT leaves a test before its own line that clears
        // it, so it is cleared here too.
        engine::gSimulateCrashBeforeRename = false;
        SA::Reset();
        TestWorld::TearDown();
    }
    static void WriteBytes(const std::string& path, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // when the caller goes on.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Parses the file without SA or SaveSystem, so a test sees what was really written. An ASSERT
    // cannot be used in a function that returns a value: a parse error is recorded as a failure
    // and an empty record returned, which then fails the caller's comparisons as well.
    static engine::nrbf::ClassRecord RecordIn(const std::string& path) {
        auto bytes = engine::ReadFileBytes(path);
        EXPECT_TRUE(bytes);
        auto r = engine::nrbf::Read(*bytes);
        EXPECT_TRUE(r) << r.error();
        return r ? r.value() : engine::nrbf::ClassRecord{};
    }
};

TEST_F(SaveFiles, BothRecordsRoundTripMemberByMemberInTheirOrder) {
    SA::LoadAll();
    SA::saveData() = {7, 0, true, false};
    SA::Save();
    // The constructor takes the three levels, then the coins, then the three prices, while the
    // record holds the coins last: 1234 is the fourth argument here and the seventh member below.
    ASSERT_TRUE(SaveSystem::Save(Data(3, 4, 5, 1234, 450, 220, 280)));
    EXPECT_EQ(SA::savePath(), dataDir + "/save.data");
    EXPECT_EQ(SaveSystem::path(), dataDir + "/dataSave.dat");

    auto app = RecordIn(SA::savePath());
    EXPECT_EQ(app.className, "StandardAssets.SaveData");
    EXPECT_EQ(app.libraryName, game::framework::kLibraryName);
    // The values are typed, so a flag written as a number would fail the comparison just as a
    // wrong value would.
    const std::pair<const char*, engine::nrbf::Value> appMembers[] = {
        {"level", int32_t{7}},
        {"coins", int32_t{0}},
        {"firstTutorialShowed", true},
        {"secondTutorialShowed", false}};
    // Fatal, because the loop below indexes four members.
    ASSERT_EQ(app.members.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(app.members[i].name, appMembers[i].first);
        EXPECT_EQ(app.members[i].value, appMembers[i].second) << app.members[i].name;
    }

    auto prog = RecordIn(SaveSystem::path());
    EXPECT_EQ(prog.className, "Data");
    const std::pair<const char*, int32_t> progMembers[] = {{"castleLevel", 3},
                                                           {"healthLevel", 4},
                                                           {"arrowsLevel", 5},
                                                           {"castleUpgradePrice", 450},
                                                           {"healthUpgradePrice", 220},
                                                           {"arrowsUpgradePrice", 280},
                                                           {"coins", 1234}};
    ASSERT_EQ(prog.members.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(prog.members[i].name, progMembers[i].first);
        EXPECT_EQ(prog.members[i].type(), engine::nrbf::PrimitiveType::Int32);
        EXPECT_EQ(prog.members[i].value, engine::nrbf::Value(progMembers[i].second));
    }

    // Drops the values in memory, so that the load below can only get them from the file.
    SA::Reset();
    SA::LoadAll();
    EXPECT_EQ(SA::saveData(), (game::framework::SaveData{7, 0, true, false}));
    auto back = SaveSystem::Load();
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, Data(3, 4, 5, 1234, 450, 220, 280));
}

TEST_F(SaveFiles, DamagedProgressionIsReportedAndKeptAsideBeforeTheFirstSave) {
    const std::string garbage = "\x00\x01\x00\x00\x00\xff\xff";
    WriteBytes(SaveSystem::path(), std::string(garbage.data(), 7));
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::Load());
    EXPECT_TRUE(log.Contains("Could not reload the data: \"" + SaveSystem::path() + "\""));
    // Loading alone never touches the file.
    EXPECT_EQ(engine::ReadFileBytes(SaveSystem::path())->size(), 7u);
    // The copy is made by the save that would overwrite the file, not by the load that found it
    // damaged.
    EXPECT_FALSE(engine::FileExists(SaveSystem::path() + ".damaged"));

    ASSERT_TRUE(SaveSystem::Save(Data(1, 1, 1, 10, 150, 60, 80)));
    auto aside = engine::ReadFileBytes(SaveSystem::path() + ".damaged");
    ASSERT_TRUE(aside);
    EXPECT_EQ(std::string(aside->begin(), aside->end()), std::string(garbage.data(), 7));
    EXPECT_TRUE(log.Contains(".damaged"));
    EXPECT_EQ(SaveSystem::Load()->coins, 10);
    // The file is good now: later saves make no more copies.
    ASSERT_TRUE(SaveSystem::Save(Data(1, 1, 1, 20, 150, 60, 80)));
    EXPECT_FALSE(engine::FileExists(SaveSystem::path() + ".damaged.1"));
}

// An upgrade level above its track's maximum (INT_MAX, or one past the top) is a damaged save:
// reported with its field, kept aside before the next save, never taken into a match. At the
// maximum it is the player's.
TEST_F(SaveFiles, UpgradeLevelsAboveTheirMaximumAreReportedAsDamaged) {
    // The maximum levels of castle, health and arrows, in the order of Data's first three
    // arguments.
    SaveSystem::SetLimits({8, 10, 10});
    // One saved record and the text its load must log, named by the field at fault.
    struct Case {
        const char* field;
        Data saved;
        const char* said;  // null: read as it is
    };
    const Case cases[] = {
        {"castleLevel", Data(INT32_MAX, 1, 1, 5, 1, 1, 1), "\"castleLevel\" is 2147483647"},
        {"healthLevel", Data(1, 11, 1, 5, 1, 1, 1), "\"healthLevel\" is 11, above its maximum 10"},
        {"arrowsLevel", Data(1, 1, 11, 5, 1, 1, 1), "\"arrowsLevel\" is 11, above its maximum 10"},
        {"every track at its maximum", Data(8, 10, 10, 5, 1, 1, 1), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The copy left by the case before would satisfy the last check of this one. Removing a
        // file that does not exist is no error.
        std::filesystem::remove(SaveSystem::path() + ".damaged");
        // Written straight to the file, so that SaveSystem::Save has no part in preparing the
        // case.
        ASSERT_TRUE(
            engine::WriteFileAtomic(SaveSystem::path(), engine::nrbf::Write(c.saved.ToRecord())));
        engine::LogCapture log;
        auto loaded = SaveSystem::Load();
        if (!c.said) {
            ASSERT_TRUE(loaded);
            EXPECT_EQ(*loaded, c.saved);
            continue;
        }
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(log.Contains(c.said));
        // This save replaces the damaged file, which is when the copy is made.
        ASSERT_TRUE(SaveSystem::Save(Data(1, 1, 1, 10, 150, 60, 80)));
        EXPECT_TRUE(engine::FileExists(SaveSystem::path() + ".damaged")) << "kept aside";
    }
}

TEST_F(SaveFiles, RecordOfAnotherKindIsNotTakenAndNotLost) {
    // The progression record where the app save belongs, and an impossible level.
    ASSERT_TRUE(SaveSystem::Save(Data(2, 2, 2, 99, 1, 1, 1)));
    // copy_file throws when its target exists, so this relies on no app save having been written
    // yet.
    std::filesystem::copy_file(SaveSystem::path(), SA::savePath());
    // A level other than the default, so that the 0 below shows that a failed load resets the
    // record instead of leaving the old values in it.
    SA::saveData().level = 5;
    engine::LogCapture log;
    SA::LoadAll();
    EXPECT_TRUE(log.Contains("SA: cannot read the save \"" + SA::savePath() + "\""));
    EXPECT_EQ(SA::saveData().level, 0);
    SA::Save();
    // The foreign record survives under the new name, still readable as "Data", while the app save
    // takes its proper place.
    EXPECT_EQ(RecordIn(SA::savePath() + ".damaged").className, "Data");
    EXPECT_EQ(RecordIn(SA::savePath()).className, "StandardAssets.SaveData");

    // Level 0 is below the lowest level: the record is well formed and of the right class, and is
    // refused for its value alone.
    auto bad = Data(0, 1, 1, 5, 1, 1, 1).ToRecord();
    ASSERT_TRUE(engine::WriteFileAtomic(SaveSystem::path(), engine::nrbf::Write(bad)));
    EXPECT_FALSE(SaveSystem::Load());
    EXPECT_TRUE(log.Contains("castleLevel"));
}

// A save written before the tutorial flags existed keeps its progress and counts them as not
// shown; a flag of another type is a damaged save, reported and kept aside as any other.
TEST_F(SaveFiles, AnAppSaveWithoutTheTutorialFlagsKeepsItsLevel) {
    engine::nrbf::ClassRecord old("StandardAssets.SaveData", game::framework::kLibraryName);
    // Only two of the four members, as in a save from before the flags.
    old.Add("level", int32_t{4}).Add("coins", int32_t{0});
    ASSERT_TRUE(engine::WriteFileAtomic(SA::savePath(), engine::nrbf::Write(old)));
    engine::LogCapture log;
    SA::LoadAll();
    // This is the wording SA logs for a save it refuses, so its absence means that the missing
    // flags were accepted.
    EXPECT_FALSE(log.Contains("cannot read the save"));
    EXPECT_EQ(SA::saveData(), (game::framework::SaveData{4, 0, false, false}));
    SA::saveData().firstTutorialShowed = true;
    SA::Save();
    EXPECT_EQ(RecordIn(SA::savePath()).members.size(), 4u) << "saved again with the flags";

    // The old record again, now with the flag as an Int32 of 1. It is not converted to true: the
    // type itself has to match.
    old.Add("firstTutorialShowed", int32_t{1});
    ASSERT_TRUE(engine::WriteFileAtomic(SA::savePath(), engine::nrbf::Write(old)));
    SA::Reset();
    SA::LoadAll();
    EXPECT_TRUE(log.Contains("firstTutorialShowed is not a Boolean"));
}

TEST_F(SaveFiles, CrashBeforeTheRenameLeavesTheOldFileReadable) {
    SA::LoadAll();
    ASSERT_TRUE(SaveSystem::Save(Data(2, 3, 4, 100, 300, 100, 130)));
    SA::saveData().level = 3;
    SA::Save();
    // From here on both saves stop before the new file takes the old one's name.
    engine::gSimulateCrashBeforeRename = true;
    EXPECT_FALSE(SaveSystem::Save(Data(5, 5, 5, 999, 1, 1, 1)));
    SA::saveData().level = 4;
    // The result is not looked at here; the level read back at the end tells whether the old file
    // survived.
    SA::Save();
    engine::gSimulateCrashBeforeRename = false;
    EXPECT_EQ(*SaveSystem::Load(), Data(2, 3, 4, 100, 300, 100, 130));
    SA::Reset();
    SA::LoadAll();
    // 3 is the level of the last completed save; 4 never reached the file.
    EXPECT_EQ(SA::saveData().level, 3);
}

TEST_F(SaveFiles, WithSavingOffTheAppRecordIsNeitherReadNorWritten) {
    SA::LoadAll();  // the shipped "SettingsData" keeps saving on
    ASSERT_TRUE(SA::Settings.loadSettings.loadSaveData);
    SA::saveData().level = 4;
    // Level 4 goes to disk while saving is on. It is the value that must outlive everything done
    // with saving off.
    SA::Save();

    // A separate asset root holding nothing but a settings file with saving switched off.
    auto assets = std::filesystem::path(dataDir) / "assets";
    std::filesystem::create_directories(assets / "settings");
    std::ofstream(assets / "settings" / "SettingsData.json")
        << R"({"loadSettings": {"loadSaveData": false}, "otherSettings": {"haptics": false}})";
    std::string oldRoot = engine::Assets::root();
    // The root is global, so it is swapped just for the one load that must read these settings and
    // put back right after.
    engine::Assets::SetRoot(assets.string());
    SA::Reset();
    SA::LoadAll();
    engine::Assets::SetRoot(oldRoot);
    // Haptics are off only in the settings written above, so this proves that the load read them.
    EXPECT_FALSE(SA::Settings.otherSettings.haptics);
    EXPECT_EQ(SA::saveData().level, 0);  // level 1 is played again
    SA::saveData().level = 9;
    // Must write nothing: were saving still on, the load below would find 9 instead of 4.
    SA::Save();
    // The shipped settings are loaded again with the old root, which turns reading the app save
    // back on.
    SA::Reset();
    SA::LoadAll();
    EXPECT_EQ(SA::saveData().level, 4);
}

// The command returns 0 when what it found could be shown, 1 when a file cannot be read or a named
// one is missing, and 2 for a subcommand it does not know. Records go to the first stream and
// complaints to the second.
TEST_F(SaveFiles, SaveShowPrintsTheRecordOrTheParseError) {
    ASSERT_TRUE(SaveSystem::Save(Data(3, 4, 5, 1234, 450, 220, 280)));
    std::ostringstream out, err;
    EXPECT_EQ(
        game::framework::RunSaveCommand({"save", "show", SaveSystem::path()}, dataDir, out, err),
        0);
    auto json = nlohmann::json::parse(out.str());
    EXPECT_EQ(json["class"], "Data");
    EXPECT_EQ(json["library"], game::framework::kLibraryName);
    EXPECT_EQ(json["members"][6]["name"], "coins");
    EXPECT_EQ(json["members"][6]["type"], "Int32");
    EXPECT_EQ(json["members"][6]["value"], 1234);

    WriteBytes(SA::savePath(), "not a save");
    std::ostringstream out2, err2;
    EXPECT_EQ(
        game::framework::RunSaveCommand({"save", "show", SA::savePath()}, dataDir, out2, err2), 1);
    EXPECT_NE(err2.str().find("cannot be read"), std::string::npos);
    EXPECT_TRUE(out2.str().empty());

    // Without a file: both files of the data folder.
    std::ostringstream out3, err3;
    // One unreadable file makes the result 1 but does not keep the good one from being printed.
    EXPECT_EQ(game::framework::RunSaveCommand({"save", "show"}, dataDir, out3, err3), 1);
    EXPECT_NE(out3.str().find("\"Data\""), std::string::npos);
    EXPECT_NE(err3.str().find(SA::savePath()), std::string::npos);
    std::filesystem::remove(SA::savePath());
    std::ostringstream out4, err4;
    // With no file named, a missing save is mentioned but is not an error, since a player may not
    // have one yet.
    EXPECT_EQ(game::framework::RunSaveCommand({"save", "show"}, dataDir, out4, err4), 0);
    EXPECT_NE(err4.str().find("no such file"), std::string::npos);

    std::ostringstream out5, err5;
    EXPECT_EQ(game::framework::RunSaveCommand({"save", "load"}, dataDir, out5, err5), 2);
    // The same absence is an error when the file was asked for by name.
    EXPECT_EQ(
        game::framework::RunSaveCommand({"save", "show", dataDir + "/none"}, dataDir, out5, err5),
        1);
}

}  // namespace
