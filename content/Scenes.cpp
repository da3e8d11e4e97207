#include "content/Scenes.h"

#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    using engine::SceneManager;
    SceneManager::Register(kLoaderScene, "Loader", [] {});
    SceneManager::Register(kGameScene, "Game", [] {});
}

}  // namespace content
