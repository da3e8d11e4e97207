#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests see warnings and errors only; a test that expects a line captures it.
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
    return RUN_ALL_TESTS();
}
