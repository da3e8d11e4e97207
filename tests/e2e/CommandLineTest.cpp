/*
 * Runs the built game as a separate process and judges it from outside, by exit code, printed text
 * and the files it leaves. The fixture lays out good and bad inputs under the test's data folder,
 * and RunGame sends one command line through the shell and waits for it to end. The tables pair
 * arguments with an expected code and a piece of output. The lock test forks its first game
 * itself, because it needs that game's process id and needs it still running while others start.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// The game binary sits beside the tests folder of the build tree.
std::string Keepfall() {
    // Depends on the working directory: started in /b/tests it gives /b/keepfall. From elsewhere
    // the path leads nowhere and SetUp skips the tests.
    return (fs::current_path().parent_path() / "keepfall").string();
}

struct GameRun {
    // Stays -1 when the shell cannot be started or does not exit normally, so it never equals an
    // expected code.
    int code = -1;
    std::string output;  // stdout and stderr
};

// `env` goes before the game (e.g. "env -u DISPLAY").
GameRun RunGame(const std::string& args, const std::string& env = "") {
    GameRun r;
    // Only the game's path is quoted here. `args` reaches the shell as written, so callers put
    // their own quotes around paths.
    std::string cmd = env + " '";
    cmd.append(Keepfall()).append("' ").append(args).append(" 2>&1");
    // popen reads stdout alone; the 2>&1 at the end of the command brings the error messages into
    // the same pipe.
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    // Reads to the end of the output before pclose: closing the pipe early would lose text and
    // could end the game with SIGPIPE.
    while ((n = fread(buf, 1, sizeof buf, p)) > 0)
        r.output.append(buf, n);
    // pclose gives a wait status, not an exit code: on Linux an exit with 2 arrives as 512, and
    // WEXITSTATUS turns it back into 2. It is the shell's status, so a game killed by a signal may
    // show as 128 plus the signal number.
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

class CommandLine : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // A skip in SetUp also keeps the test body from running.
        if (!fs::exists(Keepfall())) GTEST_SKIP() << "no game binary";
        // The test's own folder is not held by this process while the game runs.
        engine::DataFolder::Release();
        folder = dataDir + "/folder";
        fs::create_directories(folder);
        std::ofstream(dataDir + "/bad.script") << "0.1 down 10 10\n0.2 fly 1 2\n";
        std::ofstream(dataDir + "/afile") << "x";
        // 2 << 20 is 2097152 bytes, the size the "save show" message must quote.
        std::ofstream(dataDir + "/big.dat") << std::string(2u << 20, 'x');
        fs::create_directories(dataDir + "/damaged");
        std::ofstream(dataDir + "/damaged/dataSave.dat") << "not a record";
    }
    // An existing folder, used both where a file is wanted and as a working data folder.
    std::string folder;
};

TEST_F(CommandLine, BadArgumentsAreNamedWithTheirExitCode) {
    // A usable data folder for the rows about other options, so that the folder itself is not what
    // stops the run.
    const std::string d = " --data-dir '" + dataDir + "/run'";
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    // Code 2 goes with refused options and their values, including upgrades asked for over an
    // unreadable save; code 1 goes with "save show" and with a data folder that cannot be used.
    const Case cases[] = {
        {"--headless --skill nan" + d, 2, "--skill needs a number from 0 to 1"},
        {"--headless --skill inf" + d, 2, "--skill needs a number from 0 to 1"},
        {"--headless --skill -inf" + d, 2, "--skill needs a number from 0 to 1"},
        {"--headless --input-script '" + folder + "'" + d, 2,
         "--input-script: \"" + folder + "\" is a folder, not a file"},
        {"--headless --autoplay --input-script '" + dataDir + "/none'" + d, 2,
         "--input-script: \"" + dataDir + "/none\" does not exist"},
        {"--headless --frames 5 --input-script '" + dataDir + "/bad.script'" + d, 2,
         "input script \"" + dataDir + "/bad.script\" line 2: unknown event \"fly\""},
        {"--window 200x200 --screenshot '" + folder + "'" + d, 2,
         "--screenshot: \"" + folder + "\" is a folder, not a file"},
        {"save show '" + folder + "'", 1, "it is a folder, not a save file"},
        {"save show '" + dataDir + "/big.dat'", 1,
         "the file is 2097152 bytes; a save file is never larger than 1048576 bytes"},
        {"--headless --autoplay --data-dir '" + dataDir + "/afile'", 1,
         "progress cannot be saved: the data folder \"" + dataDir + "/afile\" is a file"},
        {"--headless --autoplay --data-dir /proc/keepfall-test", 1,
         "the data folder \"/proc/keepfall-test\" cannot be created"},
        {"--headless --autoplay --level 0" + d, 2, "--level needs a level number (1 or more)"},
        {"--headless --level 2" + d, 2, "--level plays the bot's matches"},
        {"--headless --autoplay --upgrades castle=2" + d, 2, "--upgrades goes with --level"},
        {"--headless --autoplay --level 2 --upgrades castle=two" + d, 2,
         "--upgrades: \"castle=two\" needs a whole number of 1 or more"},
        {"--headless --autoplay --level 2 --upgrades speed=2" + d, 2,
         "--upgrades: \"speed=2\" is not castle=N, health=N or arrows=N"},
        {"--headless --autoplay --level 2 --upgrades castle=2,castle=3" + d, 2,
         "--upgrades: castle is given twice"},
        {"--headless --autoplay --level 2 --upgrades castle=9" + d, 2,
         "--upgrades: castle 9 is above the highest castle level, 8"},
        {"--headless --autoplay --level 2 --upgrades castle=2 --data-dir '" + dataDir + "/damaged'",
         2, "cannot read \"" + dataDir + "/damaged/dataSave.dat\""},
        {"--headless --matches 2" + d, 2,
         "--matches needs something to play them: give --autoplay or --input-script"},
        {"--headless --autoplay --audio-log '" + folder + "/none/sound.log'" + d, 2,
         "--audio-log: cannot write \"" + folder + "/none/sound.log\""},
        {"--headless --input-script /dev/zero" + d, 2,
         "--input-script: \"/dev/zero\" is not a regular file"},
        {"-x" + d, 2, "unknown option \"-x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        GameRun r = RunGame(c.args);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
        // Refused before playing: no match report.
        EXPECT_EQ(r.output.find("\"match\""), std::string::npos) << r.output;
    }
}

TEST_F(CommandLine, AReadOnlyDataFolderStopsAHeadlessRunBeforeItPlays) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    // Read and execute let the game enter and list the folder but not create files in it.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    GameRun r = RunGame("--headless --autoplay --data-dir '" + folder + "'");
    // Given back before the checks, so the folder can be written and removed again whatever they
    // find.
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.output.find("the data folder \"" + folder + "\" cannot be written"),
              std::string::npos)
        << r.output;
}

// Runs that used to go on unseen or silently: each now does what its options say.
TEST_F(CommandLine, RunsDoWhatTheirOptionsSayOrStopWithAMessage) {
    const std::string d = " --data-dir '" + dataDir + "/run'";
    struct Case {
        const char* what;
        std::string env, args;
        int code;
        std::string said;
    };
    // The first row unsets the display variables for the child only, so it also holds on a machine
    // with a screen. The second uses the plain file that stops a saving run with code 1; --no-save
    // must turn that into 0.
    const Case cases[] = {
        {"no display and no --headless", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER",
         "--frames 30" + d, 1, "(try --headless)"},
        {"--no-save where saves cannot be kept", "",
         "--headless --autoplay --frames 60 --no-save --data-dir '" + dataDir + "/afile'", 0,
         "\"total\":{"},
        {"--autoplay stops at --frames", "", "--headless --autoplay --frames 120" + d, 0,
         "\"matches\":0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameRun r = RunGame(c.args, c.env);
        EXPECT_EQ(r.code, c.code) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
        // None of them plays a whole match first.
        EXPECT_EQ(r.output.find("\"match\""), std::string::npos) << r.output;
    }
}

// A file that cannot be opened reads as empty, so two equal texts can also mean absent both before
// and after.
std::string FileText(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A level run reads the folder's upgrades and plays the level asked, and the player's saves
// come out as they went in, whatever the matches did.
TEST_F(CommandLine, ALevelRunLeavesThePlayersProgressAsItWas) {
    const std::string d = " --data-dir '" + folder + "'";
    // An ordinary run first, so that there is real progress for the level run to leave alone.
    GameRun first = RunGame("--headless --autoplay --matches 1 --seed 2" + d);
    ASSERT_EQ(first.code, 0) << first.output;
    const std::string progression = FileText(folder + "/dataSave.dat");
    const std::string save = FileText(folder + "/save.data");
    // Without this, the comparison at the end could pass on a file that was never written.
    ASSERT_FALSE(progression.empty());

    GameRun level = RunGame(
        "--headless --autoplay --level 4 --matches 2 --seed 3 "
        "--upgrades arrows=3" +
        d);
    ASSERT_EQ(level.code, 0) << level.output;
    int matches = 0;
    std::istringstream lines(level.output);
    for (std::string line; std::getline(lines, line);) {
        // Skips log lines and the totals: the closing quote in "match" keeps "matches" from
        // fitting.
        if (line.rfind("{", 0) != 0 || line.find("\"match\"") == std::string::npos) continue;
        EXPECT_NE(line.find("\"level\":4,"), std::string::npos) << line;
        // Only arrows is given on the command line; castle and health must still be reported, at
        // 1.
        EXPECT_NE(line.find("\"upgrades\":{\"arrows\":3,\"castle\":1,\"health\":1}"),
                  std::string::npos)
            << line;
        ++matches;
    }
    // Also catches output with no match lines, where the checks in the loop would never run.
    EXPECT_EQ(matches, 2) << level.output;
    EXPECT_EQ(FileText(folder + "/dataSave.dat"), progression);
    EXPECT_EQ(FileText(folder + "/save.data"), save);
}

// One game per data folder: the second says which process holds it, unless asked to play
// without saving.
TEST_F(CommandLine, ASecondGameOnTheSameFolderIsRefusedOrPlaysWithoutSaving) {
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        // The child's output is thrown away. execl keeps the process id, so `first` is the game's
        // own id; if it fails, _exit leaves without running the test program's exit handlers.
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl(Keepfall().c_str(), "keepfall", "--headless", "--data-dir", folder.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Wait until it holds the lock (its id is in the lock file).
    for (int i = 0; i < 200 && engine::DataFolder::LockHolder(folder) != first; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // The wait above lasts at most 200 x 25 ms, about 5 seconds, and ends quietly, so the result
    // is checked here.
    ASSERT_EQ(engine::DataFolder::LockHolder(folder), first);
    // A save the first game is writing: the refused game leaves it alone (only the folder's
    // holder finishes or clears interrupted saves).
    const std::string writing = folder + "/dataSave.dat.tmp." + std::to_string(first) + ".1";
    // Written by the test under a name carrying the holder's id, to stand for a save in progress.
    std::ofstream(writing) << "half a record";

    GameRun refused = RunGame("--headless --frames 1 --data-dir '" + folder + "'");
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.output.find("the data folder \"" + folder +
                                  "\" is in use by another Keepfall (process " +
                                  std::to_string(first) + ")"),
              std::string::npos)
        << refused.output;
    EXPECT_NE(refused.output.find("--no-save"), std::string::npos);
    EXPECT_TRUE(engine::FileExists(writing)) << "the holder's temporary file was removed";

    // Plays a whole match, since a run without one would not show that its result goes unsaved.
    GameRun unsaved =
        RunGame("--headless --autoplay --matches 1 --no-save --data-dir '" + folder + "'");
    EXPECT_EQ(unsaved.code, 0) << unsaved.output;

    ::kill(first, SIGKILL);
    // Waiting for the killed game makes sure it is gone, and its lock with it, before the next run
    // starts.
    int status = 0;
    ::waitpid(first, &status, 0);
    // The first game wrote no save of a match; the unsaved one wrote none at all.
    EXPECT_FALSE(engine::FileExists(folder + "/dataSave.dat"));
    // The lock dies with its process: the folder is free again.
    GameRun next = RunGame("--headless --frames 1 --data-dir '" + folder + "'");
    EXPECT_EQ(next.code, 0) << next.output;
}

}  // namespace
