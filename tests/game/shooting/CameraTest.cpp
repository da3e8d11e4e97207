#include <gtest/gtest.h>

#include "content/GameScene.h"
#include "game/shooting/CameraController.h"
#include "tests/game/shooting/ShootingFixture.h"

using engine::GameObject;
using engine::Vector3;
using game::CameraController;
using game::CameraMode;

namespace {

class Camera : public ShootingWorld {
  protected:
    CameraController* MakeCamera() {
        GameObject* points[4];
        const Vector3 at[4] = {
            {18.f, 16.f, 6.f}, {0.f, 2.f, 15.f}, {0.f, 14.f, -12.f}, {0.f, 1.f, 17.f}};
        for (int i = 0; i < 4; ++i) {
            points[i] = Make("Framing");
            points[i]->transform().SetPosition(at[i]);
        }
        ui = Make("UICamera");
        // Built hidden so the framing is in place when the controller wakes.
        GameObject* cam = Make("Camera");
        cam->SetActive(false);
        auto* c = cam->AddComponent<CameraController>();
        c->beforGamePosition = points[0];
        c->beforGameLookAt = points[1];
        c->inGamePosition = points[2];
        c->inGameLookAt = points[3];
        c->UICamera = ui;
        cam->SetActive(true);
        Step(1);
        content::WireMatch();  // the match controller reaches the camera through its seams
        return c;
    }
    GameObject* ui = nullptr;
};

// The glide ends once within half a unit of the framing, and there the camera takes the framing
// exactly: no leftover offset, and the turn finished even when turning is slow.
TEST_F(Camera, StartsOnTheFramingGlidesToTheMatchViewAndLandsOnIt) {
    settings->followSpeed = 2.f;
    settings->lookSpeed = 0.5f;  // slow turning: the turn is not done when the glide arrives
    CameraController* c = MakeCamera();
    EXPECT_EQ(c->transform().position(), Vector3(18.f, 16.f, 6.f));
    EXPECT_GT(glm::dot(c->transform().forward(), glm::normalize(Vector3(-18.f, -14.f, 9.f))),
              0.999f);
    EXPECT_FLOAT_EQ(c->followSpeed, 2.f);
    EXPECT_TRUE(c->stop) << "already at the pre-match framing";

    game::GameManager::seams.cameraInGame();  // the match starts
    EXPECT_EQ(c->cameraMode, CameraMode::InGame);
    const Vector3 goal(0.f, 14.f, -12.f);
    float last = glm::length(c->transform().position() - goal);
    int frames = 0;
    while (!c->stop && frames < 600) {
        Step(1);
        ++frames;
        const float d = glm::length(c->transform().position() - goal);
        EXPECT_LE(d, last);
        last = d;
    }
    ASSERT_TRUE(c->stop);
    EXPECT_GT(frames, 10) << "it glided there";
    EXPECT_LT(glm::length(c->transform().position() - goal), 1e-4f) << "on the framing exactly";
    const Vector3 look = glm::normalize(Vector3(0.f, 1.f, 17.f) - c->transform().position());
    EXPECT_GT(glm::dot(c->transform().forward(), look), 0.99999f) << "facing its look point";
    const Vector3 where = c->transform().position();
    Simulate(1.f);
    EXPECT_EQ(c->transform().position(), where);

    // Setting a mode again resumes the glide.
    c->SetMode(CameraMode::BeforeGame);
    Step(10);
    EXPECT_NE(c->transform().position(), where);
}

TEST_F(Camera, EndOfMatchHidesTheInterfaceCameraAndFreezesTheView) {
    CameraController* c = MakeCamera();
    c->SetMode(CameraMode::InGame);
    Step(5);
    game::GameManager::seams.cameraEndGame();
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_FALSE(c->enabled());
    const Vector3 where = c->transform().position();
    Simulate(1.f);
    EXPECT_EQ(c->transform().position(), where);
}

}  // namespace
