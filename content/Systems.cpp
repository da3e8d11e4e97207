#include "content/Systems.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"

namespace content {

void InstallSystems(engine::World& world, bool windowed) {
    // One line per system, in frame order: physics, navigation, UI events, rendering.
    world.AddSystem<engine::Renderer>(windowed ? engine::Renderer::Backend::OpenGL
                                               : engine::Renderer::Backend::Null);
}

}  // namespace content
