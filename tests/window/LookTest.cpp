#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "game/castles/CastleBrick.h"
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/framework/ButtonClick.h"
#include "game/framework/SA.h"
#include "game/framework/SaveSystem.h"
#include "game/shooting/CameraController.h"
#include "support/TestWorld.h"

using engine::Color;
using engine::Vector3;

namespace {

struct Rgb {
    int r, g, b;
};
Rgb At(const engine::Image& img, int x, int y) {
    const uint8_t* p = img.At(x, y);
    return {p[0], p[1], p[2]};
}
int Luma(Rgb c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

// Within a few steps of some colour of the sky's gradient, from its horizon to its top.
bool SkyColoured(Rgb c, const Color& horizon, const Color& top) {
    for (int i = 0; i <= 64; ++i) {
        Color s = glm::mix(horizon, top, static_cast<float>(i) / 64.f) * 255.f;
        if (std::abs(c.r - static_cast<int>(s.x + 0.5f)) <= 4 &&
            std::abs(c.g - static_cast<int>(s.y + 0.5f)) <= 4 &&
            std::abs(c.b - static_cast<int>(s.z + 0.5f)) <= 4)
            return true;
    }
    return false;
}

// The screen row of the horizon (pixels from the bottom), which may lie off the screen.
float HorizonRow(const engine::Camera& camera) {
    Vector3 eye = camera.transform().position();
    Vector3 ahead = camera.transform().forward();
    ahead.y = 0.f;
    return camera.WorldToScreenPoint(eye + glm::normalize(ahead) * 1e5f).y;
}

// How many pixels under the horizon (with a row to spare) have a colour of the sky.
int SkyPixelsBelowHorizon(const engine::Image& img, const engine::Camera& camera) {
    const int below = std::min(img.height, static_cast<int>(HorizonRow(camera)) - 1);
    int n = 0;
    for (int y = 0; y < below; ++y)
        for (int x = 0; x < img.width; ++x)
            n += SkyColoured(At(img, x, y), camera.skyHorizon, camera.skyTop);
    return n;
}

// Does the ray p + t d, t from 0 to `reach`, pass through the box lo..hi?
bool RayHitsBox(Vector3 p, Vector3 d, Vector3 lo, Vector3 hi, float reach = 1e9f) {
    const Vector3& toLight = d;
    float t0 = 0.f, t1 = reach;
    for (int a = 0; a < 3; ++a) {
        if (std::abs(toLight[a]) < 1e-6f) {
            if (p[a] < lo[a] || p[a] > hi[a]) return false;
            continue;
        }
        float ta = (lo[a] - p[a]) / toLight[a], tb = (hi[a] - p[a]) / toLight[a];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    return t0 <= t1;
}

// The whole game in a hidden window of a given size, from a fresh data folder, up to its
// before-game screen.
class Look : public TestWorld {
  protected:
    void TearDown() override {
        world.reset();
        window.reset();
        engine::Input::Reset();
        engine::RenderQuality::current = engine::Quality::High;
        game::GameManager::seams = {};
        game::framework::SA::Reset();
        TestWorld::TearDown();
    }
    // False when no window opens here. `castleLevel` above 1 starts from a save of a player
    // on level 8 with castles of that level and no coins (so the shop stays shut).
    bool Boot(int width, int height, int castleLevel = 1) {
        if (!std::getenv("DISPLAY")) return false;
        if (castleLevel > 1) {
            std::filesystem::create_directories(dataDir);
            game::framework::SA::Reset();
            game::framework::SA::saveData().level = 7;
            game::framework::SA::saveData().firstTutorialShowed = true;
            game::framework::SA::Save();
            if (!game::SaveSystem::Save(game::Data(castleLevel, 1, 1, 0, 150, 60, 80)))
                return false;
        }
        engine::WindowOptions o;
        o.width = width;
        o.height = height;
        o.hidden = true;
        auto w = engine::Window::Open(o);
        if (!w) return false;
        window = std::move(w).value();
        game::framework::SA::Reset();
        game::GameManager::seams = {};
        content::InstallSystems(*world, true);
        renderer = world->GetSystem<engine::Renderer>();
        content::RegisterScenes();
        engine::SceneManager::LoadScene(content::kLoaderScene);
        for (int i = 0; i < 600 && !engine::GameObject::Find("Play"); ++i)
            Step(1);
        Simulate(1.5f);  // the controls have popped in and the camera has arrived
        return engine::GameObject::Find("Play") != nullptr;
    }
    const engine::Image& Shot(const std::string& name) {
        renderer->RequestCapture();
        Step(1);
        if (const char* dir = std::getenv("KEEPFALL_SHOTS")) {
            std::string error;
            EXPECT_TRUE(engine::WritePng(std::string(dir) + "/look-" + name + ".png",
                                         renderer->captured(), &error))
                << error;
        }
        return renderer->captured();
    }

    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
};

// In every window shape the ground runs to the horizon, where the sky begins: no pixel under
// the horizon has the sky's colour (the old empty world beyond the field had it). From the end
// camera, which looks out across the land, the sky shows its gradient.
class LookSizes : public Look, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(LookSizes, GroundReachesTheHorizonUnderASkyGradient) {
    const auto [w, h] = GetParam();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (!Boot(w, h)) GTEST_SKIP() << "the game could not open a window here";
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(SkyPixelsBelowHorizon(Shot("before-" + size), *camera), 0);

    // The level's end view, low over the grass behind the player's castle.
    game::Level& level = game::Level::Get();
    ASSERT_TRUE(level.endMechanic && level.endMechanic->renderCamera);
    game::CameraController::Get().SetEnabled(false);
    const engine::Transform& end = level.endMechanic->renderCamera->transform();
    camera->transform().SetPosition(end.position());
    camera->transform().SetRotation(end.rotation());
    camera->fieldOfView = 55.f;  // the end view's own, not the match framing's for this shape
    const engine::Image& view = Shot("end-view-" + size);
    const float horizon = HorizonRow(*camera);
    ASSERT_GT(horizon, view.height * 0.6f) << "the end view shows the sky";
    ASSERT_LT(horizon, view.height - 20.f);
    EXPECT_EQ(SkyPixelsBelowHorizon(view, *camera), 0);
    // Light blue at the top, a pale haze just over the horizon.
    const Rgb top = At(view, w / 2, h - 1);
    const Rgb low = At(view, w / 2, static_cast<int>(horizon) + 3);
    EXPECT_TRUE(SkyColoured(top, camera->skyHorizon, camera->skyTop));
    EXPECT_TRUE(SkyColoured(low, camera->skyHorizon, camera->skyTop));
    EXPECT_GT((top.b - top.r) - (low.b - low.r), 30)
        << "top (" << top.r << "," << top.g << "," << top.b << ") horizon (" << low.r << ","
        << low.g << "," << low.b << ")";
}

INSTANTIATE_TEST_SUITE_P(Windows, LookSizes,
                         ::testing::Values(std::pair{1280, 720}, std::pair{540, 960}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

// The castles' shadow darkens the ground beside them: ground points whose way to the sun
// passes through a brick are darker with shadows on (high quality) than off (low), while
// ground in the open is the same on both.
TEST_F(Look, CastleShadowDarkensTheGroundBesideIt) {
    if (!Boot(540, 960, 8)) GTEST_SKIP() << "the game could not open a window here";
    engine::Camera* camera = engine::Camera::main();
    engine::Light* sun = engine::Light::main();
    ASSERT_TRUE(camera && sun);
    const engine::Image high = Shot("shadows-high");
    engine::RenderQuality::current = engine::Quality::Low;
    const engine::Image low = Shot("shadows-low");

    std::vector<std::pair<Vector3, Vector3>> boxes;  // every standing brick, world bounds
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Brick")) {
        if (!o->activeInHierarchy() || !o->GetComponent<game::CastleBrick>()) continue;
        const Vector3 c = o->transform().position(), half = o->transform().lossyScale() * 0.5f;
        boxes.push_back({c - half, c + half});
    }
    ASSERT_GT(boxes.size(), 20u);
    const Vector3 toLight = -sun->transform().forward();
    auto shaded = [&](Vector3 p, float grow) {
        for (auto [lo, hi] : boxes)
            if (RayHitsBox(p, toLight, lo - Vector3(grow, 0.f, grow), hi + Vector3(grow)))
                return true;
        return false;
    };
    const Vector3 eye = camera->transform().position();
    auto seen = [&](Vector3 p) {
        for (auto [lo, hi] : boxes)
            if (RayHitsBox(p, eye - p, lo - Vector3(0.2f), hi + Vector3(0.2f), 1.f)) return false;
        return true;
    };
    auto inBox = [&](Vector3 p, float grow) {
        for (auto [lo, hi] : boxes)
            if (p.x > lo.x - grow && p.x < hi.x + grow && p.z > lo.z - grow && p.z < hi.z + grow)
                return true;
        return false;
    };
    int inShadow = 0, darker = 0, open = 0, same = 0;
    for (float x = -12.f; x <= 12.f; x += 0.25f)
        for (float z = -6.f; z <= 40.f; z += 0.25f) {
            const Vector3 p(x, 0.02f, z);
            if (inBox(p, 0.3f) || !seen(p)) continue;  // the castles' feet, or hidden behind them
            const Vector3 s = camera->WorldToScreenPoint(p);
            const int px = static_cast<int>(s.x), py = static_cast<int>(s.y);
            if (s.z <= 0.f || px < 0 || py < 0 || px >= high.width || py >= high.height) continue;
            // The band between the top bar and the shop's hint, where both keeps stand.
            if (py > high.height - 170 || py < high.height - 280) continue;
            const int lit = Luma(At(low, px, py)), got = Luma(At(high, px, py));
            // Well inside a brick's shadow (it holds with the shadow shrunk), or well clear.
            if (shaded(p, -0.15f) && shaded(p + Vector3(0.3f, 0.f, 0.3f), -0.15f)) {
                ++inShadow;
                darker += got < lit * 85 / 100;
            } else if (!shaded(p, 2.f) && !inBox(p, 4.f)) {
                ++open;
                same += std::abs(got - lit) <= 3;
            }
        }
    ASSERT_GT(inShadow, 30) << "the castles' shadows fall on ground the camera sees";
    ASSERT_GT(open, 100);
    EXPECT_GT(darker, inShadow * 9 / 10) << darker << " of " << inShadow << " darker";
    EXPECT_GT(same, open * 97 / 100) << same << " of " << open << " unchanged";
}

}  // namespace
