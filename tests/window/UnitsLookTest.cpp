#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "support/MatchWindow.h"

namespace {

// The rows of the screen (origin at the bottom) where the field between the castles shows:
// the ground from just in front of the player's castle to just short of the opponent's.
std::pair<int, int> FieldRows(const engine::Image& img) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return {img.height * 35 / 100, img.height * 65 / 100};
    const float nearRow = cam->WorldToScreenPoint(engine::Vector3(0.f, 0.f, 5.f)).y;
    const float farRow = cam->WorldToScreenPoint(engine::Vector3(0.f, 0.f, 26.f)).y;
    return {std::clamp(static_cast<int>(nearRow), 0, img.height),
            std::clamp(static_cast<int>(farRow), 0, img.height)};
}

// Pixels of the two sides' body colours (blue #3B7DD8, orange #E8772E, lit or shaded) in the
// band of the screen between the castles.
struct SideColours {
    int blue = 0, orange = 0;
};
SideColours MiddleBand(const engine::Image& img) {
    SideColours c;
    const auto [from, to] = FieldRows(img);
    for (int y = from; y < to; ++y)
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
        // The castles' health displays float in the same band, in the sides' colours: out of
        // the way, so only units count.
        if (engine::GameObject* health = engine::GameObject::Find("CastleHealthCanvas"))
            health->SetActive(false);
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

// Dark iron of the cannon barrels (#3A3D42, lit or shaded) in the middle band.
int CannonIron(const engine::Image& img) {
    int n = 0;
    const auto [from, to] = FieldRows(img);
    for (int y = from; y < to; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            const int r = p[0], g = p[1], b = p[2];
            n += r < 90 && g < 90 && b < 100 && std::abs(r - g) < 14 && b >= g - 4;
        }
    return n;
}

TEST_F(UnitsLook, MiddleArchersAndCannonsShowOnTheField) {
    ASSERT_NE(renderer, nullptr);
    gm->StartGame();
    Simulate(2.5f);
    const engine::Image empty = Shot("2-before-archers-and-cannons");
    const SideColours before = MiddleBand(empty);
    const int ironBefore = CannonIron(empty);
    ASSERT_TRUE(gm->SendCannoneers(game::PlayerType::Player));
    ASSERT_TRUE(gm->SendCannoneers(game::PlayerType::AI));
    Simulate(4.f);
    ASSERT_TRUE(gm->SendArchers(game::PlayerType::Player));
    ASSERT_TRUE(gm->SendArchers(game::PlayerType::AI));
    Simulate(5.f);  // risen, popped in; the cannons roll on and fire
    const engine::Image field = Shot("3-archers-and-cannons");
    const SideColours units = MiddleBand(field);
    EXPECT_GT(units.blue, before.blue + 150) << "the player's archers and cannoneers";
    EXPECT_GT(units.orange, before.orange + 150) << "the opponent's";
    EXPECT_GT(CannonIron(field), ironBefore + 60) << "the cannons' barrels";
    Simulate(3.f);
    Shot("4-cannons-firing");
}

}  // namespace
