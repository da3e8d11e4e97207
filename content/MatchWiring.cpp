// The wiring of a match: every seam of the match controller (game/core/MatchSeams.h) is
// connected here and nowhere else. A seam is where a controller low in game/'s order calls one
// above it; the abilities are rows of game/core/Abilities.h, and the controllers below the
// castles reach them through game/core/CastleControl.h. Leaving a seam out is an error at
// GameManager::StartGame (a failed test, an abort in a debug build, one logged error in a
// release build).
#include "content/GameScene.h"
#include "engine/base/Log.h"
#include "game/castles/CastlesManager.h"
#include "game/core/Abilities.h"
#include "game/core/GameManager.h"
#include "game/framework/LoadScript.h"
#include "game/hud/Tutorial.h"
#include "game/hud/UIManager.h"
#include "game/shooting/CameraController.h"
#include "game/shooting/InputManager.h"
#include "game/units/Player.h"

namespace content {

using game::PlayerType;

namespace {
// The match controller and the input are in every scene a match runs in. The castles, the HUD,
// the tutorial and the camera may be left out of a partial scene (a units test, a headless
// check), so their seams do nothing without them.
game::CastlesManager* Castles() {
    return game::CastlesManager::Find();
}
game::UIManager* Ui() {
    return game::UIManager::Find();
}
game::Tutorial* Tut() {
    return game::Tutorial::Find();
}
game::CameraController* Camera() {
    return game::CameraController::Find();
}
}  // namespace

void WireMatch() {
    game::MatchSeams& s = game::GameManager::seams;

    // Boot.
    s.loadProgress = [] { return game::framework::LoadScript::GetLoadProgress(); };

    // Castles.
    s.setCastles = [](bool isUp) {
        if (auto* cm = Castles()) cm->SetCastles(isUp);
    };
    s.upgradeArchersGear = [](PlayerType side) {
        if (auto* cm = Castles()) cm->UpgradeArchersGear(side);
    };
    s.maxLevelCoin = [] {
        auto* cm = Castles();
        return cm ? cm->maxLevelCoin : 0;
    };

    // HUD.
    s.setUpUIs = [] {
        if (auto* ui = Ui()) ui->SetUpUIs();
    };
    s.updateCoins = [] {
        if (auto* ui = Ui()) ui->UpdateCoins();
    };
    s.endGameBefore = [](bool win) {
        if (auto* ui = Ui()) ui->EndGameBefore(win);
    };
    s.endGameAfter = [] {
        if (auto* ui = Ui()) ui->EndGameAfter();
    };
    s.resetShieldTimer = [](PlayerType side) {
        if (auto* ui = Ui()) ui->ResetShieldTimer(side);
    };

    // Input.
    s.startGetInput = [](bool v) { game::InputManager::Get().StartGetInput(v); };
    s.setInputGameStarted = [](bool v) { game::InputManager::IsGameStarted = v; };
    s.setInputEnded = [](bool v) { game::InputManager::Get().isEnded = v; };

    // Tutorial: the tutorial level's steps. Its scene lets the swipes aim and shoot as in a
    // match (the castles controller's subscriptions, both sides' input cycles) once input opens,
    // and its army step sends the army before the level that opens it.
    s.startTutorial = [] {
        if (auto* t = Tut())
            t->StartTutorial();
        else
            engine::Log::Error(
                "the tutorial level's scene has no Tutorial (content::BuildTutorial): its input "
                "stays closed");
    };
    s.tutorialEnableInput = [](float seconds) {
        if (auto* t = Tut()) t->StartRoutine(t->EnableInput(seconds));
    };
    game::Tutorial::seams.openInput = [] {
        if (auto* cm = Castles()) cm->SetSubscribers();
        game::InputManager& im = game::InputManager::Get();
        im.SetPlayerInput(true);
        im.SetAIInput(true);
    };
    game::Tutorial::seams.sendArmy = [](PlayerType side) {
        game::GameManager::Get().SendArmy(side);
    };

    // Camera.
    s.cameraInGame = [] {
        if (auto* c = Camera()) c->SetMode(game::CameraMode::InGame);
        // The match view comes with both castles' health, before either is hit.
        if (auto* cm = Castles()) cm->ShowHealthDisplays();
    };
    s.cameraEndGame = [] {
        if (auto* c = Camera()) c->EndGame();
    };

    // Units: the pools, made once at match set-up; settling a unit is the character's own.
    s.initializeAttackers = [] { game::GameManager::Get().InitializeAttackers(); };
    s.settleUnit = [](game::Player* unit, bool dies) {
        if (!unit) return;
        if (dies)
            unit->Die(true);
        else
            unit->DisableCharacter();
    };

    // The desktop shortcuts that send units: the abilities' own operations, for either side.
    auto key = [](game::CardType card) {
        return [card](PlayerType side) { game::AbilityOf(card).use(side); };
    };
    game::InputManager::debugKeys.sendAttackers = key(game::CardType::Army);
    game::InputManager::debugKeys.sendGiant = key(game::CardType::Giant);
    game::InputManager::debugKeys.sendArchers = key(game::CardType::Archers);
    game::InputManager::debugKeys.sendCannoneers = key(game::CardType::Cannoneer);
    game::InputManager::debugKeys.launchLog = key(game::CardType::Log);
}

}  // namespace content
