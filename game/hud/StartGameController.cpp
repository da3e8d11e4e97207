// The start sequence after the play control: UIManager::StartGameController.
#include "game/core/GameManager.h"
#include "game/hud/UIManager.h"

namespace game {

engine::Routine UIManager::StartGameController() {
    co_await engine::NextFrame{};
    if (beforeGameCanvas) beforeGameCanvas->SetActive(false);
    if (GameManager* gm = GameManager::instance.get()) gm->StartGame();
    if (seams.findFirstActivePlayers) seams.findFirstActivePlayers();
    IsGameStarted = true;
    if (FirstHintDone()) {
        if (InGameCanvas) InGameCanvas->SetActive(true);
        if (dragToMove) dragToMove->SetActive(true);
    } else {
        if (dragToMove) dragToMove->SetActive(false);
        seams.startFirstMatchHint();
    }
    CheckBoosters();
}

}  // namespace game
