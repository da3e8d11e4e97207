#include "content/Systems.h"

#include "content/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/debug/DebugDraw.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"

namespace content {

void InstallSystems(engine::World& world, bool windowed) {
    // In frame order: physics, navigation, UI events, sound, rendering.
    world.AddSystem<engine::PhysicsWorld>();
    world.AddSystem<engine::NavMeshSystem>();
    auto* ui = world.AddSystem<engine::ui::UISystem>(&world);
    LoadSounds(*world.AddSystem<engine::audio::AudioSystem>());
    world.AddSystem<engine::Renderer>(windowed ? engine::Renderer::Backend::OpenGL
                                               : engine::Renderer::Backend::Null);
    engine::Renderer::AddOverlay(ui);  // the UI over the 3D scene; it leaves with its world
    // Colliders, the field and agents' paths over the scene; off until its key is pressed.
    world.AddSystem<engine::DebugDraw>();
}

}  // namespace content
