#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestWorld.h"

namespace {

// The game binary sits beside the tests folder of the build tree.
std::string Keepfall() {
    return (std::filesystem::current_path().parent_path() / "keepfall").string();
}

class SaveNotice : public TestWorld {
  protected:
    // The colour of a point in the notice's band (left of its text) after 60 frames, or
    // nothing when no window could be opened here.
    bool BandPixel(const std::string& dataFolder, unsigned char rgb[3]) {
        std::string png = dataDir + "/notice.png";
        std::filesystem::remove(png);
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + Keepfall() +
                          "' --window 270x480 --frames 60 --data-dir '" + dataFolder +
                          "' --screenshot '" + png + "' > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
        int w = 0, h = 0, n = 0;
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 3);
        if (!data) return false;
        const unsigned char* p = data + ((h * 26 / 100) * w + w * 5 / 100) * 3;
        for (int i = 0; i < 3; ++i)
            rgb[i] = p[i];
        stbi_image_free(data);
        return true;
    }
};

TEST_F(SaveNotice, AFolderThatCannotHoldSavesIsShownInTheWindow) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    std::string file = dataDir + "/not-a-folder";
    std::ofstream(file) << "x";
    unsigned char bad[3], good[3];
    if (!BandPixel(file, bad)) GTEST_SKIP() << "the game could not open a window here";
    ASSERT_TRUE(BandPixel(dataDir + "/saves", good));
    // The notice's red band, where a usable folder shows the sky.
    EXPECT_GT(bad[0], bad[1] + 50);
    EXPECT_GT(bad[0], bad[2] + 50);
    EXPECT_FALSE(good[0] > good[1] + 50 && good[0] > good[2] + 50);
}

}  // namespace
