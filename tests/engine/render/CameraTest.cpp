/*
 * Checks the camera's conversions between world, screen and viewport, and which camera counts as
 * the main one. Expected pixels assume a 540 x 960 screen, so the centre is (270, 480). The z of a
 * screen point is its depth in front of the camera, which lets it be turned back into a world
 * point.
 */
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class CameraTest : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // The screen state is static, so a size set by an earlier test would shift the expected
        // pixels.
        Screen::Reset();
    }
    Camera* MakeCamera(const std::string& name, Vector3 pos, Vector3 lookAt) {
        GameObject* go = Make(name);
        go->transform().SetPosition(pos);
        go->transform().LookAt(lookAt);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenIsLeftHandedWithOriginBottomLeft) {
    Camera* cam = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 10});
    EXPECT_NEAR(centre.x, 270.f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    // Looking along +z, +x is on the right and +y is up.
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 10}).x, 270.f);
    EXPECT_GT(cam->WorldToScreenPoint({0, 1, 10}).y, 480.f);
    // A negative depth is how a caller can tell that a point lies behind the camera.
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0.f);
    // The top edge of the view is fieldOfView / 2 above the axis.
    float top = 10.f * std::tan(glm::radians(cam->fieldOfView * 0.5f));
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 10}).y, 960.f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    Camera* cam = MakeCamera("Cam", {0, 10, -10}, {0, 0, 9});
    const Vector3 points[] = {{0, 0, 9}, {-3, 0, 4}, {5, 2, 20}, {2, 0.5f, 30}};
    for (const Vector3& p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        Ray ray = cam->ScreenPointToRay({s.x, s.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
        // The point lies on the ray through its own screen point.
        Vector3 along = ray.origin + ray.direction * glm::dot(p - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(along, p), 1e-3f) << p.x << "," << p.y << "," << p.z;
        // Needs s.z as well: x and y alone give only a ray.
        EXPECT_LT(glm::distance(cam->ScreenToWorldPoint(s), p), 1e-3f);
    }
    Vector3 vp = cam->WorldToViewportPoint({0, 0, 9});
    // The camera looks straight at this point, so it falls in the middle of the view.
    EXPECT_NEAR(vp.x, 0.5f, 1e-4f);
    EXPECT_LT(glm::distance(cam->ViewportToWorldPoint(vp), Vector3(0, 0, 9)), 1e-3f);
}

TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* a = MakeCamera("A", {0, 0, 0}, {0, 0, 1});
    // With no tagged camera, an untagged one serves.
    EXPECT_EQ(Camera::main(), a);
    Camera* b = MakeCamera("B", {0, 0, 0}, {0, 0, 1});
    b->gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::main(), b);
    // The tag does not help a disabled camera, so the choice falls back to A.
    b->SetEnabled(false);
    EXPECT_EQ(Camera::main(), a);
    a->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
