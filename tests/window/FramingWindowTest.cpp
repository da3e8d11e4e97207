#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/framework/ButtonClick.h"
#include "game/hud/CameraFraming.h"
#include "game/hud/Cards.h"
#include "game/hud/UIManager.h"
#include "support/GameWindow.h"

using engine::Rect;
using engine::Vector2;
using engine::Vector3;

namespace {

// Light blue to pale haze, bluer than it is red: the sky, not grass, stone, clouds or HUD.
bool Sky(const uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    return b > 190 && b >= g && g + 6 >= r && b - r >= 8 && b - r <= 140;
}

// The player's cool grey stone, lit or shaded.
bool Stone(const uint8_t* p) {
    const int r = p[0], g = p[1], b = p[2];
    return r > 70 && r < 235 && std::abs(r - g) < 22 && b - r >= 2 && b - r <= 45;
}

// The whole game in a hidden window of each shape the players bring, in a match: the top of the
// view shows sky, and the player's own castle shows above the card tray.
class FramingWindow : public GameWindow, public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        windowOptions.width = GetParam().first;
        windowOptions.height = GetParam().second;
        shotPrefix = "framing-";
        OpenGameWindow();
        if (IsSkipped()) return;
        SavePastTheTutorial();
        LoadGame();
    }
    void StartMatch() {
        ASSERT_NO_FATAL_FAILURE(TapPlay());
        Simulate(2.5f);  // the camera glides to the match view, the tray pops in
    }
};

TEST_P(FramingWindow, TheMatchShowsSkyAtTheTopAndThePlayersCastleAboveTheTray) {
    const auto [w, h] = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartMatch());
    const engine::Image shot = Shot(std::to_string(w) + "x" + std::to_string(h));
    ASSERT_EQ(shot.width, w);
    ASSERT_EQ(shot.height, h);

    // Sky in the top fifth of the view, across its width.
    int sky = 0, total = 0;
    for (int y = h * 4 / 5; y < h; ++y)
        for (int x = 0; x < w; x += 2) {
            sky += Sky(shot.At(x, y));
            ++total;
        }
    EXPECT_GT(sky, total / 4) << sky << " of " << total << " sky pixels at the top";

    // The tray's top: the highest of the gauge and the cards.
    game::UIManager& ui = game::UIManager::Get();
    ASSERT_TRUE(ui.cards);
    std::vector<Rect> tray;
    if (engine::GameObject* gauge = engine::GameObject::Find("Energy Gauge"))
        tray.push_back(gauge->GetComponent<engine::ui::RectTransform>()->screenRect());
    for (game::CardInfos& c : ui.cards->cards)
        if (c.cardTranform->gameObject().activeInHierarchy())
            tray.push_back(c.cardTranform->screenRect());
    ASSERT_GE(tray.size(), 4u);

    // The player's top storey with its archers, as the camera sees it: clear of every piece of
    // the tray, and its stone on the screen there.
    const game::CastleShape mine = game::CameraFraming::ShapeOf(game::PlayerType::Player);
    ASSERT_FALSE(mine.topStorey.empty());
    engine::Camera* cam = engine::Camera::main();
    Vector2 lo(1e9f), hi(-1e9f);
    for (const Vector3& c : mine.topStorey.Corners()) {
        const Vector3 p = cam->WorldToScreenPoint(c);
        ASSERT_GT(p.z, 0.f);
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    EXPECT_GE(lo.x, 0.f);
    EXPECT_LE(hi.x, static_cast<float>(w));
    for (const Rect& r : tray) {
        const bool apart =
            hi.x <= r.x || r.x + r.width <= lo.x || hi.y <= r.y || r.y + r.height <= lo.y;
        EXPECT_TRUE(apart) << "the top storey (" << lo.x << "," << lo.y << ")-(" << hi.x << ","
                           << hi.y << ") runs under the tray at (" << r.x << "," << r.y << ")";
    }
    int stone = 0;
    for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(h, static_cast<int>(hi.y)); ++y)
        for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(w, static_cast<int>(hi.x));
             ++x)
            stone += Stone(shot.At(x, y));
    const float area = std::max(1.f, (hi.x - lo.x) * (hi.y - lo.y));
    EXPECT_GT(stone, static_cast<int>(area * 0.08f))
        << stone << " stone pixels where the top storey stands";
}

INSTANTIATE_TEST_SUITE_P(Shapes, FramingWindow,
                         ::testing::Values(std::pair{540, 960}, std::pair{390, 844},
                                           std::pair{720, 1280}, std::pair{1280, 720}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
