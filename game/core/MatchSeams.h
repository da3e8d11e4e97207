#pragma once

#include <functional>
#include <string>
#include <type_traits>

#include "game/core/Types.h"

namespace game {

class Player;

// The castle abilities, one operation each, named after the operation it stands for. Every
// operation that acts for one side takes that side: the opponent's clocks and aim pass AI, the
// HUD's buttons pass Player. Until an ability is built its entry is a NotBuiltYet placeholder
// (connected in content/MatchWiring.cpp).
struct AbilitySeams {
    // Army: GameManager.SendAttackers(side); the opponent's army clock when
    // sendArmyTimer runs out: CheckSendArmyBooster.
    std::function<void(PlayerType side)> sendAttackers;
    std::function<void()> checkSendArmyBooster;
    // Whether the side may send now: GameManager.CanUseAttackers (fewer than 10 attackers
    // active), CanSendGiants (fewer than 2 giants), CanSendArchers (fewer than 5 middle
    // archers). The HUD greys a button whose query answers false.
    std::function<bool(PlayerType side)> canUseAttackers;
    std::function<bool(PlayerType side)> canSendGiants;
    std::function<bool(PlayerType side)> canSendArchers;
    // Giant, middle archers, log, cannoneers.
    std::function<void(PlayerType side)> sendGiant;
    std::function<void(PlayerType side)> sendArchers;
    std::function<void(PlayerType side)> launchLog;
    std::function<void(PlayerType side)> sendCannoneers;
    // Castle shield: PlayerCastleShieldEnabled / EnemyCastleShieldEnabled by side,
    // and the opponent's CheckForEnemyShield.
    std::function<void(PlayerType side, bool isEnabled)> castleShieldEnabled;
    std::function<void()> checkForEnemyShield;
    // Character shields: GameManager.SetShield(side, enable).
    std::function<void(PlayerType side, bool enable)> setShield;
    // Explosives: the player's request (ControlExplosive, also served by the
    // per-frame clock), arming a side (SetExplosives) and the opponent's try at each aim
    // (CheckExplosivesBooster).
    std::function<void()> controlExplosive;
    // CastlesManager.CanActivateExplosives(side): the side has no explosive arrows armed.
    std::function<bool(PlayerType side)> canActivateExplosives;
    std::function<void(PlayerType side)> setExplosives;
    std::function<void()> checkExplosivesBooster;
    // Heal: GameManager.Heal(side) then CastlesManager.Heal(side).
    std::function<void(PlayerType side)> heal;

    // Calls f(name, entry) for every entry, in declaration order.
    template <class F>
    void ForEach(F&& f) {
        f("abilities.sendAttackers", sendAttackers);
        f("abilities.checkSendArmyBooster", checkSendArmyBooster);
        f("abilities.canUseAttackers", canUseAttackers);
        f("abilities.canSendGiants", canSendGiants);
        f("abilities.canSendArchers", canSendArchers);
        f("abilities.sendGiant", sendGiant);
        f("abilities.sendArchers", sendArchers);
        f("abilities.launchLog", launchLog);
        f("abilities.sendCannoneers", sendCannoneers);
        f("abilities.castleShieldEnabled", castleShieldEnabled);
        f("abilities.checkForEnemyShield", checkForEnemyShield);
        f("abilities.setShield", setShield);
        f("abilities.controlExplosive", controlExplosive);
        f("abilities.canActivateExplosives", canActivateExplosives);
        f("abilities.setExplosives", setExplosives);
        f("abilities.checkExplosivesBooster", checkExplosivesBooster);
        f("abilities.heal", heal);
    }
};

// Where the match controller and the castles controller reach subsystems that are built
// elsewhere: the boot loader, castles, HUD, input, tutorial, camera, units and the abilities.
// Every entry is connected in one place, content/MatchWiring.cpp; `GameManager::StartGame`
// checks that none is empty (a test fails, a debug build aborts, a release build logs once).
// Entries whose subsystem is not built yet hold a NotBuiltYet placeholder.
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

    AbilitySeams abilities;

    // Calls f(name, entry) for every entry, the abilities' included.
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
        abilities.ForEach(f);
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

// The placeholder of an operation whose subsystem is not built yet: each call writes
// "<what> is not built yet" to the log and does nothing else (no energy, no state). Fits
// any entry; a query answers with its type's default (false for "may the side do this?").
// Replace it by connecting the real operation in content/MatchWiring.cpp.
struct NotBuiltYet {
    const char* what;
    struct Nothing {
        template <class T>
        operator T() const {
            return T{};
        }
    };
    template <class... A>
    Nothing operator()(A&&...) const {
        Report(what);
        return {};
    }
    static void Report(const char* what);
};

// True when `entry` holds a NotBuiltYet placeholder.
template <class Sig>
bool IsNotBuiltYet(const std::function<Sig>& entry) {
    return entry.template target<NotBuiltYet>() != nullptr;
}

}  // namespace game
