#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "content/GameScene.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/units/Log.h"
#include "support/MatchWindow.h"

namespace {

// Pixels of the trunk's bark: browns darker than the dirt lane, lit or shaded.
int BarkPixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            n += r >= 60 && r <= 150 && r - g >= 25 && r - g <= 75 && g - b >= 12 && g - b <= 50;
        }
    return n;
}

// Pixels that differ clearly between two frames of the same size, in the band where the log is.
int ChangedInBand(const engine::Image& a, const engine::Image& b, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 45;
        }
    return n;
}

// The game scene in a hidden portrait window with both logs rolling across the field and then
// striking the castles. KEEPFALL_SHOTS names a folder for the frames.
class LogLook : public MatchWindow {
  protected:
    void SetUp() override {
        MatchWindow::SetUp();
        OpenWindow();
        if (IsSkipped()) return;
        shotPrefix = "log-";
        BuildMatchPieces();
        ASSERT_TRUE(world->GetSystem<engine::NavMeshSystem>()->Bake());
        CreateMatchController();
        content::BuildUnits(*gm);
        Step(3);
    }
};

TEST_F(LogLook, BothLogsRollAcrossTheFieldAndStrikeTheCastles) {
    ASSERT_NE(renderer, nullptr);
    // From the side, as the before-game view sees the field: the end rings and the bark.
    const engine::Image empty = Shot("0-side-view-empty");
    ASSERT_TRUE(gm->LaunchLog(game::PlayerType::Player));
    Simulate(2.f);
    EXPECT_GT(BarkPixels(Shot("0-side-view")), BarkPixels(empty) + 300);
    gm->logPlayer->Stop();
    gm->StartGame();
    Simulate(2.5f);  // the camera glides to the match view
    const engine::Image before = Shot("0-field");
    ASSERT_TRUE(gm->LaunchLog(game::PlayerType::Player));
    ASSERT_TRUE(gm->LaunchLog(game::PlayerType::AI));
    Simulate(2.f);
    ASSERT_TRUE(gm->logPlayer->move);
    const engine::Image rolling = Shot("1-rolling");
    EXPECT_GT(BarkPixels(rolling), BarkPixels(before) + 1500) << "two trunks on the field";
    Step(6);
    const engine::Image later = Shot("2-rolling-on");
    EXPECT_GT(ChangedInBand(rolling, later, 0, later.height), 150) << "the trunks roll on";
    for (int i = 0; i < 8 * 60 && gm->logPlayer->launched(); ++i)
        Step(1);
    ASSERT_FALSE(gm->logPlayer->launched());
    Simulate(0.25f);
    Shot("3-blast");
    EXPECT_GT(gm->logPlayer->blastDust->particleCount(), 0) << "dust where the blast lands";
}

}  // namespace
