// The start sequence after the play control: UIManager::StartGameController.
#include "game/core/GameManager.h"
#include "game/core/Level.h"
#include "game/hud/UIManager.h"

namespace game {

engine::Routine UIManager::StartGameController() {
    co_await engine::NextFrame{};
    if (beforeGameCanvas) beforeGameCanvas->SetActive(false);
    GameManager::Get().StartGame();
    IsGameStarted = true;
    // The tutorial level teaches the swipe and the cards itself; other levels show the
    // first-match hint until it has been done once.
    Level& level = Level::Get();
    const bool tutorialLevel = level.isTutorialLevel;
    if (FirstHintDone() || tutorialLevel) {
        if (InGameCanvas) InGameCanvas->SetActive(true);
        if (dragToMove) dragToMove->SetActive(!tutorialLevel);
    } else {
        StartFirstMatchHint();
    }
    CheckBoosters();
}

}  // namespace game
