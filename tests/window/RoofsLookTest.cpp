#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/castles/Roof.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/shooting/CameraController.h"
#include "support/MatchWindow.h"

namespace {

// Both castles at full height, with their top storeys' roofs, in a hidden portrait window;
// the opponent's roof brought down. The frames are written as PNGs when KEEPFALL_SHOTS names a
// folder.
class RoofsLook : public MatchWindow {
  protected:
    void SetUp() override {
        MatchWindow::SetUp();
        OpenMatchScene();
        if (IsSkipped()) return;
        cm = &game::CastlesManager::Get();
        ASSERT_NE(cm, nullptr);
        gm->castleLevel = gm->enemyCastleLevel = 8;
        cm->SetCastles(false);
        Step(3);
    }
    game::Roof* EnemyRoof() const {
        return cm->enemyCastleBlocks.back()->gameObject().GetComponentInChildren<game::Roof>();
    }
    // The camera held still, looking at `at` from `from`.
    void Look(engine::Vector3 from, engine::Vector3 at) {
        game::CameraController::Get().SetEnabled(false);
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        camera->transform().SetPosition(from);
        camera->transform().SetRotation(engine::math::LookRotation(at - from));
    }

    game::CastlesManager* cm = nullptr;
};

TEST_F(RoofsLook, CastlesWithRoofsAndARoofComingDown) {
    ASSERT_NE(renderer, nullptr);
    Shot("roofs-0-before-match");
    gm->StartGame();
    Simulate(2.5f);  // the camera glides to the match view
    // A hit on each castle shows its health display over its roof.
    cm->SetCastleHealth(game::PlayerType::Player, 1.f);
    cm->SetCastleHealth(game::PlayerType::AI, 1.f);
    Simulate(0.5f);
    Shot("roofs-1-match");
    // From just behind and above the player's top storey: its roof shows the archers under it.
    Look(engine::Vector3(3.f, 14.f, -9.f), engine::Vector3(0.f, 9.f, -2.f));
    Shot("roofs-1-own-roof-see-through");

    game::Roof* roof = EnemyRoof();
    ASSERT_NE(roof, nullptr);
    // Close to the opponent's top storey, from the front and a little to the side.
    Look(engine::Vector3(5.f, 12.5f, 19.f), engine::Vector3(0.f, 9.5f, 31.f));
    const engine::Image resting = Shot("roofs-2-resting");
    roof->ActivateRoof();
    Simulate(0.3f);
    const engine::Image falling = Shot("roofs-3-falling");
    EXPECT_GT(ChangedPixels(resting, falling), 500) << "the roof has dropped";
    Simulate(0.5f);
    const engine::Image broken = Shot("roofs-4-broken");
    EXPECT_GT(ChangedPixels(falling, broken), 500) << "the tiles fly apart";
    Simulate(2.f * game::GlobalSettings::Get().timeToClearBrokenObjects + 0.5f);
    const engine::Image cleared = Shot("roofs-5-cleared");
    EXPECT_FALSE(roof->brokenObject->activeSelf());
}

}  // namespace
