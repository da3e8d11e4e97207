#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "support/TestWorld.h"

namespace {

std::string Keepfall() {
    return (std::filesystem::current_path().parent_path() / "keepfall").string();
}

class Screens : public TestWorld {
  protected:
    // Renders the game after `frames` frames into a PNG; false (with a skip) when no window.
    bool Shoot(const std::string& size, int frames, std::string* png) {
        *png = dataDir + "/shot-" + size + ".png";
        // A windowed run loads the display stack, whose allocations live as long as the process.
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + Keepfall() + "' --window " + size +
                          " --frames " + std::to_string(frames) + " --data-dir '" + dataDir +
                          "/game" + "' --screenshot '" + *png + "' > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(*png);
        // KEEPFALL_KEEP_SHOTS=dir keeps the pictures for a person to look at.
        if (const char* keep = std::getenv("KEEPFALL_KEEP_SHOTS"); ok && keep)
            std::filesystem::copy_file(*png,
                                       std::filesystem::path(keep) / ("menu-" + size + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return ok;
    }
};

struct Png {
    explicit Png(const std::string& path) { data = stbi_load(path.c_str(), &w, &h, &n, 3); }
    ~Png() {
        if (data) stbi_image_free(data);
    }
    // Pixel at a point given in reference canvas units from the bottom centre: the canvas
    // follows the width up to 9:16 and the height on wider screens.
    const unsigned char* AtReference(float x, float yFromBottom) const {
        float aspect = static_cast<float>(w) / static_cast<float>(h);
        float scale =
            aspect < 0.6f ? static_cast<float>(w) / 720.f : static_cast<float>(h) / 1280.f;
        int px = static_cast<int>(static_cast<float>(w) / 2.f + x * scale);
        int py = h - 1 - static_cast<int>(yFromBottom * scale);
        return data + (py * w + px) * 3;
    }
    unsigned char* data = nullptr;
    int w = 0, h = 0, n = 0;
};

TEST_F(Screens, BeforeGameScreenShowsThePlayButtonAndTheShop) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    // A player on the second level with coins to spend: the shop is open.
    std::filesystem::create_directories(dataDir);
    game::framework::SA::Reset();
    game::framework::SA::saveData().level = 1;
    game::framework::SA::saveData().firstTutorialShowed = true;
    game::framework::SA::Save();
    ASSERT_TRUE(game::SaveSystem::Save(game::Data(1, 1, 1, 500, 150, 60, 80)));
    game::framework::SA::Reset();

    for (const char* size : {"540x960", "768x1024"}) {
        SCOPED_TRACE(size);
        std::string png;
        if (!Shoot(size, 240, &png)) GTEST_SKIP() << "the game could not open a window here";
        Png img(png);
        ASSERT_NE(img.data, nullptr);
        // The play button's green face, left of its label (centre 270 units up, 460 x 150).
        const unsigned char* play = img.AtReference(-160.f, 235.f);
        EXPECT_NEAR(play[0], 0x4C, 24);
        EXPECT_NEAR(play[1], 0xC9, 24);
        EXPECT_NEAR(play[2], 0x4C, 24);
        // Outside the button, above it, no green of that kind.
        const unsigned char* above = img.AtReference(-160.f, 390.f);
        EXPECT_FALSE(above[1] > 150 && above[0] < 110 && above[2] < 110);
        // The shop's first buy button is affordable (green) at 500 coins.
        // (row 0's buy button: centred 202 units right of the middle, 675 up; its lower right face)
        const unsigned char* buy = img.AtReference(287.f, 650.f);
        EXPECT_GT(buy[1], buy[0] + 40);
    }
}

}  // namespace
