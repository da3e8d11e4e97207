#include "content/Systems.h"

#include "engine/core/World.h"
#include "engine/ui/UISystem.h"

namespace content {

void InstallSystems(engine::World& world, bool windowed) {
    // One line per system, in frame order: physics, navigation, UI events, rendering.
    world.AddSystem<engine::ui::UISystem>(&world);
    (void)windowed;
}

}  // namespace content
