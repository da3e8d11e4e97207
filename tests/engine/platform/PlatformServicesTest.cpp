/*
 * Covers what the engine keeps on disk and what it takes in as input. Storage tests write real
 * files, then load them again to show that the answer comes from the file and not from memory.
 * Input tests queue events and call Step before reading buttons and touches, because a frame turns
 * the queue into that state. InputRecorder takes the queued events before the Step and writes them
 * as a text script, which ScriptedInput later feeds back into the queue. Some of the state is
 * static or process-wide, so the tests that change it undo the change.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/platform/Assets.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputRecorder.h"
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
    // Drops the values held in memory, so the reads below have to come from the file.
    Preferences::Unload();  // as a new run of the program would
    EXPECT_EQ(Preferences::GetInt("LastLevel"), 4);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("volume"), 0.5f);
    EXPECT_EQ(Preferences::GetString("name"), "keep");
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    // No temporary file may remain once the values are saved.
    EXPECT_FALSE(std::filesystem::exists(Preferences::filePath() + ".tmp"));
}

TEST_F(Platform, DamagedPreferencesAreLoggedReadAsEmptyAndKeptAside) {
    ASSERT_TRUE(WriteFileAtomic(Preferences::filePath(), std::string("{\"LastLevel\": 3, broken")));
    Preferences::Unload();
    // The capture must exist before the next read, since that read loads the file and logs the
    // damage.
    LogCapture capture;
    // The text still shows LastLevel as 3, but a file that does not parse is discarded whole, so
    // the default of -1 comes back.
    EXPECT_EQ(Preferences::GetInt("LastLevel", -1), -1);
    EXPECT_TRUE(capture.Contains("damaged"));
    EXPECT_TRUE(std::filesystem::exists(Preferences::filePath() + ".damaged"));
    // Saving must work again after the damaged file was set aside.
    Preferences::SetInt("LastLevel", 5);
    Preferences::Unload();
    EXPECT_EQ(Preferences::GetInt("LastLevel"), 5);
}

TEST_F(Platform, CrashBeforeRenameLeavesTheOldFile) {
    std::string path = dataDir + "/file.txt";
    ASSERT_TRUE(WriteFileAtomic(path, std::string("old")));
    gSimulateCrashBeforeRename = true;
    // EXPECT rather than ASSERT, so a failure here still reaches the next line. If the flag stayed
    // set, later atomic writes in this process would fail too.
    EXPECT_FALSE(WriteFileAtomic(path, std::string("new")));
    gSimulateCrashBeforeRename = false;
    EXPECT_EQ(*ReadFileText(path), "old");
}

TEST_F(Platform, AssetErrorsNameThePath) {
    std::string root = dataDir + "/assets";
    std::filesystem::create_directories(root + "/Levels");
    // The unnamed stream closes at the end of the statement, so the text is on disk before it is
    // loaded.
    std::ofstream(root + "/Levels/Level 3.json") << "{\"arrows\": 3}";
    std::ofstream(root + "/Levels/Bad.json") << "{\"arrows\": ";
    std::string old = Assets::root();
    Assets::SetRoot(root);
    // Names are given without the extension: this one reads "Levels/Level 3.json" below the root.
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
    // A folder passed in is used as it is, less its trailing slash. With an empty one the
    // environment decides, and only the XDG_DATA_HOME form gets "/keepfall" appended.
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
        // Feeds up to the time the coming frame will reach, so events due in that frame are queued
        // before Step applies them. Ten frames cover about 0.167 s, past the last event at 0.1.
        s.Feed(Time::unscaledTime + 1.f / 60.f);
        Step(1);
        if (Input::GetMouseButtonDown(0)) seen.push_back("down");
        if (Input::GetMouseButtonUp(0)) seen.push_back("up");
        if (Input::GetKeyDown(KeyCode::Keypad1)) seen.push_back("key");
    }
    // The release and the key share the time 0.1. Their order here comes from the order of the
    // checks in the loop.
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "key"}));
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 150));
    // An unknown verb, a missing coordinate and an unknown key name each make the whole parse
    // fail.
    EXPECT_FALSE(ScriptedInput::Parse("0.1 jump 3 4"));
    EXPECT_FALSE(ScriptedInput::Parse("0.1 down 3"));
    EXPECT_FALSE(ScriptedInput::Parse("0.1 key nosuchkey"));
}

TEST_F(Platform, RecordedInputReadsBackAsTheSameScript) {
    const std::string file = dataDir + "/input.txt";
    // Open does not create missing folders.
    std::filesystem::create_directories(dataDir);
    auto opened = InputRecorder::Open(file);
    ASSERT_TRUE(opened) << opened.error();
    InputRecorder rec = std::move(opened).value();
    using K = InputEvent::Kind;
    const auto finger = [](K kind, int id, Vector2 p) {
        InputEvent e;
        e.kind = kind;
        e.fingerId = id;
        e.position = p;
        return e;
    };
    // Frame 1: a press at a position no short decimal holds, and a key.
    Input::PointerDown({270.123456f, 1.f / 3.f});
    Input::KeyDown(KeyCode::Keypad1);
    // Capture reads the queue, so it must run before Step empties it.
    rec.Capture(1.0 / 60.0);
    Step(1);
    // Frame 2000: a second pointer button (no form in a script), then a finger and a second
    // finger; the first finger is written as the pointer it drives.
    Input::Queue({K::PointerDown, {5.f, 5.f}, 1});
    Input::Queue(finger(K::FingerDown, 7, {10.f, 20.f}));
    Input::Queue(finger(K::FingerDown, 8, {99.f, 99.f}));
    Input::Queue(finger(K::FingerUp, 7, {11.f, 21.f}));
    rec.Capture(2000.0 / 60.0);
    ASSERT_TRUE(rec.Close()) << rec.error();
    // Six events were queued. The second button and the second finger are left out, which leaves
    // two from each frame.
    EXPECT_EQ(rec.recorded(), 4);

    auto loaded = ScriptedInput::Load(file);
    ASSERT_TRUE(loaded) << loaded.error();
    const auto& events = loaded->events();
    ASSERT_EQ(events.size(), 4u);
    const struct {
        double time;
        K kind;
        Vector2 at;
    } want[] = {{1.0 / 60.0, K::PointerDown, {270.123456f, 1.f / 3.f}},
                {1.0 / 60.0, K::KeyDown, {0.f, 0.f}},
                {2000.0 / 60.0, K::PointerDown, {10.f, 20.f}},
                {2000.0 / 60.0, K::PointerUp, {11.f, 21.f}}};
    for (size_t i = 0; i < events.size(); ++i) {
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_NEAR(events[i].time, want[i].time, 1e-6);
        EXPECT_EQ(events[i].event.kind, want[i].kind);
        EXPECT_EQ(events[i].event.position, want[i].at);  // exactly: the replay must aim alike
    }
    EXPECT_EQ(events[1].event.key, KeyCode::Keypad1);
    // Fed by the frame clock, each event lands in the frame it was recorded before, however
    // long the run.
    ScriptedInput script = std::move(loaded).value();
    Step(1);  // applies what the test queued above
    // Only the two events at 1/60 s are due by now. The pair at 2000/60 s waits for the next call.
    script.Feed(1999.0 / 60.0);
    EXPECT_EQ(Input::queued().size(), 2u);
    script.Feed(2000.0 / 60.0);
    EXPECT_TRUE(script.finished());
}

TEST_F(Platform, AnUnwritableInputRecordIsAnErrorNamingTheFile) {
    auto opened = InputRecorder::Open(dataDir + "/no/such/folder/input.txt");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().find("no/such/folder/input.txt"), std::string::npos) << opened.error();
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
    // The same event is sent again, so the release carries the finger id and position of the
    // press.
    e.kind = InputEvent::Kind::FingerUp;
    Input::Queue(e);
    Step(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Step(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

// A press the system takes away (a touch cancelled by a gesture of its own, the page hidden)
// is no longer held but never reads as a release; the next press starts as any other.
TEST_F(Platform, ACancelledPressEndsWithoutARelease) {
    using K = InputEvent::Kind;
    struct Case {
        const char* what;
        K down, cancel;
    };
    for (const Case& c : {Case{"finger", K::FingerDown, K::FingerCancel},
                          Case{"mouse button", K::PointerDown, K::PointerCancel}}) {
        SCOPED_TRACE(c.what);
        InputEvent e;
        e.fingerId = 2;
        e.position = {30, 40};
        e.kind = c.down;
        Input::Queue(e);
        Step(1);
        // Without a held press the checks after the cancel would prove nothing.
        ASSERT_TRUE(Input::GetMouseButton(0));
        e.kind = c.cancel;
        Input::Queue(e);
        Step(1);
        EXPECT_FALSE(Input::GetMouseButton(0));
        EXPECT_FALSE(Input::GetMouseButtonUp(0));
        EXPECT_TRUE(Input::GetMouseButtonCanceled(0));
        Step(1);
        EXPECT_FALSE(Input::GetMouseButtonCanceled(0)) << "for the one frame only";
        EXPECT_EQ(Input::touchCount(), 0);
        e.kind = c.down;
        Input::Queue(e);
        Step(1);
        EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "a new press after the cancel";
        // The release must be of the same kind as the press, finger or pointer.
        e.kind = c.down == K::FingerDown ? K::FingerUp : K::PointerUp;
        Input::Queue(e);
        Step(1);
        EXPECT_TRUE(Input::GetMouseButtonUp(0));
        // The earlier cancel must not leak into this ordinary release.
        EXPECT_FALSE(Input::GetMouseButtonCanceled(0));
    }
}

}  // namespace
