#pragma once

namespace content {

// A small lit scene that shows the renderer at work (ground, bricks in the palette, figures,
// a shield dome, sparks and an aim line that follows clicks). `keepfall --test-scene`.
inline constexpr int kTestScene = 9;

// Registers the test scene with the SceneManager as "Test".
void RegisterTestScene();

}  // namespace content
