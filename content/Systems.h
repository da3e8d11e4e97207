#pragma once

namespace engine {
class World;
}

namespace content {

// Adds the engine systems (physics, navigation, UI events, sound, rendering) to a world, in the
// order the frame loop should call them. `windowed` is false for headless runs and tests.
void InstallSystems(engine::World& world, bool windowed);

}  // namespace content
