#include "content/Systems.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"

namespace content {

void InstallSystems(engine::World& world, bool windowed) {
    // One line per system, in frame order: physics, navigation, UI events, rendering.
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::NavMeshSystem>();
    (void)windowed;
}

}  // namespace content
