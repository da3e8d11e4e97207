/*
 * Checks that entering the background stops game time but not real time, and that leaving it
 * restores the earlier time scale.
 */
#include <gtest/gtest.h>

#include "engine/platform/Background.h"
#include "engine/time/Time.h"
#include "support/TestWorld.h"

namespace {

using engine::Background;
using engine::Time;

class BackgroundTest : public TestWorld {
  protected:
    void TearDown() override {
        // The background state is static and would outlive a test that failed while away.
        Background::Leave();
        TestWorld::TearDown();
    }
};

TEST_F(BackgroundTest, GameTimeStandsStillWhileAwayAndTheScaleComesBack) {
    Time::timeScale = 0.5f;  // the game's own slow motion, say
    Simulate(0.5f);
    const float before = Time::time;
    EXPECT_GT(before, 0.f);

    Background::Enter();
    Background::Enter();  // a second notice changes nothing
    EXPECT_TRUE(Background::active());
    Simulate(1.f);
    EXPECT_FLOAT_EQ(Time::time, before) << "no game time passes in the background";
    // Half a second before plus one second away makes about 1.5.
    EXPECT_GT(Time::unscaledTime, 1.4f) << "real time goes on";

    Background::Leave();
    EXPECT_FALSE(Background::active());
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f) << "the scale from before, not 0 and not 1";
    Simulate(1.f);
    // One real second at scale 0.5 adds half a second.
    EXPECT_NEAR(Time::time, before + 0.5f, 0.02f);
    Background::Leave();  // a second return changes nothing
    EXPECT_FLOAT_EQ(Time::timeScale, 0.5f);
}

}  // namespace
