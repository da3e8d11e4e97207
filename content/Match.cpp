#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/framework/Manager.h"

namespace content {

void BuildMatch() {
    engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    // The panels themselves are the HUD's (BuildHud hands them to the Manager).
    engine::GameObject::Create("Panels")->AddComponent<game::framework::Manager>();
    WireMatch();
    // Last: its creation prepares the match from the controllers above.
    engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
}

}  // namespace content
