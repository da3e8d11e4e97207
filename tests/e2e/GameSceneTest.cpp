/*
 * Loads the real scenes, steps until the game scene is active, then asks the navigation mesh which
 * points walkers can stand on.
 */
#include <gtest/gtest.h>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/nav/NavMeshSystem.h"
#include "game/core/GameManager.h"
#include "game/framework/SA.h"
#include "support/TestWorld.h"

namespace {

class GameScene : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        content::InstallSystems(*world, false);
        content::RegisterScenes();
        // The scenes must be registered before this load. The loader leads on to the game scene by
        // itself, within 600 steps.
        engine::SceneManager::LoadScene(content::kLoaderScene);
        for (int i = 0; i < 600 && engine::SceneManager::activeSceneIndex() != content::kGameScene;
             ++i)
            Step(1);
    }
};

TEST_F(GameScene, TheFieldIsBakedForWalkersWithTheCastleBasesCarvedOut) {
    // The loop in SetUp gives up quietly, so a scene never reached shows here.
    ASSERT_EQ(engine::SceneManager::activeSceneIndex(), content::kGameScene);
    auto* nav = world->GetSystem<engine::NavMeshSystem>();
    ASSERT_NE(nav, nullptr);
    ASSERT_TRUE(nav->hasNavMesh());
    engine::Vector3 found;
    // The armies' spawn points in front of each castle are on the walkable field.
    EXPECT_TRUE(nav->SamplePosition({0.f, 1.f, 4.f}, 1.5f, found));
    // The bases are centred at z 0 and z 30, so each spawn point lies 4 in front: 0 + 4 and 30 -
    // 4.
    EXPECT_TRUE(nav->SamplePosition({0.f, 1.f, 26.f}, 1.5f, found));
    // The middle of a castle's base is not.
    EXPECT_FALSE(nav->SamplePosition({0.f, 0.f, 0.f}, 0.5f, found));
    EXPECT_FALSE(nav->SamplePosition({0.f, 0.f, 30.f}, 0.5f, found));
}

}  // namespace
