#pragma once

namespace content {

// Build indices of the game's scenes.
inline constexpr int kLoaderScene = 0;
inline constexpr int kGameScene = 1;

// Registers every scene's builder with the SceneManager.
void RegisterScenes();

}  // namespace content
