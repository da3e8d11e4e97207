#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/core/MatchStats.h"
#include "game/framework/SA.h"
#include "game/shooting/Arrow.h"
#include "game/shooting/InputManager.h"
#include "game/shooting/Settings.h"
#include "game/units/Player.h"
#include "support/ShootingScene.h"
#include "support/TestWorld.h"

using engine::Input;
using engine::Vector2;

namespace {

// What a match looks like after the player's volley and the opponent's answer.
struct Outcome {
    float enemyHealth = 0.f, playerHealth = 0.f;
    float enemyLossAfterVolley = 0.f;
    int enemyBricksKnocked = 0;  // moved to the ground layer by an arrow
    int enemyBricksLoose = 0;    // no longer kinematic or cleared
    int playerArrowsShot = 0;
    size_t hash = 0;  // every brick's pose and both healths
};

class Volley : public TestWorld {
  protected:
    // The game scene headless (field, settings, castles, shooting, match controller) and an
    // ordinary match started on level 1's field; null when the scene lacks its castles.
    game::CastlesManager* StartMatch(uint32_t seed) {
        world.reset();  // the old world lets go of being current first
        world = std::make_unique<engine::World>();
        engine::Random::InitState(seed);
        ResetClassStatics();
        engine::Screen::Reset();
        auto* gm = BuildShootingScene(*world);
        Step(3);
        EXPECT_TRUE(gm->prepared());
        // An ordinary match on level 1's field (the tutorial is not part of this scene).
        game::Level::Get().isTutorialLevel = false;
        auto* cm = game::CastlesManager::Find();
        EXPECT_NE(cm, nullptr);
        if (!cm) return nullptr;
        gm->StartGame();
        Step(1);
        return cm;
    }

