/*
 * Checks the rotation conventions and scalar helpers of the math code, then the bounds and
 * repeatability of the random generator. Rotations are mostly tested by turning a known axis and
 * comparing the result within a tolerance. Random draws come from shared static state, so each
 * random test seeds it first and its results do not depend on which tests ran before.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/random/Random.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerAppliesZThenXThenY) {
    // Each row: angles, a vector, where it ends up.
    struct Case {
        Vector3 euler, in, out;
    } cases[] = {
        {{0, 90, 0}, math::kForward, math::kRight},  // yaw turns forward to the right
        {{90, 0, 0}, math::kForward, {0, -1, 0}},    // pitch tips forward down
        {{0, 0, 90}, math::kRight, math::kUp},       // roll lifts right up
        // z first: right -> up; then x (90): up -> forward; then y (90): forward -> right.
        {{90, 90, 90}, math::kRight, math::kRight},
        // x then y: forward -> down (x) stays down under y.
        {{90, 90, 0}, math::kForward, {0, -1, 0}},
        {{0, 90, 90}, math::kRight, math::kUp},
    };
    // Multiplying a quaternion by a vector rotates the vector, so each row is a direct check of
    // the axis order and the turning direction.
    for (const Case& c : cases)
        ExpectNear(math::Euler(c.euler) * c.in, c.out);
}

TEST(Math, EulerAnglesRoundTrip) {
    for (Vector3 e :
         {Vector3(10, 20, 30), Vector3(350, 45, 5), Vector3(0, 270, 0), Vector3(30, 0, 300)}) {
        Quaternion q = math::Euler(e);
        Quaternion back = math::Euler(math::EulerAngles(q));
        // Compares the rotations and not the angle triples, since different triples can describe
        // the same rotation: 350 degrees about x equals -10.
        EXPECT_LT(math::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
    }
}

TEST(Math, LookRotationBuildsRightAsUpCrossForward) {
    ExpectNear(math::LookRotation(math::kRight) * math::kForward, math::kRight);
    ExpectNear(math::LookRotation(math::kRight) * math::kRight, {0, 0, -1});
    ExpectNear(math::LookRotation({0, 0, -1}) * math::kRight, {-1, 0, 0});
    Quaternion down = math::LookRotation({0, -1, 0});  // up parallel to forward still works
    ExpectNear(down * math::kForward, {0, -1, 0});
    // A zero direction has no heading, so the result is the identity and not a NaN rotation.
    EXPECT_EQ(math::LookRotation(Vector3(0)), math::kIdentity);
}

TEST(Math, ScalarHelpers) {
    EXPECT_FLOAT_EQ(math::Lerp(0, 10, 1.5f), 10);
    EXPECT_FLOAT_EQ(math::LerpUnclamped(0, 10, 1.5f), 15);
    EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(math::MoveTowards(9, 10, 3), 10);
    EXPECT_FLOAT_EQ(math::Clamp01(-2), 0);
    // The distance to (3, 4, 0) is 5, so a step of 2.5 goes half way, to (1.5, 2, 0).
    ExpectNear(math::MoveTowards(Vector3(0), Vector3(3, 4, 0), 2.5f), {1.5f, 2, 0});
    // At t = 0.5 the weights are 0.25, 0.5 and 0.25, giving x = 0.5 + 0.5 = 1 and y = 0.5 * 2 = 1.
    ExpectNear(math::QuadraticBezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 0.5f), {1, 1, 0});
}

TEST(RandomTest, RangesAndEnds) {
    Random::InitState(7);
    std::set<int> ints;
    bool sawMin = false;
    for (int i = 0; i < 20000; ++i) {
        int v = Random::Range(0, 4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);  // top is exclusive
        ints.insert(v);
        float f = Random::Range(2.f, 3.f);
        ASSERT_GE(f, 2.f);
        // The float range may return its top value, unlike the integer range above.
        ASSERT_LE(f, 3.f);
        sawMin |= f == 2.f;
        Vector3 p = Random::insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0001f);
    }
    EXPECT_EQ(ints.size(), 4u);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // An empty or reversed integer range returns its first argument.
    EXPECT_EQ(Random::Range(5, 2), 5);
    (void)sawMin;
}

TEST(RandomTest, SameSeedSameSequence) {
    // Mixes float and integer draws so that one seed must fix the sequence across both overloads.
    auto draw = [](uint64_t seed) {
        Random::InitState(seed);
        std::vector<float> v;
        for (int i = 0; i < 50; ++i)
            v.push_back(Random::Range(0.f, 100.f) + Random::Range(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

}  // namespace
