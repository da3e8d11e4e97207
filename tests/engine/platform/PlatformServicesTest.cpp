#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ScriptedInput.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class Platform : public TestWorld {};

TEST_F(Platform, PreferencesSurviveARestart) {
    Preferences::SetInt("LastLevel", 4);
    Preferences::SetFloat("volume", 0.5f);
    Preferences::SetString("name", "keep");
    Preferences::Unload();  // as a new run of the program would
    EXPECT_EQ(Preferences::GetInt("LastLevel"), 4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("name"), "keep");
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    EXPECT_FALSE(std::filesystem::exists(Preferences::filePath() + ".tmp"));
}

TEST_F(Platform, DamagedPreferencesAreLoggedReadAsEmptyAndKeptAside) {
    WriteFileAtomic(Preferences::filePath(), std::string("{\"LastLevel\": 3, broken"));
    Preferences::Unload();
    LogCapture capture;
    EXPECT_EQ(Preferences::GetInt("LastLevel", -1), -1);
    EXPECT_TRUE(capture.Contains("damaged"));
    EXPECT_TRUE(std::filesystem::exists(Preferences::filePath() + ".damaged"));
    Preferences::SetInt("LastLevel", 5);
    Preferences::Unload();
    EXPECT_EQ(Preferences::GetInt("LastLevel"), 5);
}

TEST_F(Platform, CrashBeforeRenameLeavesTheOldFile) {
    std::string path = dataDir + "/file.txt";
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    gSimulateCrashBeforeRename = true;
    EXPECT_FALSE(WriteFileAtomic(path, std::string("new")));
    gSimulateCrashBeforeRename = false;
    EXPECT_EQ(*ReadFileText(path), "old");
}

TEST_F(Platform, AssetErrorsNameThePath) {
    std::string root = dataDir + "/assets";
    std::filesystem::create_directories(root + "/Levels");
    std::ofstream(root + "/Levels/Level 3.json") << "{\"arrows\": 3}";
    std::ofstream(root + "/Levels/Bad.json") << "{\"arrows\": ";
    std::string old = Assets::root();
    Assets::SetRoot(root);
    auto ok = Assets::LoadJson("Levels/Level 3");
    ASSERT_TRUE(ok);
    EXPECT_EQ((*ok)["arrows"], 3);
    auto missing = Assets::LoadJson("Levels/Level 99");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("Levels/Level 99"), std::string::npos);
    auto bad = Assets::LoadJson("Levels/Bad");
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.error().find("malformed"), std::string::npos);
    EXPECT_FALSE(Assets::LoadJson("../outside"));
    Assets::SetRoot(old);
}

TEST_F(Platform, DataFolderOrder) {
    EXPECT_EQ(DataFolder::Resolve("/given/dir/"), "/given/dir");
    setenv("KEEPFALL_DATA_DIR", "/env/dir", 1);
    EXPECT_EQ(DataFolder::Resolve(""), "/env/dir");
    unsetenv("KEEPFALL_DATA_DIR");
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(DataFolder::Resolve(""), "/xdg/keepfall");
    unsetenv("XDG_DATA_HOME");
}

TEST_F(Platform, ScriptedPointerDrivesTheInputLikeAFinger) {
    auto script = ScriptedInput::Parse(
        "# a short drag\n"
        "0.0 down 100 200\n"
        "0.05 move 100 150\n"
        "0.1 up 100 150\n"
        "0.1 key keypad1\n");
    ASSERT_TRUE(script) << script.error();
    ScriptedInput s = std::move(script).value();
    std::vector<std::string> seen;
    for (int f = 0; f < 10; ++f) {
        s.Feed(Time::unscaledTime + 1.f / 60.f);
        Step(1);
        if (Input::GetMouseButtonDown(0)) seen.push_back("down");
        if (Input::GetMouseButtonUp(0)) seen.push_back("up");
        if (Input::GetKeyDown(KeyCode::Keypad1)) seen.push_back("key");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "key"}));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 150));
    EXPECT_FALSE(ScriptedInput::Parse("0.1 jump 3 4"));
    EXPECT_FALSE(ScriptedInput::Parse("0.1 down 3"));
    EXPECT_FALSE(ScriptedInput::Parse("0.1 key nosuchkey"));
}

TEST_F(Platform, FirstFingerActsAsTheMouse) {
    InputEvent e;
    e.kind = InputEvent::Kind::FingerDown;
    e.fingerId = 3;
    e.position = {10, 20};
    Input::Queue(e);
    Step(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    e.kind = InputEvent::Kind::FingerUp;
    Input::Queue(e);
    Step(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

}  // namespace
