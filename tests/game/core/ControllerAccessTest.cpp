/*
 * Checks both ways to a scene controller: Find gives null when there is none, while Get ends the
 * process with a message naming the missing type.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/LevelManager.h"
#include "support/TestWorld.h"

namespace {

using game::LevelManager;

class ControllerAccess : public TestWorld {};

TEST_F(ControllerAccess, GetAndFindReachTheSceneControllerUntilItIsGone) {
    ASSERT_EQ(LevelManager::Find(), nullptr);
    engine::GameObject* holder = Make("LevelManager");
    auto* lm = holder->AddComponent<LevelManager>();
    EXPECT_EQ(&LevelManager::Get(), lm);
    EXPECT_EQ(LevelManager::Find(), lm);
    engine::World::current()->Destroy(holder);
    Step();
    EXPECT_EQ(LevelManager::Find(), nullptr) << "a destroyed controller is not found";
}

using ControllerAccessDeathTest = ControllerAccess;

TEST_F(ControllerAccessDeathTest, GetWithoutTheControllerStopsAndNamesIt) {
    // This style runs the test binary afresh for the dying child, so threads already running here
    // cannot upset it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(LevelManager::Find(), nullptr);
    EXPECT_DEATH((void)LevelManager::Get(), "the scene has no LevelManager");
}

}  // namespace
