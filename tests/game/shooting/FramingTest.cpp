#include <gtest/gtest.h>

#include <string>

#include "game/shooting/Framing.h"

using engine::Vector3;
using game::Box;
using game::CameraPose;
using game::CastleShape;
using game::ScreenBands;

namespace {

// A stepped keep of `storeys` shown storeys (each 1 high over a 0.3 plinth, set back 0.6 and
// 0.5 narrower a storey), standing at `z0` and facing +z (the player's) or -z (the opponent's).
CastleShape Keep(int storeys, float z0, bool facesPlus) {
    const float top = 0.3f + static_cast<float>(storeys);
    const float setback = 0.6f * static_cast<float>(storeys - 1);
    const float half = 3.3f - 0.25f * static_cast<float>(storeys - 1);
    const float s = facesPlus ? 1.f : -1.f;
    const float front = z0 + s * (2.f - setback), back = z0 - s * 3.6f;
    CastleShape c;
    c.whole = {{-3.3f, 0.f, std::min(z0 + s * 2.f, back)},
               {3.3f, top, std::max(z0 + s * 2.f, back)}};
    c.topStorey = {{-half, top - 1.f, std::min(front, back)},
                   {half, top + 1.8f, std::max(front, back)}};
    return c;
}

struct Screen {
    const char* name;
    float width, height;
    ScreenBands bands;
};

// The bands the HUD leaves at each size (measured from the game's layout at these sizes).
const Screen kScreens[] = {
    {"540x960", 540, 960, {0.31f, 0.88f, 0.30f}},
    {"390x844", 390, 844, {0.29f, 0.90f, 0.28f}},
    {"720x1280", 720, 1280, {0.31f, 0.88f, 0.30f}},
    {"1280x720", 1280, 720, {0.31f, 0.88f, 0.30f}},
    {"540x960 shop", 540, 960, {0.31f, 0.88f, 0.63f}},
    {"1280x720 shop", 1280, 720, {0.31f, 0.775f, 0.33f, 0.19f, 0.455f}},
    {"844x390 shop", 844, 390, {0.31f, 0.775f, 0.385f, 0.19f, 0.496f}},
};

bool Inside(const Vector3& p, float x0, float y0, float x1, float y1) {
    return p.z > 0.f && p.x >= x0 - 1e-3f && p.x <= x1 + 1e-3f && p.y >= y0 - 1e-3f &&
           p.y <= y1 + 1e-3f;
}

// Every screen shape and castle height from the first level to the last on both sides: the
// match view shows the sky above the horizon under the top bar, the opponent's castle whole
// under the horizon, the player's top storey and archers above the tray and, unless the
// player's keep is as tall, under the opponent's castle.
TEST(Framing, TheMatchShowsSkyBothCastlesAndThePlayersTopStoreyAboveTheTray) {
    for (const Screen& s : kScreens)
        for (int mine : {1, 4, 8})
            for (int theirs : {1, 4, 8}) {
                const float aspect = s.width / s.height;
                const CastleShape player = Keep(mine, 0.f, true);
                const CastleShape enemy = Keep(theirs, 30.f, false);
                const CameraPose pose = game::MatchFraming(aspect, s.bands, player, enemy);
                SCOPED_TRACE(std::string(s.name) + " player " + std::to_string(mine) +
                             " opponent " + std::to_string(theirs));
                EXPECT_TRUE(pose.fits);
                const float topBar = s.bands.topBar * 2.f - 1.f;
                const Vector3 horizon = game::ProjectToView(pose, aspect, Vector3(0, 0, 5000));
                EXPECT_LT(horizon.y, topBar - 0.05f) << "sky shows under the top bar";
                EXPECT_GT(horizon.y, 0.4f) << "the field fills most of the view";
                float enemyLow = 1.f;
                for (const Vector3& c : enemy.whole.Corners()) {
                    const Vector3 p = game::ProjectToView(pose, aspect, c);
                    EXPECT_TRUE(Inside(p, -1.f, -1.f, 1.f, horizon.y)) << p.x << " " << p.y;
                    enemyLow = std::min(enemyLow, p.y);
                }
                const float trayTop = s.bands.trayTop * 2.f - 1.f;
                for (const Vector3& c : player.topStorey.Corners()) {
                    const Vector3 p = game::ProjectToView(pose, aspect, c);
                    EXPECT_TRUE(Inside(p, -1.f, aspect < 1.f ? trayTop : -1.f, 1.f, 1.f))
                        << p.x << " " << p.y;
                    // Below the opponent's castle unless the player's keep is as tall.
                    if (mine < theirs) {
                        EXPECT_LT(p.y, enemyLow);
                    }
                }
                // Behind and above the player's castle, looking down the field.
                EXPECT_LT(pose.position.z, player.whole.min.z);
                EXPECT_GT(pose.position.y, player.topStorey.max.y);
                EXPECT_NEAR(pose.position.x, 0.f, 1e-3f);
            }
}

// Before the match both castles show whole between the menu's controls and the top bar, and
// on a landscape screen side by side, left of the shop.
TEST(Framing, BeforeTheMatchBothCastlesClearTheMenu) {
    for (const Screen& s : kScreens)
        for (int level : {1, 8}) {
            const float aspect = s.width / s.height;
            const CastleShape player = Keep(level, 0.f, true);
            const CastleShape enemy = Keep(level, 30.f, false);
            const CameraPose pose = game::BeforeMatchFraming(aspect, s.bands, player, enemy);
            SCOPED_TRACE(std::string(s.name) + " level " + std::to_string(level));
            EXPECT_TRUE(pose.fits);
            const float top = s.bands.topBar * 2.f - 1.f;
            for (const CastleShape* c : {&player, &enemy})
                for (const Vector3& corner : c->whole.Corners()) {
                    const Vector3 p = game::ProjectToView(pose, aspect, corner);
                    const float bottom = s.bands.clearTop * 2.f - 1.f;
                    if (aspect < 1.f) {
                        EXPECT_TRUE(Inside(p, -1.f, bottom, 1.f, top)) << p.x << " " << p.y;
                    } else {
                        const float right = s.bands.clearRight * 2.f - 1.f;
                        const float middle = (right - 1.f) * 0.5f;
                        const bool left = c == &player;
                        EXPECT_TRUE(
                            Inside(p, left ? -1.f : middle, bottom, left ? middle : right, top))
                            << p.x << " " << p.y;
                    }
                }
        }
}

// Targets that no position can satisfy (one point asked to show both left and right of
// another at once) are reported, not silently framed.
TEST(Framing, ImpossibleTargetsAreReported) {
    std::vector<game::FramingTarget> t = {
        {Vector3(0, 0, 10), {0.5f, -1.f, 1.f, 1.f}},
        {Vector3(0, 0, 10), {-1.f, -1.f, -0.5f, 1.f}},
    };
    EXPECT_FALSE(game::FitTargets(Vector3(0, 0, 1), 55.f, 0.5625f, t).fits);
    t[1].rect = {-1.f, -1.f, 0.6f, 1.f};
    EXPECT_TRUE(game::FitTargets(Vector3(0, 0, 1), 55.f, 0.5625f, t).fits);
}

// Narrow phones keep at least the reference phone's width of view; landscape screens a
// narrower height than portrait ones.
TEST(Framing, FieldOfViewFollowsTheScreenShape) {
    EXPECT_NEAR(game::FramingFieldOfView(720.f / 1280.f), 55.f, 1e-3f);
    EXPECT_GT(game::FramingFieldOfView(390.f / 844.f), 60.f);
    EXPECT_LT(game::FramingFieldOfView(1280.f / 720.f), 45.f);
}

}  // namespace
