#pragma once

#include <filesystem>

#include "content/Scenes.h"
#include "content/Systems.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"
#include "game/framework/SA.h"
#include "support/HiddenWindow.h"

// The whole game, from its loader scene, in a hidden portrait window. A fixture's SetUp calls
// OpenGameWindow, stops if the test was skipped (no display), prepares the data folder if it
// needs to, and calls LoadGame.
class GameWindow : public HiddenWindow {
  protected:
    // Opens the window, installs every system with the GL renderer and registers the scenes;
    // without a display the test is skipped (check IsSkipped() after the call).
    void OpenGameWindow() {
        OpenHiddenWindow();
        if (IsSkipped()) return;
        content::InstallSystems(*world, true);
        renderer = world->GetSystem<engine::Renderer>();
        content::RegisterScenes();
    }
    // A player past the tutorial level and both hints: the next match is an ordinary one on
    // level 2.
    void SavePastTheTutorial() {
        std::filesystem::create_directories(dataDir);
        game::framework::SA::saveData() = {1, 0, true, true};
        game::framework::SA::Save();
        game::framework::SA::Reset();
    }
    void LoadGame() { engine::SceneManager::LoadScene(content::kLoaderScene); }
};
