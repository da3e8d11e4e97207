#include <gtest/gtest.h>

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
#include "support/TestWorld.h"

namespace {

// Pixels that differ clearly between two frames of the same size.
int Changed(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 45;
        }
    return n;
}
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
class AbilitiesLook : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        engine::WindowOptions o;
        o.hidden = true;
        auto w = engine::Window::Open(o);
        if (!w) GTEST_SKIP() << w.error();
        window = std::move(w).value();
        content::WireMatch();
        game::GameManager::seams.loadProgress = [] { return 1.f; };  // no loader scene
        content::InstallSystems(*world, true);
        renderer = world->GetSystem<engine::Renderer>();
        game::framework::SA::LoadAll();
        content::BuildField();
        world->Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
        content::BuildCastles();
        content::BuildShooting();
        world->Create("LevelManager")->AddComponent<game::LevelManager>();
        gm = world->Create("GameManager")->AddComponent<game::GameManager>();
        Step(3);
        cm = game::CastlesManager::instance.get();
    }
    void TearDown() override {
        world.reset();
        window.reset();
        TestWorld::TearDown();
    }
    engine::Image Shot(const std::string& name) {
        renderer->RequestCapture();
        Step(1);
        EXPECT_TRUE(renderer->hasCapture());
        if (const char* dir = std::getenv("KEEPFALL_SHOTS")) {
            std::string error;
            EXPECT_TRUE(engine::WritePng(std::string(dir) + "/" + name + ".png",
                                         renderer->captured(), &error))
                << error;
        }
        return renderer->captured();
    }

    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
    game::GameManager* gm = nullptr;
    game::CastlesManager* cm = nullptr;
};

TEST_F(AbilitiesLook, ADomeAnExplosiveVolleyOnItAndAHeal) {
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(cm, nullptr);
    gm->StartGame();
    Simulate(2.5f);  // the camera glides to the match view
    const engine::Image before = Shot("abilities-0-match");

    cm->EnemyCastleShieldEnabled(true);
    Simulate(0.6f);
    const engine::Image dome = Shot("abilities-1-dome");
    EXPECT_GT(Changed(before, dome), 3000) << "the dome covers the opponent's keep";

    // The player's explosive shot plays by itself once armed.
    game::GameManager::seams.abilities.controlExplosive();
    ASSERT_TRUE(cm->hasPlayerActivatedExplosives);
    Simulate(1.4f);
    const engine::Image volley = Shot("abilities-2-explosive-volley");
    EXPECT_GT(FirePixels(volley), FirePixels(dome) + 150) << "armed arrows trail sparks";
    // The volley comes down through the dome, which flashes where it takes their charge.
    auto* shield = cm->enemySheild->gameObject().GetComponent<game::CastleShield>();
    ASSERT_NE(shield, nullptr);
    bool flashed = false;
    for (int i = 0; i < 48; ++i) {
        Step(1);
        flashed = flashed || !shield->hitFlash->particles().empty();
    }
    EXPECT_TRUE(flashed);
    Shot("abilities-3-charge-stopped-on-the-dome");

    cm->SetPlayerHealth(-40.f);
    Simulate(1.5f);
    const engine::Image hurt = Shot("abilities-4-before-heal");
    game::GameManager::seams.abilities.heal(game::PlayerType::Player);
    Simulate(0.5f);
    const engine::Image healed = Shot("abilities-5-heal");
    EXPECT_GT(Changed(hurt, healed), 300) << "the glow rises and the bar fills";
}

}  // namespace
