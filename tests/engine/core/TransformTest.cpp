#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

class TransformTest : public TestWorld {};

void ExpectNear(const Vector3& got, const Vector3& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// World values are kept between reads; every kind of change to a parent reaches the children
// that were read before it.
TEST_F(TransformTest, ChildFollowsEveryChangeOfItsParentsAfterBeingRead) {
    Transform& root = Make("Root")->transform();
    Transform& mid = Make("Mid", &root)->transform();
    Transform& leaf = Make("Leaf", &mid)->transform();
    mid.SetLocalPosition({0, 0, 1});
    leaf.SetLocalPosition({1, 0, 0});
    ExpectNear(leaf.position(), {1, 0, 1});

    root.SetPosition({10, 0, 0});
    ExpectNear(leaf.position(), {11, 0, 1});
    root.SetLocalRotation(math::Euler(0, 90, 0));  // +z turns to +x, +x to -z
    ExpectNear(leaf.position(), {11, 0, -1});
    ExpectNear(leaf.forward(), {1, 0, 0});
    root.SetLocalScale(Vector3(2.f));
    ExpectNear(leaf.position(), {12, 0, -2});
    ExpectNear(leaf.lossyScale(), Vector3(2.f));
    mid.Rotate({0, -90, 0});
    ExpectNear(leaf.TransformPoint({0, 0, 1}), {14, 0, 2});

    // Moved under another parent: the world pose stays, then follows the new parent.
    Transform& other = Make("Other")->transform();
    other.SetPosition({0, 5, 0});
    const Vector3 before = leaf.position();
    leaf.SetParent(&other);
    ExpectNear(leaf.position(), before);
    other.SetPosition({0, 6, 0});
    ExpectNear(leaf.position(), before + Vector3(0, 1, 0));
    root.SetPosition({-50, 0, 0});
    ExpectNear(leaf.position(), before + Vector3(0, 1, 0));
}

TEST_F(TransformTest, ChangeCountGoesUpWhenThePoseMayHaveMoved) {
    Transform& parent = Make("Parent")->transform();
    Transform& child = Make("Child", &parent)->transform();
    Transform& stranger = Make("Stranger")->transform();
    (void)child.position();
    uint64_t seen = child.changeCount();
    (void)child.localToWorldMatrix();
    stranger.SetPosition({1, 2, 3});
    EXPECT_EQ(child.changeCount(), seen) << "reads and other objects move nothing";
    parent.SetLocalPosition({0, 1, 0});
    EXPECT_GT(child.changeCount(), seen) << "a parent moved";
    (void)child.position();
    seen = child.changeCount();
    child.SetLocalRotation(math::Euler(0, 10, 0));
    EXPECT_GT(child.changeCount(), seen);
    // Two changes between reads still count as a change for a reader of the first.
    seen = child.changeCount();
    parent.SetLocalPosition({0, 2, 0});
    parent.SetLocalPosition({0, 3, 0});
    EXPECT_GT(child.changeCount(), seen);
    ExpectNear(child.position(), {0, 3, 0});
}

}  // namespace
