/*
 * Covers reading safe area insets from text, applying them from an environment variable, and
 * fitting a frame into a window of another shape. Screen keeps static state shared by the tests,
 * so each one that changes it resets it first.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/SafeArea.h"

using namespace engine;

namespace {

TEST(SafeAreaTest, ParsesInsetsAndRejectsMalformedOnes) {
    auto r = ParseSafeAreaInset("10,20,30,40");
    ASSERT_TRUE(r.ok());
    // The Rect only carries four numbers here: width and height hold the insets of the far sides,
    // not a size.
    EXPECT_EQ(r.value().x, 10.f);
    EXPECT_EQ(r.value().y, 20.f);
    EXPECT_EQ(r.value().width, 30.f);
    EXPECT_EQ(r.value().height, 40.f);
    for (const char* bad :
         {"", "1,2,3", "1,2,3,4,5", "a,b,c,d", "-1,0,0,0", "1,2,3,4x", "1;2;3;4", "0,0,0,99999"})
        EXPECT_FALSE(ParseSafeAreaInset(bad).ok()) << bad;
}

TEST(SafeAreaTest, EnvironmentInsetsTheSafeArea) {
    Screen::Reset();
    ::setenv("KEEPFALL_SAFE_AREA", "0,34,0,44", 1);
    ApplySafeAreaFromEnvironment();
    Rect safe = Screen::safeArea();
    EXPECT_EQ(safe.y, 34.f);
    // Both vertical insets come off the 960 of the reset screen, leaving 882.
    EXPECT_EQ(safe.height, 960.f - 34.f - 44.f);
    EXPECT_EQ(safe.width, 540.f);
    {
        // The capture covers only this call. A malformed value is logged and gives the full screen
        // back, rather than keeping the 34 and 44 set before.
        LogCapture log;
        ::setenv("KEEPFALL_SAFE_AREA", "notched", 1);
        ApplySafeAreaFromEnvironment();
        EXPECT_TRUE(log.Contains("KEEPFALL_SAFE_AREA"));
        EXPECT_EQ(Screen::safeArea().height, 960.f);
    }
    ::unsetenv("KEEPFALL_SAFE_AREA");
    ApplySafeAreaFromEnvironment();
    EXPECT_EQ(Screen::safeArea().height, 960.f);
}

TEST(ScreenTest, AFrameOfAnotherShapeIsShownFittedAndCentredAndWindowPointsMapBackToIt) {
    struct Case {
        int w, h, windowW, windowH;
        Rect shown;
    } cases[] = {
        {540, 960, 1280, 720, {437, 0, 405, 720}},   // a phone's match on a wide window
        {1280, 720, 540, 960, {0, 328, 540, 304}},   // and the other way round
        {540, 960, 1080, 1920, {0, 0, 1080, 1920}},  // the same shape, twice the size
        {540, 960, 540, 960, {0, 0, 540, 960}},      // the same window: no letterbox
        {540, 960, 0, 0, {0, 0, 540, 960}},          // no window known
    };
    for (const Case& c : cases) {
        Screen::Reset();
        Screen::width = c.w;
        Screen::height = c.h;
        Screen::windowWidth = c.windowW;
        Screen::windowHeight = c.windowH;
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " +
                     std::to_string(c.windowW) + "x" + std::to_string(c.windowH));
        // In the first case the scale is 720 / 960 = 0.75, so the width is 540 * 0.75 = 405 and
        // the left bar 437.5, cut to 437. In the second the height 303.75 becomes 304, which
        // leaves bars of 328.
        const Rect r = Screen::shown();
        EXPECT_EQ(r.x, c.shown.x);
        EXPECT_EQ(r.y, c.shown.y);
        EXPECT_EQ(r.width, c.shown.width);
        EXPECT_EQ(r.height, c.shown.height);
        // The shown rect's corners are the frame's.
        const Vector2 low = Screen::FromWindow({r.x, r.y});
        const Vector2 high = Screen::FromWindow({r.x + r.width, r.y + r.height});
        EXPECT_NEAR(low.x, 0.f, 1e-3f);
        EXPECT_NEAR(low.y, 0.f, 1e-3f);
        EXPECT_NEAR(high.x, static_cast<float>(c.w), 1e-3f);
        EXPECT_NEAR(high.y, static_cast<float>(c.h), 1e-3f);
    }
    Screen::Reset();
}

}  // namespace
