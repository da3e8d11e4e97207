/*
 * Checks how haptic patterns map to rumble: their strengths rank by impact and stay within range.
 */
#include <gtest/gtest.h>

#include "engine/platform/SdlHaptics.h"

namespace {

using engine::RumbleFor;
using P = engine::services::HapticPattern;

TEST(Rumble, ImpactsGrowStrongerAndNonePlaysNothing) {
    EXPECT_EQ(RumbleFor(P::None).milliseconds, 0u);
    EXPECT_LT(RumbleFor(P::LightImpact).strength, RumbleFor(P::MediumImpact).strength);
    EXPECT_LT(RumbleFor(P::MediumImpact).strength, RumbleFor(P::HeavyImpact).strength);
    // None must stay the last enumerator, since a pattern placed after it would escape this loop.
    for (int i = 0; i < static_cast<int>(P::None); ++i) {
        engine::Rumble r = RumbleFor(static_cast<P>(i));
        EXPECT_GT(r.milliseconds, 0u) << i;
        EXPECT_GT(r.strength, 0.f) << i;
        EXPECT_LE(r.strength, 1.f) << i;
    }
}

}  // namespace
