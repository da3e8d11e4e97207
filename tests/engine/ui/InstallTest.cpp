#include <gtest/gtest.h>

#include "content/Systems.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

// The renderer keeps its overlay list across worlds, so the UI must leave it when its world
// ends or the next world's first frame would draw a dead system.
TEST(UIInstall, TheUIJoinsTheRendererAndLeavesWithItsWorld) {
    int before = engine::Renderer::overlayCount();
    {
        engine::World world;
        content::InstallSystems(world, false);
        ASSERT_NE(world.GetSystem<engine::ui::UISystem>(), nullptr);
        EXPECT_EQ(engine::Renderer::overlayCount(), before + 1);
        world.Frame(1.f / 60.f);
    }
    EXPECT_EQ(engine::Renderer::overlayCount(), before);
}