    // A match started, then one drag from the player's castle toward the opponent's.
    Outcome Play(uint32_t seed) {
        game::CastlesManager* cm = StartMatch(seed);
        if (!cm) return {};

        // The drag: press low on the screen, push up 38% of its height, hold, lift.
        Input::PointerDown({270, 120});
        Step(1);
        const float up = 0.38f * static_cast<float>(engine::Screen::height);
        for (int i = 1; i <= 30; ++i) {
            Input::PointerMove({270, 120 + up * static_cast<float>(i) / 30.f});
            Step(1);
        }
        // Held to the end of the aim time: a lift before it lets the aim run on by itself.
        const game::GlobalSettings& tuning = game::GlobalSettings::Get();
        Simulate(std::max(0.6f, tuning.standartAimDuration - 0.4f));
        const float enemyBefore = cm->enemyHealth;
        Input::PointerUp({270, 120 + up});
        Step(1);
        Outcome o;
        for (game::CastleBlock* b : cm->playerCastleBlocks)
            for (game::Player* p : b->players)
                for (game::Arrow* a : p->test)
                    o.playerArrowsShot += a->isShooted;
        Simulate(2.5f);
        o.enemyLossAfterVolley = enemyBefore - cm->enemyHealth;
        const int ground = engine::Layers::NameToLayer("Ground");
        for (game::CastleBlock* b : cm->enemyCastleBlocks)
            for (game::CastleBrick* brick : b->bricks) {
                o.enemyBricksKnocked += brick->gameObject().layer == ground;
                o.enemyBricksLoose +=
                    !brick->gameObject().activeSelf() || (brick->rb && !brick->rb->isKinematic());
            }
        Input::Reset();
        // The opponent's answers: at least one reload and aim of its own.
        Simulate(std::max(6.f, tuning.AIChangeTurnDuration + tuning.aiAimDuration + 1.f));
        o.enemyHealth = cm->enemyHealth;
        o.playerHealth = cm->playerHealth;
        std::hash<float> h;
        auto mix = [&](float v) { o.hash = o.hash * 1000003u ^ h(v); };
        mix(o.enemyHealth);
        mix(o.playerHealth);
        for (auto* blocks : {&cm->playerCastleBlocks, &cm->enemyCastleBlocks})
            for (game::CastleBlock* b : *blocks)
                for (game::CastleBrick* brick : b->bricks) {
                    const engine::Vector3 p = brick->transform().position();
                    mix(p.x);
                    mix(p.y);
                    mix(p.z);
                }
        EXPECT_TRUE(game::InputManager::IsGameStarted || cm->enemyHealth <= 0.f ||
                    cm->playerHealth <= 0.f);
        return o;
    }
};

TEST_F(Volley, APlayersVolleyKnocksBricksOutAndCostsTheOpponentTheirUnits) {
    const Outcome o = Play(7);
    auto* cm = game::CastlesManager::Find();
    ASSERT_NE(cm, nullptr);
    ASSERT_GT(o.playerArrowsShot, 0) << "the release looses the archers' arrows";
    EXPECT_GT(o.enemyBricksKnocked, 0) << "arrows knock bricks out of the opponent's castle";
    EXPECT_GE(o.enemyBricksLoose, o.enemyBricksKnocked);
    // Damage in brick units: a brick hit costs trunc(damage / 3 / start level), one at least; an
    // archer hit one unit; a hit on the base the brick rate. The loss is a whole number of units,
    // at least the knocked bricks' share and at most one brick hit per arrow.
    auto& gm = game::GameManager::Get();
    const int perBrick = std::max(1, static_cast<int>(gm.arrowDamageGame / 3.f /
                                                      std::max(gm.playerLevelStartCastleLevel, 1)));
    ASSERT_GT(perBrick, 0);
    const float units = o.enemyLossAfterVolley / cm->enemyCastleBrickValue;
    EXPECT_NEAR(units, std::round(units), 1e-3f);
    EXPECT_GE(units, static_cast<float>(perBrick * o.enemyBricksKnocked) - 1e-3f);
    EXPECT_LE(units, static_cast<float>(std::max(perBrick, 1) * o.playerArrowsShot) + 1e-3f);
    // The opponent shot back on its own clock.
    EXPECT_LT(o.playerHealth, cm->playerStartHP);
}

TEST_F(Volley, TheSameSeedPlaysTheSameMatch) {
    const Outcome a = Play(11);
    const Outcome b = Play(11);
    EXPECT_EQ(a.enemyHealth, b.enemyHealth);
    EXPECT_EQ(a.playerHealth, b.playerHealth);
    EXPECT_EQ(a.enemyBricksKnocked, b.enemyBricksKnocked);
    EXPECT_EQ(a.hash, b.hash);
}

// A press while the player's last volley is still in the air: those arrows fly on to where they
// were shot at, and neither the new draw nor its release takes them back to the bows.
TEST_F(Volley, ASecondPressLeavesTheVolleyInTheAirFlyingToItsLanding) {
    game::CastlesManager* cm = StartMatch(7);
    ASSERT_NE(cm, nullptr);
    ASSERT_NE(game::GlobalSettings::Find(), nullptr);
    // A reload shorter than a flight, so that the next press comes while the volley flies.
    game::GlobalSettings::Edit().playerChangeTurnDuration = 0.05f;
    const float aimTime = game::GlobalSettings::Get().standartAimDuration;
    struct Flight {
        game::Arrow* arrow;
        engine::Transform* hand;
        engine::Vector3 landing;
        float flown = 0.f;
        bool stopped = false;
        std::string fault;
    };
    std::vector<Flight> flights;
    // A short drag (a sixth of the screen): the volley falls on the open field, short of the
    // opponent's castle.
    Input::PointerDown({270, 120});
    Step(1);
    for (int i = 1; i <= 20; ++i) {
        Input::PointerMove({270, 120 + 8.f * i});
        Step(1);
    }
    Simulate(aimTime);
    Input::PointerUp({270, 280});
    Step(1);
    for (game::CastleBlock* b : cm->playerCastleBlocks)
        for (game::Player* p : b->players)
            for (game::Arrow* a : p->test)
                if (a->isShooted)
                    flights.push_back(
                        {a, p->weaponArrowParent, a->randomTargetPoint, 0.f, false, {}});
    ASSERT_FALSE(flights.empty()) << "the first release looses the archers' arrows";

    // Every frame from here to the volley's end, through the second press and its release.
    int flyingAtSecondRelease = 0;
    // The first thing that went wrong with each arrow, if anything did.
    auto fault = [](Flight& f, bool bad, const char* what) {
        if (bad && f.fault.empty()) f.fault = what;
    };
    auto watch = [&] {
        for (Flight& f : flights) {
            game::Arrow* a = f.arrow;
            if (f.stopped) continue;
            if (!a->isShooted) {
                f.stopped = true;
                const engine::Vector3 at = a->transform().position();
                fault(f,
                      glm::length(engine::Vector2(at.x, at.z) -
                                  engine::Vector2(f.landing.x, f.landing.z)) > 1.f,
                      "it stopped away from where it was shot at");
                continue;
            }
            fault(f, a->transform().parent() == f.hand, "it was taken to the hand in flight");
            fault(f, !a->arrowCollider || !a->arrowCollider->enabled(),
                  "it could no longer hit in flight");
            fault(f, a->randomTargetPoint != f.landing, "it was shot again");
            fault(f, a->flyTime < f.flown, "its flight started over");
            f.flown = a->flyTime;
        }
    };
    Step(5);  // the reload is over
    watch();
    ASSERT_TRUE(std::none_of(flights.begin(), flights.end(), [](const Flight& f) {
        return f.stopped;
    })) << "the volley must still be in the air when the next press comes";
    // The second press, lifted at once: the aim runs on by itself to its least time and
    // looses then, before the volley in the air has landed.
    game::InputManager* im = game::InputManager::Find();
    ASSERT_NE(im, nullptr);
    Input::PointerDown({270, 120});
    Step(1);
    watch();
    ASSERT_TRUE(im->isAlreadyDown) << "the second press was not taken";
    Input::PointerUp({270, 120});
    for (int i = 0; i < 2 * static_cast<int>(aimTime * 60.f) && im->isAlreadyDown; ++i) {
        Step(1);
        if (!im->isAlreadyDown)
            for (const Flight& f : flights)
                flyingAtSecondRelease += f.arrow->isShooted;
        watch();
    }
    ASSERT_FALSE(im->isAlreadyDown) << "the second aim never loosed";
    EXPECT_GT(flyingAtSecondRelease, 0) << "the second release came after the volley landed";
    for (int i = 0; i < 120; ++i) {
        Step(1);
        watch();
    }
    for (const Flight& f : flights) {
        EXPECT_EQ(f.fault, "");
        EXPECT_TRUE(f.stopped) << "an arrow of the first volley never landed";
    }
}

// A press while the last volley is still in the air draws with what is in the hands; the
// arrows are nocked again as they land, so a release after they are down looses a full volley.
TEST_F(Volley, ArrowsThatLandDuringAnAimAreNockedForItsVolley) {
    game::CastlesManager* cm = StartMatch(7);
    ASSERT_NE(cm, nullptr);
    game::GlobalSettings::Edit().playerChangeTurnDuration = 0.05f;
    auto shotNow = [&] {
        int n = 0;
        for (game::CastleBlock* b : cm->playerCastleBlocks)
            for (game::Player* p : b->players)
                for (game::Arrow* a : p->test)
                    n += a->isShooted;
        return n;
    };
    auto drag = [&](float up) {
        Input::PointerDown({270, 120});
        Step(1);
        for (int i = 1; i <= 20; ++i) {
            Input::PointerMove({270, 120 + up * static_cast<float>(i) / 20.f});
            Step(1);
        }
    };
    drag(150.f);  // onto the open field
    Simulate(game::GlobalSettings::Get().standartAimDuration);
    Input::PointerUp({270, 270});
    Step(1);
    const int first = shotNow();
    ASSERT_GT(first, 0);
    Step(5);
    drag(150.f);  // the next press while the volley flies, held until it is down
    ASSERT_GT(shotNow(), 0) << "the volley must still be in the air at the press";
    Simulate(2.5f);
    ASSERT_EQ(shotNow(), 0) << "the first volley has landed";
    const int loosedBefore = game::MatchStats::current.of(game::PlayerType::Player).arrowsLoosed;
    Input::PointerUp({270, 270});
    Step(1);
    EXPECT_EQ(shotNow(), first) << "every landed arrow was nocked and loosed again";
    EXPECT_EQ(game::MatchStats::current.of(game::PlayerType::Player).arrowsLoosed - loosedBefore,
              first);
}

}  // namespace
