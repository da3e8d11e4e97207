/*
 * Runs the match controller without real units, camera, input or tutorial by pointing its static
 * seams at fields of the fixture. Tests feed it through loadProgress and maxLevelCoin, and read
 * back calls, settled and inputGameStarted. SetUp builds the scene, then the test calls Boot and
 * MakeGameManager in that order, because creating the controller already starts its preparation.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/LevelManager.h"
#include "game/framework/EventScript.h"
#include "game/framework/Manager.h"
#include "game/framework/SA.h"
#include "support/TestWorld.h"

// A headless game scene with the match spine: loader object with EventScript, GlobalSettings
// from the shipped asset, LevelManager, the panels and their Manager. The match controller is
// made by MakeGameManager, after the others, as the scene builder does. Every seam records
// its calls in `calls`.
class MatchScene : public TestWorld {
  protected:
    void SetUp() override {
        TestWorld::SetUp();
        // Taken by reference, so the assignments change the static seams themselves. The lambdas
        // capture this fixture and are valid only as long as it lives; each SetUp points them at
        // the current one.
        auto& s = game::GameManager::seams;
        // Reads the field at each call, so a test can change the value after SetUp.
        s.loadProgress = [this] { return loadProgress; };
        s.setCastles = [this](bool up) {
            calls.push_back(up ? "setCastles(true)" : "setCastles(false)");
        };
        s.upgradeArchersGear = [this](game::PlayerType) { calls.push_back("upgradeArchersGear"); };
        s.maxLevelCoin = [this] { return maxLevelCoin; };
        s.setUpUIs = [this] { calls.push_back("setUpUIs"); };
        s.updateCoins = [this] { calls.push_back("updateCoins"); };
        s.endGameBefore = [this](bool w) {
            calls.push_back(w ? "endGameBefore(win)" : "endGameBefore(loss)");
        };
        s.endGameAfter = [this] { calls.push_back("endGameAfter"); };
        s.resetShieldTimer = [this](game::PlayerType) { calls.push_back("resetShieldTimer"); };
        s.startGetInput = [this](bool) { calls.push_back("startGetInput"); };
        s.setInputGameStarted = [this](bool v) { inputGameStarted = v; };
        s.setInputEnded = [this](bool v) {
            calls.push_back(v ? "inputEnded(true)" : "inputEnded(false)");
        };
        s.startTutorial = [this] { calls.push_back("startTutorial"); };
        s.tutorialEnableInput = [this](float t) {
            // std::to_string writes six decimals, so 1.52 becomes "1.520000" and the first four
            // characters give "1.52".
            calls.push_back("tutorialEnableInput(" + std::to_string(t).substr(0, 4) + ")");
        };
        s.cameraInGame = [this] { calls.push_back("cameraInGame"); };
        s.cameraEndGame = [this] { calls.push_back("cameraEndGame"); };
        s.initializeAttackers = [this] { calls.push_back("initializeAttackers"); };
        // Kept apart from the call list, in call order, with true for a unit that dies.
        s.settleUnit = [this](game::Player* p, bool dies) { settled.push_back({p, dies}); };

        loader = Make("Loader");
        events = loader->AddComponent<game::framework::EventScript>();
        settings = Make("GlobalSettings")->AddComponent<game::GlobalSettings>();
        levels = Make("LevelManager")->AddComponent<game::LevelManager>();
        auto* ui = Make("Canvas");
        panels = ui->AddComponent<game::framework::Manager>();
        for (auto type : {game::PanelType::menu, game::PanelType::game, game::PanelType::win,
                          game::PanelType::lose, game::PanelType::level, game::PanelType::coins,
                          game::PanelType::settings}) {
            // Each panel is a child of the canvas, and its holder carries the type that PanelShown
            // searches for.
            auto* p = Make(game::PanelTypeName(type), &ui->transform());
            panels->allPanels.push_back(p->AddComponent<game::framework::PanelTypeHolder>(type));
        }
    }

    game::GameManager* MakeGameManager() {
        gm = Make("GameManager")->AddComponent<game::GameManager>();
        return gm;
    }
    // The first run of the app: the save record is read as the loader does.
    void Boot() { game::framework::SA::LoadAll(); }
    // Looks at the panel's own active flag. A type that SetUp did not add also gives false, so a
    // check that a panel is hidden proves something only for the types listed there.
    bool PanelShown(game::PanelType t) const {
        for (auto& p : panels->allPanels)
            if (p->panelType == t) return p->gameObject().activeSelf();
        return false;
    }
    // Matches the whole text, arguments included: "endGameBefore" finds nothing where
    // "endGameBefore(win)" was recorded.
    int Count(const std::string& call) const {
        int n = 0;
        for (auto& c : calls)
            n += c == call;
        return n;
    }

    // 1 means that loading is finished; at 0.9 the controller prepares nothing.
    float loadProgress = 1.f;
    int maxLevelCoin = 0;
    bool inputGameStarted = false;
    std::vector<std::string> calls;
    std::vector<std::pair<game::Player*, bool>> settled;

    engine::GameObject* loader = nullptr;
    game::framework::EventScript* events = nullptr;
    game::GlobalSettings* settings = nullptr;
    game::LevelManager* levels = nullptr;
    game::framework::Manager* panels = nullptr;
    // Null until MakeGameManager is called; a later call replaces it with the new controller.
    game::GameManager* gm = nullptr;
};
