// A person's thumb on the game: the reach of a drag at every screen shape, and whole matches
// played by a scripted thumb whose presses fall inside the reload.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "content/Autoplay.h"
#include "content/GameScene.h"
#include "content/LevelRun.h"
#include "content/Systems.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "game/castles/CastleBlock.h"
#include "game/castles/CastleBrick.h"
#include "game/castles/CastlesManager.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "game/shooting/Arrow.h"
#include "game/units/Player.h"
#include "support/Gestures.h"
#include "support/LevelRunTest.h"
#include "support/ShootingScene.h"
#include "support/TestWorld.h"
#include "support/ThumbMatch.h"

namespace {

struct Shape {
    const char* name;
    int w, h;
};
// Phone portrait from 9:16 to 9:19.5, a phone's browser, desktop 16:9 and its full screen.
const Shape kShapes[] = {{"540x960", 540, 960},
                         {"540x1170", 540, 1170},
                         {"390x844", 390, 844},
                         {"1280x720", 1280, 720},
                         {"1920x1080", 1920, 1080}};

class Reach : public TestWorld {
  protected:
    // The match scene headless at a screen size, an ordinary match started.
    game::CastlesManager* StartMatch(const Shape& s) {
        world.reset();
        world = std::make_unique<engine::World>();
        engine::Random::InitState(5);
        ResetClassStatics();
        engine::Screen::Reset();
        engine::Screen::width = s.w;
        engine::Screen::height = s.h;
        auto* gm = BuildShootingScene(*world);
        Step(3);
        game::Level::Get().isTutorialLevel = false;
        gm->StartGame();
        Step(1);
        return game::CastlesManager::Find();
    }

    // Where one drag's volley comes down: the mean landing depth of the arrows it loosed, NaN
    // when it loosed none.
    float LandingDepth(const Shape& s, float up) {
        game::CastlesManager* cm = StartMatch(s);
        if (!cm) return -1.f;
        front_ = 1e9f;
        back_ = -1e9f;
        for (game::CastleBlock* b : cm->enemyCastleBlocks)
            for (game::CastleBrick* brick : b->bricks) {
                const float z = brick->transform().position().z;
                front_ = std::min(front_, z);
                back_ = std::max(back_, z);
            }
        engine::ScriptedInput thumb;
        gestures::Drag d;
        d.up = up;
        const double start = engine::Time::time + 0.1;
        gestures::AddDrag(thumb, d, start, {s.w, s.h});
        float sum = 0.f;
        int n = 0;
        std::vector<const game::Arrow*> seen;
        for (int f = 0; f < 150; ++f) {
            thumb.Feed(engine::Time::time);
            Step(1);
            for (game::CastleBlock* b : cm->playerCastleBlocks)
                for (game::Player* p : b->players)
                    for (game::Arrow* a : p->test)
                        if (a->isShooted && std::find(seen.begin(), seen.end(), a) == seen.end()) {
                            seen.push_back(a);
                            sum += a->randomTargetPoint.z;
                            ++n;
                        }
        }
        return n ? sum / static_cast<float>(n) : std::nanf("");
    }

    float front_ = 0.f, back_ = 0.f;  // the opponent's bricks, nearest and farthest depth
};

// From a press low on the screen, a drag of 35% to 40% of the screen's height brings the volley
// down on the opponent's castle at every shape, and a quarter of it falls short.
TEST_F(Reach, ADragOfThirtyFiveToFortyPercentLandsOnTheOpponentsCastleAtEveryShape) {
    for (const Shape& s : kShapes) {
        SCOPED_TRACE(s.name);
        const float shortOf = LandingDepth(s, 0.25f);
        ASSERT_FALSE(std::isnan(shortOf)) << "the volley loosed no arrow";
        EXPECT_LT(shortOf, front_) << "a quarter of the height falls short";
        for (float up : {0.35f, 0.40f}) {
            SCOPED_TRACE(up);
            const float z = LandingDepth(s, up);
            EXPECT_GE(z, front_) << "short of the opponent's castle";
            EXPECT_LE(z, back_) << "beyond it";
        }
    }
}

}  // namespace

// A level-2 match played by a person's rhythm: press at 30% of the height, drag 38% of it up in
// 0.4 s, lift, every 2.5 s, so that most presses come while the archers reload. Nearly every
// drag looses a volley, and they bring the opponent's castle down or at least to half.
class ThumbMatches : public LevelRunTest {
  protected:
    void TearDown() override {
        engine::Screen::Reset();
        LevelRunTest::TearDown();
    }
};

TEST_F(ThumbMatches, APersonsDragsAtTheReloadRhythmBecomeVolleysAndTellAtEveryShape) {
    const Shape shapes[] = {{"540x960", 540, 960}, {"390x844", 390, 844}, {"1280x720", 1280, 720}};
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        const ThumbMatch m = PlayLevelByThumb(2, {s.w, s.h}, gestures::Drag{}, 2.5, 3);
        ResetClassStatics();
        engine::Preferences::Unload();
        ASSERT_TRUE(m.played);
        ASSERT_GT(m.drags, 0);
        EXPECT_GE(m.report.shots, 0.8 * m.drags)
            << m.report.shots << " volleys of " << m.drags << " drags";
        EXPECT_LE(m.report.shots, m.drags) << "one volley a drag at most";
        EXPECT_GE(m.report.arrowsLoosed, m.report.shots);
        EXPECT_TRUE(m.report.win || m.report.enemyHealth <= 0.5f * m.enemyStart)
            << "the opponent kept " << m.report.enemyHealth << " of " << m.enemyStart;
    }
}
