#include "content/Systems.h"

#include "engine/core/World.h"

namespace content {

void InstallSystems(engine::World& world, bool windowed) {
    // One line per system, in frame order: physics, navigation, UI events, rendering.
    (void)world;
    (void)windowed;
}

}  // namespace content
