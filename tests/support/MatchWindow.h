#pragma once

#include "content/GameScene.h"
#include "content/Systems.h"
#include "engine/render/Renderer.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalSettings.h"
#include "game/core/Level.h"
#include "game/core/LevelManager.h"
#include "game/framework/SA.h"
#include "support/HiddenWindow.h"

// The game scene in a hidden portrait window, built piece by piece (no loader scene) so a test
// can add to it before the match controller comes up. A fixture's SetUp calls OpenWindow, stops
// if the test was skipped (no display), adds what it needs around BuildMatchPieces and
// CreateMatchController, and steps a few frames.
class MatchWindow : public HiddenWindow {
  protected:
    // Opens the window and installs every system with the GL renderer; without a display the
    // test is skipped (check IsSkipped() after the call).
    void OpenWindow() {
        OpenHiddenWindow();
        if (IsSkipped()) return;
        content::WireMatch();
        game::GameManager::seams.loadProgress = [] { return 1.f; };  // no loader scene
        content::InstallSystems(*world, true);
        renderer = world->GetSystem<engine::Renderer>();
    }
    // The field, the tuning settings, both castles and the shooting, as the game scene has them.
    void BuildMatchPieces() {
        game::framework::SA::LoadAll();
        content::BuildField();
        world->Create("GlobalSettings")->AddComponent<game::GlobalSettings>();
        content::BuildCastles();
        content::BuildShooting();
    }
    // The level controller (the opponent's difficulty comes from it, as in the game) and the
    // match controller.
    void CreateMatchController() {
        world->Create("LevelManager")->AddComponent<game::LevelManager>();
        gm = world->Create("GameManager")->AddComponent<game::GameManager>();
    }
    // The plain game scene: the window, the match pieces and the controller, a few frames on
    // (check IsSkipped() after the call).
    void OpenMatchScene() {
        OpenWindow();
        if (IsSkipped()) return;
        BuildMatchPieces();
        CreateMatchController();
        Step(3);
    }
    // Starts the match as an ordinary one: this scene has no tutorial, so the placed level
    // (level 1 on a fresh save) is played without its tutorial.
    void StartOrdinaryMatch() {
        game::Level::Get().isTutorialLevel = false;
        gm->StartGame();
    }

    game::GameManager* gm = nullptr;
};
