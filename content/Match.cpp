#include "content/GameScene.h"
#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/framework/LoadScript.h"
#include "game/framework/Manager.h"
#include "game/hud/UIManager.h"

namespace content {

namespace {
// The seams of the match controller that the boot layer and the HUD answer. The castles, input,
// camera and unit entries are filled by their own builders, which run before this one.
void FillMatchSeams() {
    auto& s = game::GameManager::seams;
    s.loadProgress = [] { return game::framework::LoadScript::GetLoadProgress(); };
    s.setUpUIs = [] {
        if (auto* ui = game::UIManager::instance.get()) ui->SetUpUIs();
    };
    s.updateCoins = [] {
        if (auto* ui = game::UIManager::instance.get()) ui->UpdateCoins();
    };
    s.endGameBefore = [](bool win) {
        if (auto* ui = game::UIManager::instance.get()) ui->EndGameBefore(win);
    };
    s.endGameAfter = [] {
        if (auto* ui = game::UIManager::instance.get()) ui->EndGameAfter();
    };
}
}  // namespace

void BuildMatch() {
    engine::GameObject::Create("LevelManager")->AddComponent<game::LevelManager>();
    // The panels themselves are the HUD's (BuildHud hands them to the Manager).
    engine::GameObject::Create("Panels")->AddComponent<game::framework::Manager>();
    FillMatchSeams();
    // Last: its creation prepares the match from the controllers above.
    engine::GameObject::Create("GameManager")->AddComponent<game::GameManager>();
}

}  // namespace content
