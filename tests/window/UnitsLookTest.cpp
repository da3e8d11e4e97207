#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "support/MatchWindow.h"

namespace {

// Pixels of the two sides' body colours (blue #3B7DD8, orange #E8772E, lit or shaded) in the
// middle band of the screen, between the castles.
struct SideColours {
    int blue = 0, orange = 0;
};
SideColours MiddleBand(const engine::Image& img) {
    SideColours c;
    for (int y = img.height * 35 / 100; y < img.height * 65 / 100; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            c.blue += b > 120 && b - r > 70 && b - g > 35;
            c.orange += r > 150 && b < 100 && r - g > 60;
        }
    return c;
}

// The game scene in a hidden portrait window with an army and a giant of each side sent: the
// units show on the field between the castles. KEEPFALL_SHOTS names a folder for the frames.
class UnitsLook : public MatchWindow {
  protected:
    void SetUp() override {
        MatchWindow::SetUp();
        OpenWindow();
        if (IsSkipped()) return;
        shotPrefix = "units-";
        BuildMatchPieces();
        // Built piece by piece, not loaded: the field is baked here as a scene load would.
        ASSERT_TRUE(world->GetSystem<engine::NavMeshSystem>()->Bake());
        CreateMatchController();
        content::BuildUnits(*gm);
        Step(3);
    }
};

TEST_F(UnitsLook, ArmiesAndGiantsShowOnTheFieldBetweenTheCastles) {
    ASSERT_NE(renderer, nullptr);
    StartOrdinaryMatch();
    Simulate(2.5f);  // the camera glides to the match view
    const SideColours before = MiddleBand(Shot("0-empty-field"));
    for (game::PlayerType side : {game::PlayerType::Player, game::PlayerType::AI}) {
        ASSERT_TRUE(gm->SendArmy(side));
        ASSERT_TRUE(gm->SendGiant(side));
    }
    Simulate(8.f);  // popped in and walked toward the middle
    const SideColours field = MiddleBand(Shot("1-armies"));
    EXPECT_GT(field.blue, before.blue + 300) << "the player's units";
    EXPECT_GT(field.orange, before.orange + 300) << "the opponent's units";
}

}  // namespace
