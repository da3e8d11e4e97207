#include <gtest/gtest.h>

#include "game/core/Abilities.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/castles/CastleShield.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "support/MatchWindow.h"

namespace {

// Fire and sparks: bright orange.
int FirePixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            n += p[0] > 200 && p[1] > 70 && p[1] < 200 && p[2] < 90;
        }
    return n;
}

// The game scene in a hidden portrait window: the opponent's dome over its castle, the
// player's explosive volley losing its charge on it, and a heal of the player's castle. The
// frames are written as PNGs when KEEPFALL_SHOTS names a folder.
class AbilitiesLook : public MatchWindow {
  protected:
    void SetUp() override {
        MatchWindow::SetUp();
        OpenMatchScene();
        if (IsSkipped()) return;
        cm = &game::CastlesManager::Get();
    }

    game::CastlesManager* cm = nullptr;
};

TEST_F(AbilitiesLook, ADomeAnExplosiveVolleyOnItAndAHeal) {
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(cm, nullptr);
    StartOrdinaryMatch();
    Simulate(2.5f);  // the camera glides to the match view
    const engine::Image before = Shot("abilities-0-match");

    cm->EnemyCastleShieldEnabled(true);
    Simulate(0.6f);
    const engine::Image dome = Shot("abilities-1-dome");
    EXPECT_GT(ChangedPixels(before, dome), 3000) << "the dome covers the opponent's keep";

    // The player's explosive shot plays by itself once armed.
    game::AbilityOf(game::CardType::Explosives).use(game::PlayerType::Player);
    ASSERT_TRUE(cm->hasPlayerActivatedExplosives);
    Simulate(1.4f);
    const engine::Image volley = Shot("abilities-2-explosive-volley");
    EXPECT_GT(FirePixels(volley), FirePixels(dome) + 150) << "armed arrows trail sparks";
    // The volley comes down through the dome, which flashes where it takes their charge.
    auto* shield = cm->enemySheild->gameObject().GetComponent<game::CastleShield>();
    ASSERT_NE(shield, nullptr);
    // (It lands within two seconds of the shot whatever the tuned aim time.)
    bool flashed = false;
    for (int i = 0; i < 120 && !flashed; ++i) {
        Step(1);
        flashed = flashed || !shield->hitFlash->particles().empty();
    }
    EXPECT_TRUE(flashed);
    Shot("abilities-3-charge-stopped-on-the-dome");

    cm->SetPlayerHealth(-40.f);
    Simulate(1.5f);
    const engine::Image hurt = Shot("abilities-4-before-heal");
    game::AbilityOf(game::CardType::Heal).use(game::PlayerType::Player);
    Simulate(0.5f);
    const engine::Image healed = Shot("abilities-5-heal");
    EXPECT_GT(ChangedPixels(hurt, healed), 300) << "the glow rises and the bar fills";
}

}  // namespace
