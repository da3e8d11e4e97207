#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/platform/SafeArea.h"

using namespace engine;

namespace {

TEST(SafeAreaTest, ParsesInsetsAndRejectsMalformedOnes) {
    auto r = ParseSafeAreaInset("10,20,30,40");
    ASSERT_TRUE(r.ok());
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
    EXPECT_EQ(safe.height, 960.f - 34.f - 44.f);
    EXPECT_EQ(safe.width, 540.f);
    {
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

}  // namespace
