#pragma once

#include "engine/physics/PhysicsSettings.h"

namespace engine {
class World;
}

namespace content {

// Adds the engine systems (physics, navigation, UI events, sound, rendering) to a world, in the
// order the frame loop should call them. `windowed` is false for headless runs and tests.
void InstallSystems(engine::World& world, bool windowed);

// The game's simulation tuning, which InstallSystems gives the physics system.
engine::PhysicsSettings GamePhysicsSettings();

}  // namespace content
