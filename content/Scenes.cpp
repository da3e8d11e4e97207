/*
 * Ties each scene index to its name and to the function that builds that scene.
 */
#include "content/Scenes.h"

#include "content/GameScene.h"
#include "content/Loader.h"
#include "engine/core/SceneManager.h"

namespace content {

void RegisterScenes() {
    using engine::SceneManager;
    SceneManager::Register(kLoaderScene, "Loader", BuildLoader);
    SceneManager::Register(kGameScene, "Game", BuildGameScene);
}

}  // namespace content
