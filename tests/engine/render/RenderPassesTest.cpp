/*
 * Checks that a comma-separated list of render pass names turns into a mask of passes to skip, and
 * that a list with an unknown name is refused with an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Quality.h"

using namespace engine;

namespace {

TEST(RenderPassesTest, NamedPassesAreLeftOutAndAnUnknownNameChangesNothing) {
    const struct {
        const char* list;
        unsigned skipped;
    } cases[] = {
        {"", 0},
        {"shadows", kPassShadows},
        {"sky,overlay", kPassSky | kPassOverlay},
        {"opaque,,seethrough,", kPassOpaque | kPassSeeThrough},
        {"stretch,stretch", kPassStretch},
    };
    for (const auto& c : cases) {
        // Starts non-zero, so the empty list has to write 0 itself.
        unsigned skipped = 99;
        std::string error;
        EXPECT_TRUE(ParseRenderPasses(c.list, &skipped, &error)) << c.list;
        EXPECT_EQ(skipped, c.skipped) << c.list;
    }
    // Names match whole and by case, and only commas separate them.
    for (const char* bad : {"shadow", "sky,Overlay", "opaque;sky"}) {
        unsigned skipped = kPassSky;
        std::string error;
        EXPECT_FALSE(ParseRenderPasses(bad, &skipped, &error)) << bad;
        EXPECT_EQ(skipped, kPassSky) << bad;
        EXPECT_NE(error.find("no render pass"), std::string::npos) << error;
    }
}

}  // namespace
