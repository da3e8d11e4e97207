#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "support/TestWorld.h"

// A hidden portrait window for tests that look at the frames the game draws. A fixture opens it
// with OpenHiddenWindow, installs its systems, points `renderer` at the GL renderer and takes
// frames with Shot.
class HiddenWindow : public TestWorld {
  protected:
    // Without a display (or a window) the test is skipped: check IsSkipped() after the call.
    void OpenHiddenWindow() {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
        auto w = engine::Window::Open(windowOptions);
        if (!w) GTEST_SKIP() << w.error();
        window = std::move(w).value();
    }
    void TearDown() override {
        world.reset();
        window.reset();
        TestWorld::TearDown();
    }
    // Renders the next frame and returns it; with KEEPFALL_SHOTS naming a folder, the frame is
    // also written there as <shotPrefix><name>.png.
    engine::Image Shot(const std::string& name) {
        renderer->RequestCapture();
        Step(1);
        EXPECT_TRUE(renderer->hasCapture());
        if (const char* dir = std::getenv("KEEPFALL_SHOTS")) {
            std::string error;
            EXPECT_TRUE(engine::WritePng(std::string(dir) + "/" + shotPrefix + name + ".png",
                                         renderer->captured(), &error))
                << error;
        }
        return renderer->captured();
    }

    // What the window opens with: hidden, the default portrait size, unless a fixture asks
    // for another before opening it.
    engine::WindowOptions windowOptions = [] {
        engine::WindowOptions o;
        o.hidden = true;
        return o;
    }();
    std::string shotPrefix;
    std::unique_ptr<engine::Window> window;
    engine::Renderer* renderer = nullptr;
};

// Pixels that differ clearly between two frames of the same size.
inline int ChangedPixels(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            n += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 45;
        }
    return n;
}
