#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Check.h"
#include "engine/base/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests see warnings and errors only; a test that expects a line captures it.
    engine::Log::SetMinimumConsoleLevel(engine::LogLevel::Warning);
    // A failed check fails the test that hit it, in every build type.
    engine::SetCheckHandler(
        [](const char* file, int line, const char* expression, const std::string& message) {
            ADD_FAILURE_AT(file, line) << "check failed: " << message << " (" << expression << ")";
        });
    return RUN_ALL_TESTS();
}
