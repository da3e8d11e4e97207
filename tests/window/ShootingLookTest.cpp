#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "game/shooting/Settings.h"
#include "support/MatchWindow.h"

using engine::Input;

namespace {

// Pixels close to white (the arc's dots, drawn unlit) and to the markers' yellow.
int WhitePixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            n += p[0] > 235 && p[1] > 235 && p[2] > 225;
        }
    return n;
}
int YellowPixels(const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.At(x, y);
            n += p[0] > 225 && p[1] > 180 && p[1] < 235 && p[2] < 110;
        }
    return n;
}

// The game scene in a hidden portrait window: a drag shows the dotted arc, a release shows
// the landing marker and the volley. The frames are written as PNGs when KEEPFALL_SHOTS names
// a folder.
class ShootingLook : public MatchWindow {
  protected:
    void SetUp() override {
        MatchWindow::SetUp();
        OpenMatchScene();
    }
};

TEST_F(ShootingLook, DragShowsTheArcAndReleaseTheMarkerAndTheVolley) {
    ASSERT_NE(renderer, nullptr);
    Shot("0-before");
    StartOrdinaryMatch();
    Simulate(2.5f);  // the camera glides to the match view
    const engine::Image idleShot = Shot("1-match");
    const int idle = WhitePixels(idleShot), idleYellow = YellowPixels(idleShot);
    const float h = static_cast<float>(engine::Screen::height);
    Input::PointerDown({engine::Screen::width * 0.5f, h * 0.2f});
    Step(1);
    for (int i = 1; i <= 30; ++i) {
        Input::PointerMove({engine::Screen::width * (0.5f + 0.004f * i), h * (0.2f + 0.02f * i)});
        Step(1);
    }
    Simulate(0.5f);
    const engine::Image aimShot = Shot("2-aiming");
    EXPECT_GT(WhitePixels(aimShot), idle + 200) << "the dotted arc shows";
    EXPECT_GT(YellowPixels(aimShot), idleYellow + 100) << "the aim marker shows";
    Input::PointerUp({engine::Screen::width * 0.62f, h * 0.78f});
    Simulate(0.6f);
    const engine::Image volley = Shot("3-volley");
    EXPECT_LT(WhitePixels(volley), idle + 200) << "the arc is gone";
    EXPECT_GT(YellowPixels(volley), idleYellow + 100) << "the landing marker shows";
    Simulate(1.5f);
    Shot("4-hits");
}

}  // namespace
