#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "game/core/Types.h"

namespace game {

class Player;

// Where the match controller reaches subsystems above it in game/'s order: the boot loader, the
// castles, the HUD, input, the tutorial, the camera and the units' settling. Every entry is
// connected in one place, content/MatchWiring.cpp; `GameManager::StartGame` checks that none is
// empty (a test fails, a debug build aborts, a release build logs once). The abilities are not
// seams: they are the rows of game/core/Abilities.h.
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
    // UIManager.ResetShieldTimer(side): the HUD's clock of the characters' shields restarts.
    std::function<void(PlayerType side)> resetShieldTimer;

    // Input: InputManager.StartGetInput(value), its class-wide IsGameStarted, its isEnded.
    std::function<void(bool)> startGetInput;
    std::function<void(bool)> setInputGameStarted;
    std::function<void(bool)> setInputEnded;

    // Tutorial: Tutorial.StartTutorial, and its EnableInput routine with a delay (the
    // tutorial level opens input through them, not through startGetInput).
    std::function<void()> startTutorial;
    std::function<void(float seconds)> tutorialEnableInput;

    // Camera: in-game mode, not stopped; the end-of-match behaviour.
    std::function<void()> cameraInGame;
    std::function<void()> cameraEndGame;

    // Units: InitializeAttackers (the pools), and the end-of-match settling of one unit:
    // dies = true is Player.Die(true), false is Player.DisableCharacter.
    std::function<void()> initializeAttackers;
    std::function<void(Player* unit, bool dies)> settleUnit;

    // Calls f(name, entry) for every entry.
    template <class F>
    void ForEach(F&& f) {
        f("loadProgress", loadProgress);
        f("setCastles", setCastles);
        f("upgradeArchersGear", upgradeArchersGear);
        f("maxLevelCoin", maxLevelCoin);
        f("setUpUIs", setUpUIs);
        f("updateCoins", updateCoins);
        f("endGameBefore", endGameBefore);
        f("endGameAfter", endGameAfter);
        f("resetShieldTimer", resetShieldTimer);
        f("startGetInput", startGetInput);
        f("setInputGameStarted", setInputGameStarted);
        f("setInputEnded", setInputEnded);
        f("startTutorial", startTutorial);
        f("tutorialEnableInput", tutorialEnableInput);
        f("cameraInGame", cameraInGame);
        f("cameraEndGame", cameraEndGame);
        f("initializeAttackers", initializeAttackers);
        f("settleUnit", settleUnit);
    }

    // The names of the entries left empty, comma-separated; empty when all are connected.
    std::string Missing() {
        std::string out;
        ForEach([&out](const char* name, const auto& entry) {
            if (entry) return;
            if (!out.empty()) out += ", ";
            out += name;
        });
        return out;
    }
};

}  // namespace game
