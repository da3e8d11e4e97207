#pragma once

#include <gtest/gtest.h>

#include "engine/platform/Preferences.h"
#include "support/ResetStatics.h"

// For level runs played in process (content::LevelRunFolder and content::RunMatchesHeadless, as
// `--level` plays them): the class-wide statics and the preferences in memory start and end
// fresh.
class LevelRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Preferences::Unload();
        ResetClassStatics();
    }
    void TearDown() override {
        ResetClassStatics();
        engine::Preferences::Unload();
    }
};
