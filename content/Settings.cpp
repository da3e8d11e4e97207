#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "game/core/GlobalSettings.h"
#include "game/framework/Initialize.h"

namespace content {

void BuildSettings() {
    // A start in this scene goes through the loader first; after the loader ran, this copy
    // removes itself.
    engine::GameObject::Create("Initialize")->AddComponent<game::framework::Initialize>();
    // The tuning values, read from assets/settings/GlobalSettings.json when created.
    engine::GameObject::Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
}

}  // namespace content
