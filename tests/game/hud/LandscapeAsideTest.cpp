#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Builders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/PlayerSettings.h"
#include "game/hud/LandscapeAside.h"
#include "support/TestWorld.h"

namespace {

using engine::ui::RectTransform;

class LandscapeAsideTest : public TestWorld {
  protected:
    void TearDown() override {
        engine::Screen::Reset();
        TestWorld::TearDown();
    }
};

// A caption laid out for a portrait screen moves three tenths of the width left of the middle
// when the screen turns to landscape after the scene was built (right for a left hand), but no
// nearer than 18 units to the edge, and back when it turns again.
TEST_F(LandscapeAsideTest, ACaptionFollowsEveryTurnOfTheScreen) {
    engine::Screen::Reset();  // portrait, as the scene is built
    auto* canvas = engine::ui::CreateCanvas("Canvas");
    // A canvas unit a pixel, so that the figures below are the screen's.
    canvas->GetComponent<engine::ui::CanvasScaler>()->uiScaleMode =
        engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize;
    RectTransform* panel = engine::ui::CreateRect(&canvas->transform(), "Panel");
    panel->Stretch();
    RectTransform* caption = engine::ui::CreateRect(&panel->transform(), "Caption");
    caption->Place({0.5f, 0.5f}, {30.f, -60.f}, {640.f, 100.f});
    caption->gameObject().AddComponent<game::LandscapeAside>();
    Step();
    EXPECT_FLOAT_EQ(caption->anchoredPosition.x, 30.f);

    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        Step();
        const engine::Rect screen = caption->screenRect();
        const float middle = screen.x + screen.width * 0.5f;
        // 1280 wide: 3/10 would put its left edge off the screen, so it keeps the margin.
        EXPECT_NEAR(middle, w == 1280 ? 18.f + 320.f : w * 0.2f, 1.f) << w << "x" << h;
        EXPECT_FLOAT_EQ(caption->anchoredPosition.y, -60.f);
    }
    // A left hand docks the tray to the left: the caption takes the right half.
    auto hand = game::framework::PlayerSettings::Get();
    hand.leftHanded = true;
    game::framework::PlayerSettings::Set(hand);
    Step();
    const engine::Rect right = caption->screenRect();
    EXPECT_NEAR(right.x + right.width * 0.5f, 1920 * 0.8f, 1.f);

    engine::Screen::width = 540;
    engine::Screen::height = 960;
    Step();
    EXPECT_FLOAT_EQ(caption->anchoredPosition.x, 30.f);
}

}  // namespace
