// How far a person must drag to reach the opponent's castle at each screen shape, and what share
// of a person's drags become volleys at three rhythms. Prints its figures.
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "engine/time/Time.h"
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
#include "tests/support/Gestures.h"
#include "tests/support/ResetStatics.h"
#include "tests/support/ShootingScene.h"
#include "tests/support/ThumbMatch.h"

namespace {

// Plays scripted drags in real matches and prints two tables. The first searches for the shortest
// drag that reaches the near and the far bricks of the opponent's castle, each trial being one
// drag in a newly built world. The second plays whole matches of level 2 at three rhythms. The
// screen size, clock, random state and managers are class statics shared by all trials, so each
// trial resets them first and trials must run one after another. Saved data goes to a temporary
// folder, set before the first trial and removed at the end.
struct Shape {
    const char* name;
    int w, h;
};

// When no arrow was shot, depth stays NAN, which DragTo counts as falling short.
struct Landing {
    float depth = NAN;          // mean landing depth of the volley's arrows
    float front = 0, back = 0;  // the opponent's bricks, nearest and farthest
};

// One drag of `up` (share of the height) from 30% of the height, in a fresh match scene.
Landing OneDrag(const Shape& s, float up) {
    Landing out;
    ResetClassStatics();
    // Set before the scene is built, so that whatever reads the screen size while starting sees
    // this shape; the drag below is given the same size.
    engine::Screen::width = s.w;
    engine::Screen::height = s.h;
    auto world = std::make_unique<engine::World>();
    // The same seed for every trial, so two trials on one shape differ only in the length of the
    // drag.
    engine::Random::InitState(5);
    auto* gm = BuildShootingScene(*world);
    const float dt = 1.f / 60.f;
    for (int i = 0; i < 3; ++i)
        world->Frame(dt);
    game::Level::Get().isTutorialLevel = false;
    gm->StartGame();
    world->Frame(dt);
    game::CastlesManager& cm = game::CastlesManager::Get();
    // Start values beyond any brick, so the first brick replaces both.
    out.front = 1e9f;
    out.back = -1e9f;
    for (game::CastleBlock* b : cm.enemyCastleBlocks)
        for (game::CastleBrick* brick : b->bricks) {
            out.front = std::min(out.front, brick->transform().position().z);
            out.back = std::max(out.back, brick->transform().position().z);
        }
    engine::ScriptedInput thumb;
    gestures::Drag d;
    d.up = up;
    gestures::AddDrag(thumb, d, engine::Time::time + 0.1, {s.w, s.h});
    std::vector<const game::Arrow*> seen;
    float sum = 0.f;
    // 150 frames are 2.5 s of game time, counted from 0.1 s before the drag begins. The thumb is
    // fed before each frame so that the frame sees the input due at its time.
    for (int f = 0; f < 150; ++f) {
        thumb.Feed(engine::Time::time);
        world->Frame(dt);
        // An arrow may be found shot in many frames; `seen` lets it count once, with its target
        // point as it was when first found. The depth is thus where the arrows are aimed, not
        // where they hit.
        for (game::CastleBlock* b : cm.playerCastleBlocks)
            for (game::Player* p : b->players)
                for (game::Arrow* a : p->test)
                    if (a->isShooted && std::find(seen.begin(), seen.end(), a) == seen.end()) {
                        seen.push_back(a);
                        sum += a->randomTargetPoint.z;
                    }
    }
    if (!seen.empty()) out.depth = sum / static_cast<float>(seen.size());
    world.reset();
    return out;
}

// The least drag (share of the height, to half a percent) whose volley lands at `depth` or
// beyond, found by halving.
float DragTo(const Shape& s, bool far) {
    // The search assumes that a longer drag lands farther. The range of 0.8 is halved eight times,
    // to about 0.003. If 0.5 reaches the goal, for example, the next trial is 0.3; if it falls
    // short, 0.7.
    float lo = 0.1f, hi = 0.9f;
    while (hi - lo > 0.005f) {
        const float mid = 0.5f * (lo + hi);
        const Landing l = OneDrag(s, mid);
        const float goal = far ? l.back : l.front;
        (std::isnan(l.depth) || l.depth < goal ? lo : hi) = mid;
    }
    // The upper end is the shortest drag tried that reached the goal. If none did, this is still
    // 0.9, a length that was not itself tried.
    return hi;
}

}  // namespace

int main() {
    // The process id in the name keeps two runs at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("keepfall-bench-aim-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    engine::DataFolder::Init(dir.string());
    engine::Preferences::Unload();

    const Shape shapes[] = {{"540x960 (9:16)", 540, 960},
                            {"540x1170 (9:19.5)", 540, 1170},
                            {"390x844 (browser)", 390, 844},
                            {"1280x720 (16:9)", 1280, 720},
                            {"1920x1080 (full)", 1920, 1080}};
    std::printf("Drag from 30%% of the height that lands the volley on the opponent's castle\n");
    std::printf("%-20s %12s %12s\n", "screen", "front wall", "far wall");
    for (const Shape& s : shapes)
        std::printf("%-20s %11.1f%% %11.1f%%\n", s.name, 100.f * DragTo(s, false),
                    100.f * DragTo(s, true));

    std::printf(
        "\nA person's rhythm on level 2 (38%% drag in 0.4 s from 30%% of the height),\n"
        "10 matches a cell: volleys / drags, wins, the opponent's health left (mean)\n");
    std::printf("%-20s %8s %14s %14s %14s\n", "screen", "", "every 2.0 s", "every 2.5 s",
                "every 3.0 s");
    const Shape rhythmShapes[] = {shapes[0], shapes[2], shapes[3]};
    for (const Shape& s : rhythmShapes) {
        std::printf("%-20s %8s", s.name, "");
        for (double period : {2.0, 2.5, 3.0}) {
            int drags = 0, volleys = 0, wins = 0;
            float left = 0.f;
            const int matches = 10;
            for (int k = 0; k < matches; ++k) {
                ResetClassStatics();
                engine::Preferences::Unload();
                // Seeds 1 to 10 are used again in every cell, so cells differ by screen shape and
                // rhythm, not by their set of seeds.
                const ThumbMatch m = PlayLevelByThumb(2, {s.w, s.h}, gestures::Drag{}, period,
                                                      static_cast<uint64_t>(k + 1));
                drags += m.drags;
                volleys += m.report.shots;
                wins += m.report.win;
                left += m.report.enemyHealth / matches;
            }
            char cell[64];
            // The share is cut to a whole percent: 7 volleys from 9 drags print as 77%. Taking at
            // least 1 as the divisor avoids dividing by zero when no drag was made.
            std::snprintf(cell, sizeof cell, "%d%% %d/%d %.0f", 100 * volleys / std::max(drags, 1),
                          wins, matches, left);
            std::printf(" %14s", cell);
        }
        std::printf("\n");
    }
    std::filesystem::remove_all(dir);
    return 0;
}
