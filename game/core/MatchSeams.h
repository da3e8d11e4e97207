#pragma once

#include <functional>

#include "game/core/Types.h"

namespace game {

class Player;

// Where the match controller reaches subsystems that are built elsewhere: the boot loader,
// castles, HUD, input, tutorial, camera and units. Each one fills its entries when it comes up
// (or the scene builder does); an empty entry is skipped, so a scene without that subsystem
// still prepares, plays and ends a match.
struct MatchSeams {
    // Boot: the loader's class-wide load progress; preparation starts only when it is exactly 1.
    std::function<float()> loadProgress;

    // Castles: CastlesManager.SetCastles(isUp), UpgradeArchersGear(side), maxLevelCoin.
    std::function<void(bool isUp)> setCastles;
    std::function<void(PlayerType side)> upgradeArchersGear;
    std::function<int()> maxLevelCoin;

    // HUD: UIManager.SetUpUIs, UpdateCoins, EndGameBefore(win), EndGameAfter.
    std::function<void()> setUpUIs;
    std::function<void()> updateCoins;
    std::function<void(bool win)> endGameBefore;
    std::function<void()> endGameAfter;

    // Input: InputManager.StartGetInput(value), its class-wide IsGameStarted, its isEnded.
    std::function<void(bool)> startGetInput;
    std::function<void(bool)> setInputGameStarted;
    std::function<void(bool)> setInputEnded;

    // Tutorial: Tutorial.StartTutorial, and its EnableInput routine with a delay.
    std::function<void()> startTutorial;
    std::function<void(float seconds)> tutorialEnableInput;

    // Camera: in-game mode, not stopped; the end-of-match behaviour.
    std::function<void()> cameraInGame;
    std::function<void()> cameraEndGame;

    // Units: InitializeAttackers (the pools), and the end-of-match settling of one unit:
    // dies = true is Player.Die(true), false is Player.DisableCharacter.
    std::function<void()> initializeAttackers;
    std::function<void(Player* unit, bool dies)> settleUnit;
};

}  // namespace game
