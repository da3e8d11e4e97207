/*
 * Runs the built game as a separate process through the shell and judges it by its exit code, its
 * error text and the picture it leaves. One test opens a real window and checks a few pixels of
 * the screenshot; the others run headless with bad options and expect exit code 2. The fixture's
 * world is not stepped here: what the tests use from it is the per-test folder path. A run that
 * lacks the binary is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/TestWorld.h"

namespace {

// The game binary sits beside the tests folder of the build tree.
std::string Keepfall() {
    // Depends on the working directory: started in build/tests, this gives build/keepfall.
    return (std::filesystem::current_path().parent_path() / "keepfall").string();
}

class AppTest : public TestWorld {};

TEST_F(AppTest, TestSceneScreenshotShowsTheScene) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    std::filesystem::create_directories(dataDir);
    std::string png = dataDir + "/scene.png";
    // A windowed run loads the display stack, whose allocations live as long as the process.
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + Keepfall() +
                      "' --test-scene --window 180x320 --frames 5 --data-dir '" + dataDir +
                      "/game" + "' --screenshot '" + png + "' > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so WEXITSTATUS means something only
    // once WIFEXITED holds.
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 1 counts as "no window" only when no picture was written; with a picture it falls
    // through and fails the assertion below.
    if (WEXITSTATUS(status) == 1 && !std::filesystem::exists(png))
        GTEST_SKIP() << "the game could not open a window here";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    int w = 0, h = 0, n = 0;
    // The last argument forces three channels, which is why px steps by 3 whatever n reports.
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(h, 320);
    auto px = [&](int x, int yFromTop) { return data + (yFromTop * w + x) * 3; };
    // Grass in the lower corners, sky at the top.
    unsigned char* grass = px(2, h - 3);
    EXPECT_GT(grass[1], grass[0] + 30);
    EXPECT_GT(grass[1], grass[2] + 30);
    unsigned char* sky = px(w / 2, 2);
    EXPECT_GT(sky[2], 180);
    EXPECT_GE(sky[2], sky[0]);
    stbi_image_free(data);
}

TEST_F(AppTest, ScreenshotNeedsTheWindow) {
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    // append, not a literal + a temporary: GCC 12 warns falsely (-Wrestrict) on the latter.
    std::string cmd =
        std::string("'").append(Keepfall()) + "' --headless --screenshot x.png > /dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

TEST_F(AppTest, BadReplayFilesAndOptionsAreNamedNotPlayed) {
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    std::filesystem::create_directories(dataDir);
    const std::string badScript = dataDir + "/bad.input";
    { std::ofstream(badScript) << "0.5 down 10 10\n0.6 wiggle 1 2\n"; }
    // The args go into the shell command unquoted, so each path brings its own single quotes.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--record-input '" + dataDir + "/no/folder/x.input' --autoplay --matches 1",
         "cannot write the input record"},
        {"--input-script '" + dataDir + "/missing.input' --matches 1",
         "missing.input\" does not exist"},
        {"--input-script '" + badScript + "' --matches 1", "line 2: unknown event \"wiggle\""},
        {"--autoplay --input-script '" + badScript + "'", "give one of them"},
        {"--record-input", "--record-input needs a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const std::string err = dataDir + "/err.txt";
        // Appended piece by piece: GCC 12 warns (falsely) on "'" + std::string.
        std::string cmd = Keepfall();
        cmd.insert(0, 1, '\'');
        cmd += "' --headless --data-dir '" + dataDir + "/d' " + c.args + " > /dev/null 2> '";
        cmd += err;
        cmd += '\'';
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 2);
        // The shell truncates err.txt on each run, so the text holds this case's output alone.
        std::ifstream in(err);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
    }
}

// A graphics quality other than low or high is refused by name, before anything starts.
TEST_F(AppTest, QualityMustBeLowOrHigh) {
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    // A sibling of dataDir, not a file inside it: TearDown's removal of dataDir does not reach it,
    // hence the explicit remove at the end.
    std::string out = dataDir + "-quality.txt";
    std::string cmd =
        std::string("'").append(Keepfall()) + "' --headless --quality medium > '" + out + "' 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("--quality needs low or high"), std::string::npos) << text;
    std::filesystem::remove(out);
}

}  // namespace
