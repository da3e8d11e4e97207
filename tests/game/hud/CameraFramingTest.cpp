#include <gtest/gtest.h>

#include "game/castles/CastleBlock.h"
#include "game/castles/CastlesManager.h"
#include "game/framework/BootFixture.h"
#include "game/hud/CameraFraming.h"

namespace {

using game::CameraFraming;

class CameraFramingTest : public BootTest {
  protected:
    // The framing of the castles as they stand now, worked out from every brick.
    static game::CameraPose Fresh() {
        CameraFraming* f = CameraFraming::Find();
        const float aspect = static_cast<float>(engine::Screen::width) / engine::Screen::height;
        return game::MatchFraming(aspect, f->bands ? f->bands() : game::ScreenBands{},
                                  CameraFraming::ShapeOf(game::PlayerType::Player),
                                  CameraFraming::ShapeOf(game::PlayerType::AI));
    }
    static void ExpectSame(const game::CameraPose& a, const game::CameraPose& b) {
        EXPECT_NEAR(glm::distance(a.position, b.position), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(a.lookAt, b.lookAt), 0.f, 1e-4f);
        EXPECT_FLOAT_EQ(a.fieldOfView, b.fieldOfView);
    }
};

// The framing keeps each storey's laid box rather than walking the bricks every frame; it
// still follows a castle that loses its top storey or gets it back, one that grows a storey,
// and a new screen.
TEST_F(CameraFramingTest, KeptStoreysFollowEveryChangeOfTheCastles) {
    engine::SceneManager::LoadScene(content::kLoaderScene);
    ASSERT_TRUE(StepUntil([] { return InGameScene() && gm() && gm()->prepared(); }, 5.f));
    Step(2);
    CameraFraming* f = CameraFraming::Find();
    ASSERT_NE(f, nullptr);
    ExpectSame(f->matchPose(), Fresh());
    const game::CameraPose whole = f->matchPose();

    auto& blocks = game::CastlesManager::Get().enemyCastleBlocks;
    engine::GameObject* top = nullptr;
    for (game::CastleBlock* b : blocks)
        if (b && b->gameObject().activeSelf()) top = &b->gameObject();
    ASSERT_NE(top, nullptr);
    top->SetActive(false);
    Step();
    ExpectSame(f->matchPose(), Fresh());
    EXPECT_GT(glm::distance(f->matchPose().position, whole.position), 1e-3f)
        << "a castle a storey lower frames otherwise";

    top->SetActive(true);
    Step();
    ExpectSame(f->matchPose(), whole);

    // A storey shown for the first time (a bigger castle): its bricks record where they
    // are laid as they wake, and the framing takes them in.
    game::CastleBlock* hidden = nullptr;
    for (game::CastleBlock* b : game::CastlesManager::Get().playerCastleBlocks)
        if (b && !b->gameObject().activeSelf() && !hidden) hidden = b;
    ASSERT_NE(hidden, nullptr) << "the first level's castle leaves storeys to grow into";
    const game::CameraPose smaller = f->matchPose();
    hidden->gameObject().SetActive(true);
    Step();
    ExpectSame(f->matchPose(), Fresh());
    EXPECT_GT(glm::distance(f->matchPose().position, smaller.position), 1e-3f);

    engine::Screen::width = 1280;
    engine::Screen::height = 720;
    Step(2);
    ExpectSame(f->matchPose(), Fresh());
}

}  // namespace
