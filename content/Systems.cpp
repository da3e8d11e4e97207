#include "content/Systems.h"

#include "content/Sounds.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/debug/DebugDraw.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UISystem.h"
#include "game/core/PhysicsLayers.h"

namespace content {

engine::PhysicsSettings GamePhysicsSettings() {
    engine::PhysicsSettings s;
    // The solver stops once a pass corrects little. Piles of loose bricks stand as tall with
    // this as with every pass run, and settle about as soon (bench_physics prints both); 0.01
    // let a blown-apart castle's standing part sink from 3.5 to 2.2 m.
    s.residualThreshold = 0.001f;
    // A destroyed castle's bricks fall through each other to the ground, where they are
    // cleared: they sleep after half a second at rest and need no guard against tunnelling
    // (the ground is thick, and nothing else meets them).
    s.lightLayers = 1u << game::layer::FallenBricks;
    s.lightDeactivationTime = 0.5f;
    s.lightContinuous = false;
    return s;
}

void InstallSystems(engine::World& world, bool windowed) {
    // In frame order: physics, navigation, UI events, sound, rendering.
    world.AddSystem<engine::PhysicsWorld>()->SetSettings(GamePhysicsSettings());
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
