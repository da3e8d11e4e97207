/*
 * Exercises KF_CHECK, which reports a failed condition to the current handler and yields whether
 * it held, and the scoped handler that catches those reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Check.h"

namespace {

int GuardedHalf(const int* value) {
    // The check does not end the function by itself; this return is what keeps a null pointer from
    // the dereference below.
    if (!KF_CHECK(value != nullptr, "GuardedHalf needs a value")) return -1;
    return *value / 2;
}

TEST(Check, PassingCheckCallsNoHandlerAndFailingOneReportsAndTakesTheSafeWayOut) {
    std::vector<std::string> reports;
    engine::ScopedCheckHandler scoped(
        [&](const char*, int, const char* expression, const std::string& message) {
            reports.push_back(std::string(expression) + " | " + message);
        });
    const int four = 4;
    EXPECT_EQ(GuardedHalf(&four), 2);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(GuardedHalf(nullptr), -1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], "value != nullptr | GuardedHalf needs a value");
}

TEST(Check, ScopedHandlerRestoresThePreviousOne) {
    int outer = 0, inner = 0;
    engine::ScopedCheckHandler a(
        [&](const char*, int, const char*, const std::string&) { ++outer; });
    {
        engine::ScopedCheckHandler b(
            [&](const char*, int, const char*, const std::string&) { ++inner; });
        // Only the innermost handler is called. If b passed reports on to a, outer would end at 2
        // and not 1.
        KF_CHECK(false, "inner");
    }
    KF_CHECK(false, "outer");
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 1);
}

}  // namespace
