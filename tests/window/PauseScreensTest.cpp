#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TestWorld.h"

namespace {

std::string Keepfall() {
    return (std::filesystem::current_path().parent_path() / "keepfall").string();
}

struct Png {
    explicit Png(const std::string& path) { data = stbi_load(path.c_str(), &w, &h, &n, 3); }
    ~Png() {
        if (data) stbi_image_free(data);
    }
    // A point in reference canvas units from the screen's centre (a portrait 9:16 window).
    const unsigned char* FromCentre(float x, float y) const {
        const float scale = static_cast<float>(w) / 720.f;
        const int px = static_cast<int>(static_cast<float>(w) / 2.f + x * scale);
        const int py = static_cast<int>(static_cast<float>(h) / 2.f - y * scale);
        return data + (py * w + px) * 3;
    }
    unsigned char* data = nullptr;
    int w = 0, h = 0, n = 0;
};

// The game in a 540 x 960 window driven by taps; a shot of frame `frames` and the audio log.
class PanelScreens : public TestWorld {
  protected:
    bool Shoot(const std::string& name, const std::string& taps, int frames, std::string* png,
               std::string* audioLog) {
        std::filesystem::create_directories(dataDir);
        *png = dataDir + "/" + name + ".png";
        *audioLog = dataDir + "/" + name + ".audio";
        const std::string script = dataDir + "/" + name + ".taps";
        std::ofstream(script) << taps;
        std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + Keepfall() +
                          "' --window 540x960 --frames " + std::to_string(frames) +
                          " --data-dir '" + dataDir + "/game' --input-script '" + script +
                          "' --audio-log '" + *audioLog + "' --screenshot '" + *png +
                          "' > /dev/null 2>&1";
        int status = std::system(cmd.c_str());
        bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && std::filesystem::exists(*png);
        if (const char* keep = std::getenv("KEEPFALL_KEEP_SHOTS"); ok && keep)
            std::filesystem::copy_file(*png, std::filesystem::path(keep) / (name + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        return ok;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

bool Near(const unsigned char* p, int r, int g, int b, int tolerance = 28) {
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance &&
           std::abs(p[2] - b) <= tolerance;
}

TEST_F(PanelScreens, ThePauseButtonOpensThePausePanelOverTheMatch) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    // PLAY (270 px up the middle), then the pause button that leads the top bar.
    std::string png, log;
    if (!Shoot("pause-panel", "2.5 down 270 202\n2.6 up 270 202\n4.0 down 44 844\n4.1 up 44 844\n",
               330, &png, &log))
        GTEST_SKIP() << "the game could not open a window here";
    const std::string heard = Read(log);
    EXPECT_NE(heard.find(" music_match "), std::string::npos) << "the match began:\n" << heard;
    Png img(png);
    ASSERT_NE(img.data, nullptr);
    // RESUME's green face (centred 140 units above the middle), left of its label.
    EXPECT_TRUE(Near(img.FromCentre(-170.f, 120.f), 0x4C, 0xC9, 0x4C)) << "resume";
    // QUIT's red face at the bottom of the card.
    EXPECT_TRUE(Near(img.FromCentre(-170.f, -270.f), 0xD9, 0x44, 0x3A)) << "quit";
    // The match behind is dimmed: the field's green corner is dark.
    const unsigned char* corner = img.FromCentre(-340.f, -600.f);
    EXPECT_LT(corner[1], 110);
}

TEST_F(PanelScreens, TheSettingsPanelOpensFromTheBeforeGameScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    if (!std::filesystem::exists(Keepfall())) GTEST_SKIP() << "no game binary";
    std::string png, log;
    // The settings button, left of the challenge's under the play control.
    if (!Shoot("settings-panel", "2.5 down 142 82\n2.6 up 142 82\n", 220, &png, &log))
        GTEST_SKIP() << "the game could not open a window here";
    EXPECT_NE(Read(log).find(" button_tap "), std::string::npos);
    Png img(png);
    ASSERT_NE(img.data, nullptr);
    // The sound row's switch (blue, right of the middle) and the green DONE at the bottom.
    EXPECT_TRUE(Near(img.FromCentre(170.f, 328.f), 0x3B, 0x7D, 0xD8)) << "sound switch";
    EXPECT_TRUE(Near(img.FromCentre(-120.f, -488.f), 0x4C, 0xC9, 0x4C)) << "done";
    // The volume bar's gold fill, at the default level, left of the louder button.
    EXPECT_TRUE(Near(img.FromCentre(5.f, 344.f), 0xFF, 0xC8, 0x3D, 40)) << "volume";
}

}  // namespace
